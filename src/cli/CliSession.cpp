/*
 * Runs one command against a converter driver: the constructor picks the virtual module or a real
 * driver and routes it through a recording driver, whose wire log can echo to standard error under
 * --trace. findConverter searches first, context builds each module operation's environment and
 * watches whether bytes went out and came back, and finishOperation turns an outcome into report
 * text and an exit status. CliSession::finish closes every run: it sends END to an identified
 * module, adds notes about the line, saves the virtual module's state and lets an unanswered
 * question decide the status. StreamPrompter answers questions from --yes or the terminal.
 */
#include "cli/CliSession.h"

#include "cli/Cli.h"
#include "cli/CliFiles.h"
#include "cli/CliText.h"
#include "cli/WriteVerify.h"
#include "diagnostics/WireLogFormat.h"
#include "language/Language.h"
#include "link/D2xxDriver.h"
#include "link/DriverChoice.h"
#include "link/MessageText.h"
#include "link/ResultMessages.h"
#include "settings/FileAccess.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace kolvex {

namespace {

// The label printed before boxes and questions; a value outside the listed kinds gets an empty
// label.
std::string kindLabel(BoxKind kind) {
    switch (kind) {
    case BoxKind::Error:
        return cliText(QT_TRANSLATE_NOOP("Cli", "Chyba"));
    case BoxKind::Warning:
        return cliText(QT_TRANSLATE_NOOP("Cli", "Varování"));
    case BoxKind::Information:
        return cliText(QT_TRANSLATE_NOOP("Cli", "Informace"));
    case BoxKind::Confirmation:
        return cliText(QT_TRANSLATE_NOOP("Cli", "Potvrzení"));
    case BoxKind::Plain:
        return cliText(QT_TRANSLATE_NOOP("Cli", "Zpráva"));
    }
    return "";
}

// A typed answer: Yes, No, or nullopt for something else. Enter alone takes the default, No. A Czech
// run takes the English words too, as it always has; an English run only its own.
std::optional<bool> typedAnswer(std::string answer) {
    // Spaces, tabs and carriage returns are dropped anywhere in the answer and only ASCII letters
    // are lowered: " Yes\r" becomes "yes" and gives true, "a n o" becomes "ano" and gives true
    // only in a Czech run.
    std::string word;
    for (char c : answer) {
        if (c == ' ' || c == '\t' || c == '\r') continue;
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const bool czech = currentLanguage() == Language::Czech;
    if (word.empty() || word == "n" || word == "no" || (czech && word == "ne")) return false;
    if (word == "y" || word == "yes" || (czech && (word == "a" || word == "ano"))) return true;
    return std::nullopt;
}

// The library the D2XX driver looked for, named in the missing-library notice.
std::string libraryMissingText() {
    std::string text = withPlainLineBreaks(messageText(libraryMissingNotice));
    const std::string windowsName = "FTD2XX.DLL";
    // Only the first occurrence of the Windows name is replaced, by the path resolveLibraryPath
    // gives for an empty argument; a notice without that name is left unchanged.
    if (const auto at = text.find(windowsName); at != std::string::npos)
        text.replace(at, windowsName.size(), D2xxDriver::resolveLibraryPath({}));
    return text;
}

// Boxes of the closing "END" after a success, told as notes.
class AfterSuccessPrompter final : public Prompter {
public:
    explicit AfterSuccessPrompter(CliReport& report)
        : report_(report) {}
    void showMessage(BoxKind, const std::string& text) override {
        report_.note(cliText(QT_TRANSLATE_NOOP("Cli", "převodník po dokončené operaci přestal odpovídat "
                                                      "(modul ji už potvrdil): %1"),
                             {withPlainLineBreaks(text)}));
    }
    // Any question raised during the closing END is answered No.
    bool askYesNo(BoxKind, const std::string&) override { return false; }

private:
    CliReport& report_;
};

} // namespace

std::string cliResultMessage(const ModuleOperationOutcome& outcome, std::optional<Generation> page) {
    // An explicit page wins, then the generation read from the module's hardware version, else
    // none.
    const auto generation = page               ? page
                            : outcome.identity ? generationFromHardware(outcome.identity->hwVersion)
                                               : std::nullopt;
    std::string text = resultMessage(outcome.resultCode, generation).text;
    // With no generation known, the unsupported-hardware text is completed with the list of
    // supported versions.
    if (outcome.resultCode == ResultCode::UnsupportedHardware && !generation)
        text += cliText(QT_TRANSLATE_NOOP("Cli", "3.0, v4.0 nebo v5.0"));
    if (outcome.writeUnconfirmed) text += unconfirmedWriteText();
    // The open failure follows after two carriage returns, which the report later turns into plain
    // line breaks.
    if (!outcome.openFailure.empty()) text += "\r\r" + outcome.openFailure;
    return text;
}

int finishOperation(CliSession& session, const ModuleOperationOutcome& outcome, const std::string& refusal,
                    std::uint8_t successCode, std::optional<Generation> page) {
    CliReport& report = session.report();
    // Only a module identified in communication mode gets END from session.finish.
    const bool identified = outcome.identity && outcome.identity->inCommMode;
    // Order matters: a converter held by another program ends with exitUnavailable before any
    // result code is looked at, and with no END sent.
    if (session.reportTakenConverter(outcome)) return session.finish(false, exitUnavailable);
    if (outcome.resultCode == requestRefusedCode) {
        // An unanswered question has said so already.
        if (!session.prompter().questionUnanswered()) report.error(refusal);
        return session.finish(identified, exitUsage);
    }
    if (outcome.resultCode == verifyMismatchCode) {
        // The write itself succeeded, so its message is the success code's, followed by the
        // refusal as an error and exit status 65.
        ModuleOperationOutcome written = outcome;
        written.resultCode = successCode;
        report.resultCode(successCode);
        report.message(cliResultMessage(written, page));
        report.error(refusal);
        return session.finish(identified, exitVerifyMismatch);
    }
    report.resultCode(outcome.resultCode);
    report.message(cliResultMessage(outcome, page));
    return session.finish(identified, cliExitStatus(outcome.resultCode));
}

void StreamPrompter::showMessage(BoxKind kind, const std::string& text) {
    // Counted so that finish can leave out the silent-line note when an error box has already
    // explained the failure.
    if (kind == BoxKind::Error) ++errorsShown_;
    report_.box(kindLabel(kind), text);
}

bool StreamPrompter::askYesNo(BoxKind kind, const std::string& text) {
    std::ostream& err = report_.terminal();
    err << kindLabel(kind) << ": " << terminalText(text) << "\n";
    // --yes answers before the terminal is read, even when one is present; the question is still
    // printed.
    if (yes_) {
        err << cliText(QT_TRANSLATE_NOOP("Cli", "Ano (--yes)\n"));
        return true;
    }
    if (terminal_) {
        // Asked again until the answer is one of the two; Enter alone and the end of input are "Ne".
        for (;;) {
            err << cliText(QT_TRANSLATE_NOOP("Cli", "Ano / Ne [a/N]: ")) << std::flush;
            std::string answer;
            // End of input answers No and ends the line, so later output starts on a fresh line.
            if (!std::getline(*terminal_, answer)) {
                err << "\n";
                return false;
            }
            if (const auto yes = typedAnswer(answer)) return *yes;
            err << cliText(QT_TRANSLATE_NOOP("Cli", "Odpovězte a (Ano) nebo n (Ne).\n"));
        }
    }
    // Neither --yes nor a terminal: the flag makes finish return exitQuestionUnanswered and keeps
    // finishOperation from adding its refusal.
    unanswered_ = true;
    report_.error(cliText(QT_TRANSLATE_NOOP(
        "Cli", "tato otázka potřebuje odpověď: spusťte příkaz na terminálu, nebo zadejte --yes")));
    return false;
}

CliSession::CliSession(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal)
    : options_(options)
    , report_(report)
    , ownClock_(clock ? nullptr : std::make_unique<SystemClock>())
    , clock_(clock ? clock : ownClock_.get())
    , prompter_(report, options.yes, terminal) {
    if (options.driver == "demo") {
        demo_ = std::make_unique<DemoWorld>(*clock_, options.demo.value_or(DemoVersions{}), options.demoState,
                                            options.faults);
        std::string error;
        // A state that fails to load does not stop construction; the error is kept in setupError_
        // and the world's own driver is used anyway.
        if (!demo_->stateLoaded(&error)) setupError_ = error;
        driver_ = &demo_->driver();
    } else {
        ownDriver_ = createConverterDriver(options.driver, options.port);
        driver_ = ownDriver_.get();
    }
    recorder_ = std::make_unique<WireRecorder>(*clock_);
    // Every operation talks through the recording driver, so the recorder sees all traffic; under
    // --trace each recorded line is also printed to standard error as it comes.
    recordingDriver_ = std::make_unique<RecordingDriver>(*driver_, *recorder_);
    if (options_.trace) {
        recorder_->setListener([this](const WireEntry&, const WireLine* line) {
            if (line) report_.terminal() << formatWireLine(*line) << "\n";
        });
    }
}

bool CliSession::stateCanBeSaved() {
    // Only the virtual module has a state file; a real driver always passes.
    if (!demo_) return true;
    const FileResult replaceable = demo_->stateReplaceable();
    if (!replaceable)
        report_.error(cliText(QT_TRANSLATE_NOOP("Cli", "stav modulu nelze uložit: %1"), {replaceable.error}));
    return replaceable.ok;
}

std::optional<int> CliSession::settleOutBeforeRead(const std::string& out,
                                                   const std::function<std::string(Generation)>& extension,
                                                   const std::function<std::string(const QString&)>& question,
                                                   bool& replaceAsked) {
    // Returns nullopt to go on with the read, or the exit status to stop with; replaceAsked tells
    // the caller whether the overwrite question was asked.
    replaceAsked = false;
    if (out.empty()) return std::nullopt;
    const auto refuse = [this](const FileResult& failure) {
        report_.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "%1; nic nebylo přečteno ani uloženo"), {failure.error}));
        return finish(false, exitOutputFailed);
    };
    if (const FileResult folder = checkFolderWritable(QString::fromStdString(out)); !folder)
        return refuse(folder);
    // Without the generation in the name, the file's name depends on the module.
    const auto named = generationOfName(out, extension);
    // Without a generation in the name, the final file name is known only after the module
    // answers, so nothing more is checked here.
    if (!named) return std::nullopt;
    const QString path = QString::fromStdString(completedName(out, extension(*named)));
    if (const FileResult replaceable = checkReplaceable(path); !replaceable) return refuse(replaceable);
    if (!QFileInfo::exists(path)) return std::nullopt;
    replaceAsked = true;
    // Yes goes on; an unanswered question gives 66; No gives exitUsage and leaves the existing
    // file as it was.
    if (prompter_.askYesNo(BoxKind::Warning, question(path))) return std::nullopt;
    if (prompter_.questionUnanswered()) return finish(false, exitQuestionUnanswered);
    report_.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1 zůstal, jak byl; nic nebylo uloženo"), {path}));
    return finish(false, exitUsage);
}

bool CliSession::findConverter() {
    WireOperationScope scope(recorder_.get(),
                             messageText(QT_TRANSLATE_NOOP("Messages", "Hledání převodníku")));
    // The search runs through the recording driver so its traffic appears in the support report;
    // searched_ lets supportReport include the result.
    search_ = FindConverter(*recordingDriver_, *clock_, prompter_, true);
    searched_ = true;
    scope.finish(std::nullopt, converterStateText(search_.state));
    switch (search_.state) {
    case ConverterState::Ready:
        return true;
    case ConverterState::LibraryMissing:
        report_.error(libraryMissingText());
        return false;
    case ConverterState::None:
        // The driver's hint is used only when the search found a converter but could not open it;
        // openHintReported_ stops finish from repeating it as a note.
        if (const std::string hint = driver_->openHint(); search_.converterIndex >= 0 && !hint.empty()) {
            report_.error(hint);
            openHintReported_ = true;
        } else
            report_.error(cliText(
                QT_TRANSLATE_NOOP("Cli", "Převodník KX_USBLNK nebyl nalezen v žádném USB portu !!!")));
        return false;
    case ConverterState::Unsupported:
        report_.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "firmware převodníku %1 není podporován"), {search_.fwVersion}));
        return false;
    case ConverterState::LineSetupFailed:
        report_.error(cliText(QT_TRANSLATE_NOOP("Cli", "linku převodníku se nepodařilo nastavit")));
        return false;
    }
    return false;
}

bool CliSession::reportTakenConverter(const ModuleOperationOutcome& outcome) {
    // Applies only when the operation could not open the converter and the driver reports it in
    // use; the caller then ends with exitUnavailable.
    if (outcome.opened || !driver_->openRefusedInUse()) return false;
    report_.error(driver_->openHint());
    openHintReported_ = true;
    return true;
}

OperationContext CliSession::context() {
    // Marking the operation as run makes the JSON object carry resultCode, null until one is set;
    // command words {"config", "read"} name the recording "config read".
    report_.operationRan();
    std::string command;
    for (const std::string& word : options_.command)
        command += (command.empty() ? "" : " ") + word;
    // The operation names itself once it runs; until then it is the command's.
    recorder_->begin(command);
    TraceSink record = recorder_->sink();
    // Whether anything went out and came back at all, for the note on a line that stayed silent.
    TraceSink trace = [this, record](TraceDirection direction, Clock::Duration at, std::string_view bytes) {
        // Only non-empty sent or received chunks set the flags that finish uses for its
        // silent-line note; every chunk still reaches the recorder.
        if (!bytes.empty() && (direction == TraceDirection::Sent || direction == TraceDirection::Received))
            (direction == TraceDirection::Sent ? moduleSpokeTo_ : anythingReceived_) = true;
        record(direction, at, bytes);
    };
    OperationContext context{*recordingDriver_, *clock_, prompter_, search_.description, trace};
    context.recorder = recorder_.get();
    return context;
}

void CliSession::operationFinished(const ModuleOperationOutcome& outcome) {
    // The result message is recorded only when the outcome asks for it to be shown.
    recorder_->finish(outcome.resultCode, outcome.showResult ? cliResultMessage(outcome) : std::string());
}

std::string CliSession::supportReport() const {
    SupportReportInput input;
    input.program = cliVersion();
    // Removes the version text's trailing newline before it goes into the report.
    if (!input.program.empty() && input.program.back() == '\n') input.program.pop_back();
    input.driver = driver_->describe(search_.description);
    if (demo_) {
        VirtualModule& module = demo_->module();
        input.driver += cliText(QT_TRANSLATE_NOOP("Cli", ", virtuální převodník a modul HW %1 FW %2"),
                                {module.hwVersion(), module.fwVersion()});
        if (!options_.demoFaults.empty()) {
            input.driver += cliText(QT_TRANSLATE_NOOP("Cli", ", poruchy:"));
            for (const std::string& fault : options_.demoFaults)
                input.driver += " " + escapeBytes(fault);
        }
    }
    if (searched_) input.converter = search_;
    // The hardware and firmware versions are the last ones the recorder saw.
    std::tie(input.hwVersion, input.fwVersion) = recorder_->lastVersions();
    input.entries = recorder_->entries();
    input.createdWallMs = wallClockMs();
    return supportReportText(input);
}

int CliSession::finish(bool moduleIdentified, int status) {
    if (moduleIdentified) {
        // Getting a fresh context also marks an operation as run, so an identified module gives
        // the JSON object a resultCode entry.
        OperationContext end = context();
        // After a success the module has done its part: a converter that fails at "END" is a note, not
        // an error line under the success.
        AfterSuccessPrompter afterSuccess(report_);
        OperationContext quiet{end.driver, end.clock,    afterSuccess, end.converterDescription,
                               end.trace,  end.removals, end.recorder};
        // After a failure, END keeps the normal prompter, so its boxes are reported as usual.
        sendEnd(status == 0 ? quiet : end);
        recorder_->finish(std::nullopt, {});
    }
    // A failure whose opening hint was not yet reported gets it as a note, when the driver has
    // one.
    if (status != 0 && !openHintReported_) {
        // The search opened the converter, but an operation could not: it went away in between.
        if (const std::string hint = driver_->openHint(); !hint.empty()) report_.note(hint);
    }
    // The converter's line echoes every byte sent, with or without a module on it; a line that failed
    // has said so in its boxes.
    if (status != 0 && moduleSpokeTo_ && !anythingReceived_ && prompter_.errorsShown() == 0)
        report_.note(
            cliText(QT_TRANSLATE_NOOP("Cli", "z %1 se nevrátilo nic, ani ozvěna odeslaného: převodník "
                                             "vrací každý bajt, takže to není převodník KX_USBLNK, "
                                             "nebo byl odpojen"),
                    {options_.port.empty() ? search_.description : options_.port}));
    // The virtual module's state is saved after every run, even a failed one; a failed save turns
    // only a success into exitOutputFailed.
    if (demo_) {
        if (const FileResult saved = demo_->saveState(); !saved) {
            report_.error(
                cliText(QT_TRANSLATE_NOOP("Cli", "stav modulu se nepodařilo uložit: %1"), {saved.error}));
            if (status == 0) status = exitOutputFailed;
        }
    }
    // The command stopped at the question: that is its outcome, whatever followed.
    if (prompter_.questionUnanswered()) status = exitQuestionUnanswered;
    return status;
}

} // namespace kolvex
