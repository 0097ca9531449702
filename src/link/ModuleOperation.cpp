#include "link/ModuleOperation.h"

#include "link/D2xxStatus.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

namespace kolvex {

namespace {

void closePort(OperationContext& context, std::unique_ptr<Port>& port) {
    if (!port) return;
    D2xxReportStatus(context.prompter, "FT_Close", port->close());
    port.reset();
}

} // namespace

void nameOperation(OperationContext& context, std::string name, std::optional<Generation> generation) {
    if (!context.recorder) return;
    context.recorder->setName(std::move(name),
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
    if (context.converterDescription.empty() ||
        context.driver.openByDescription(context.converterDescription, port) != FtOk || !port) {
        outcome.resultCode = openFailureCode;
        return outcome;
    }
    outcome.opened = true;

    FrameExchange link(*port, context.clock, context.prompter, context.trace);
    outcome.identity = IdentifyModule(link);
    const IdentifyOutcome& identity = *outcome.identity;
    noteIdentity(context, identity);
    if (identity.result != 0) {
        outcome.resultCode = identity.resultCode != 0 ? identity.resultCode : 20;
    } else if (requiredGeneration && identity.hwVersion != hardwareVersion(*requiredGeneration)) {
        outcome.resultCode = 30;
    } else {
        outcome.resultCode = body(link, identity);
        outcome.writeUnconfirmed = link.unconfirmedWrite() && outcome.resultCode == transferToConverterFailed;
    }
    closePort(context, port);
    return outcome;
}

ModuleOperationOutcome autodetect(OperationContext& context) {
    nameOperation(context, "Autodetekce");
    return runModuleOperation(context, 0, std::nullopt,
                              [](FrameExchange&, const IdentifyOutcome&) -> std::uint8_t { return 10; });
}

void sendEnd(OperationContext& context) {
    nameOperation(context, "Ukončení komunikace (END)");
    std::unique_ptr<Port> port;
    if (context.converterDescription.empty() ||
        context.driver.openByDescription(context.converterDescription, port) != FtOk || !port)
        return;
    FrameExchange link(*port, context.clock, context.prompter, context.trace);
    link.sendText(std::string("END") + CR);
    link.readReply();
    closePort(context, port);
}

} // namespace kolvex
