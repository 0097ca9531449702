#include "cli/CliSession.h"

#include "cli/Cli.h"
#include "link/DriverChoice.h"

#include <cstdio>

namespace kolvex {

namespace {

const char* kindLabel(BoxKind kind) {
    switch (kind) {
    case BoxKind::Error:
        return "Chyba";
    case BoxKind::Warning:
        return "Varování";
    case BoxKind::Information:
        return "Informace";
    case BoxKind::Confirmation:
        return "Potvrzení";
    case BoxKind::Plain:
        return "Zpráva";
    }
    return "";
}

} // namespace

void StreamPrompter::showMessage(BoxKind kind, const std::string& text) {
    err_ << kindLabel(kind) << ": " << terminalText(text) << "\n";
}

bool StreamPrompter::askYesNo(BoxKind kind, const std::string& text) {
    err_ << kindLabel(kind) << ": " << terminalText(text) << " [Ne]\n";
    return false;
}

CliSession::CliSession(const CliOptions& options, std::ostream& out, std::ostream& err, Clock* clock)
    : options_(options)
    , out_(out)
    , err_(err)
    , ownClock_(clock ? nullptr : std::make_unique<SystemClock>())
    , clock_(clock ? clock : ownClock_.get())
    , prompter_(err)
    , start_(clock_->now()) {
    if (options.driver == "demo") {
        demo_ =
            std::make_unique<DemoWorld>(*clock_, options.demo.value_or(DemoVersions{}), options.demoState);
        std::string error;
        if (!demo_->stateLoaded(&error)) setupError_ = error;
        driver_ = &demo_->driver();
    } else {
        ownDriver_ = createConverterDriver(options.driver);
        driver_ = ownDriver_.get();
    }
}

bool CliSession::findConverter() {
    search_ = FindConverter(*driver_, *clock_, prompter_, true);
    switch (search_.state) {
    case ConverterState::Ready:
        return true;
    case ConverterState::LibraryMissing:
        err_ << terminalText(libraryMissingNotice) << "\n";
        return false;
    case ConverterState::None:
        if (const std::string hint = converterOpenHint(*driver_);
            search_.converterIndex >= 0 && !hint.empty())
            err_ << hint << "\n";
        else
            err_ << terminalText("Převodník KX_USBLNK nebyl nalezen v žádném USB portu !!!") << "\n";
        return false;
    case ConverterState::Unsupported:
    case ConverterState::LineSetupFailed:
        return false;
    }
    return false;
}

OperationContext CliSession::context() {
    TraceSink trace;
    if (options_.trace) {
        trace = [this](TraceDirection direction, Clock::Duration at, std::string_view bytes) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%9.1f ms ", (at - start_).count() / 1000.0);
            const char* arrow = direction == TraceDirection::Sent       ? "> "
                                : direction == TraceDirection::Received ? "< "
                                                                        : "x "; // late input, dropped
            err_ << stamp << arrow << escapeBytes(bytes) << "\n";
        };
    }
    return OperationContext{*driver_, *clock_, prompter_, search_.description, trace};
}

void CliSession::finish(bool moduleIdentified) {
    if (moduleIdentified) {
        OperationContext end = context();
        sendEnd(end);
    }
    if (demo_) {
        if (const FileResult saved = demo_->saveState(); !saved)
            err_ << "kolvex: the module state could not be saved: " << saved.error << "\n";
    }
}

} // namespace kolvex
