/*
 * Gives every converter operation one frame. runModuleOperation opens the port through the
 * context's driver, builds a FrameExchange on it, identifies the module, checks the generation and
 * runs the body. nameOperation and noteIdentity label the entry in the optional wire recorder.
 * sendEnd opens its own port and skips identification. The port is held in a local unique_ptr and
 * closed through closePort, which skips the status box when the exchange found the converter gone.
 */
#include "link/ModuleOperation.h"

#include "language/Language.h"
#include "link/D2xxStatus.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

namespace kolvex {

namespace {

// A converter found gone has had its one failure's boxes: its close is not reported again.
void closePort(OperationContext& context, std::unique_ptr<Port>& port, bool gone = false) {
    // An empty port has nothing to close, so a second call is harmless.
    if (!port) return;
    const FtStatus status = port->close();
    if (!gone) D2xxReportStatus(context.prompter, "FT_Close", status);
    port.reset();
}

} // namespace

bool openConverter(OperationContext& context, std::unique_ptr<Port>& port, std::string& failure) {
    // An empty description is never tried, and then failure is left untouched, so no driver hint
    // is shown.
    if (!context.converterDescription.empty() &&
        context.driver.openByDescription(context.converterDescription, port) == FtOk && port)
        return true;
    port.reset();
    // A hint is asked for only after an open was actually attempted.
    if (!context.converterDescription.empty()) failure = context.driver.openHint();
    return false;
}

void nameOperation(OperationContext& context, const char* name, std::optional<Generation> generation) {
    if (!context.recorder) return;
    context.recorder->setName(messageText(name),
                              generation ? "v" + std::string(hardwareVersion(*generation)) : std::string());
}

void noteIdentity(OperationContext& context, const IdentifyOutcome& identity) {
    if (context.recorder && identity.inCommMode)
        context.recorder->setVersions(identity.hwVersion, identity.fwVersion);
}

ModuleOperationOutcome runModuleOperation(OperationContext& context, std::uint8_t openFailureCode,
                                          std::optional<Generation> requiredGeneration,
                                          const OperationBody& body) {
    ModuleOperationOutcome outcome;
    std::unique_ptr<Port> port;
    if (!openConverter(context, port, outcome.openFailure)) {
        outcome.resultCode = openFailureCode;
        return outcome;
    }
    outcome.opened = true;

    FrameExchange link(*port, context.clock, context.prompter, context.trace, context.removals);
    outcome.identity = IdentifyModule(link);
    const IdentifyOutcome& identity = *outcome.identity;
    noteIdentity(context, identity);
    if (identity.result != 0) {
        // Identification failed without a code of its own, so 20 is used.
        outcome.resultCode = identity.resultCode != 0 ? identity.resultCode : 20;
    } else if (requiredGeneration && identity.hwVersion != hardwareVersion(*requiredGeneration)) {
        outcome.resultCode = 30;
    } else {
        outcome.resultCode = body(link, identity);
        // Set only when the body ended with 23 after a frame went out; any other code means the
        // module's answer was read.
        outcome.writeUnconfirmed = link.unconfirmedWrite() && outcome.resultCode == transferToConverterFailed;
    }
    // Reached on every path once the port opened. The exchange's converterGone suppresses a second
    // error box for the same loss.
    closePort(context, port, link.converterGone());
    return outcome;
}

ModuleOperationOutcome autodetect(OperationContext& context) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Autodetekce"));
    // A converter that cannot be opened is a known failure, not an unknown one.
    return runModuleOperation(context, converterOpenFailed, std::nullopt,
                              [](FrameExchange&, const IdentifyOutcome&) -> std::uint8_t { return 10; });
}

void sendEnd(OperationContext& context) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Ukončení komunikace (END)"));
    std::unique_ptr<Port> port;
    if (context.converterDescription.empty() ||
        context.driver.openByDescription(context.converterDescription, port) != FtOk || !port)
        return;
    FrameExchange link(*port, context.clock, context.prompter, context.trace, context.removals);
    link.sendText(std::string("END") + CR);
    // The reply is read and dropped, and a failed open or send ends this call silently.
    link.readReply();
    closePort(context, port, link.converterGone());
}

} // namespace kolvex
