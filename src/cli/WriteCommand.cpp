/*
 * Runs the part every write command shares: checks on the virtual module's state, the converter
 * search, then one module operation. Given the link and the module's identity, the operation body
 * runs the WriteSteps in a fixed order and returns the code the operation ends with. The refusal
 * text the body fills in is passed with the outcome to finishOperation for the closing message.
 */
#include "cli/WriteCommand.h"

#include "cli/CliSession.h"
#include "link/ResultCode.h"
#include "link/ResultMessages.h"

namespace kolvex {

int runWriteCommand(CliSession& session, const WriteSteps& steps) {
    // A virtual module whose state cannot take the write is refused before anything is sent.
    if (!session.stateCanBeSaved()) return session.finish(false, exitUsage);
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    const bool verify = session.options().verify;
    std::string refusal;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome =
        runModuleOperation(context, ResultCode::ConverterOpenFailed, steps.requiredGeneration,
                           [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
                               // A required generation takes precedence over the identified
                               // hardware; unknown hardware ends with UnsupportedHardware before
                               // any step runs.
                               const auto generation = steps.requiredGeneration
                                                           ? steps.requiredGeneration
                                                           : generationFromHardware(identity.hwVersion);
                               if (!generation) return ResultCode::UnsupportedHardware;
                               if (steps.refuseModule) {
                                   refusal = steps.refuseModule(identity, *generation);
                                   if (!refusal.empty()) return requestRefusedCode;
                               }
                               // The --verify check comes before prepare and write, so nothing is
                               // written to a module whose image cannot be read back.
                               if (verify) {
                                   refusal = readBackRefusal(identity, *generation);
                                   if (!refusal.empty()) return requestRefusedCode;
                               }
                               if (steps.prepare)
                                   if (const auto stop = steps.prepare(link, identity, *generation, refusal))
                                       return *stop;
                               const std::uint8_t code = steps.write(link, identity);
                               // The read-back runs only when the module answered with writtenCode
                               // and --verify is set; any other code is returned unchanged.
                               if (code != steps.writtenCode || !verify) return code;
                               refusal = verifyWrite(link, identity, *generation, steps.sent(identity));
                               return refusal.empty() ? code : verifyMismatchCode;
                           });
    // Runs whatever the outcome, including refused or failed operations.
    if (steps.reportData) steps.reportData();
    return finishOperation(session, outcome, refusal, steps.writtenCode, steps.requiredGeneration);
}

} // namespace kolvex
