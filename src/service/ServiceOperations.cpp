/*
 * Runs the service read and the service write of a module's EEPROM table inside
 * runModuleOperation, which hands each lambda the link and the identified module and turns the
 * code it returns into the operation's outcome. The read settles the generation, first the one
 * given and else the one derived from the identified hardware, decodes the module image into a
 * by-value copy of the caller's table, and offers to repair a damaged data-area marker in that
 * copy. It passes everything back through a ServiceReadResult that the lambda fills by reference.
 * The write sends "WRITE", sends the frame only after an OK, and judges the answer with
 * serviceWriteTokens.
 */
#include "service/ServiceOperations.h"

#include "language/Language.h"
#include "link/ImageRead.h"
#include "link/ImageWrite.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <string>

namespace kolvex {

namespace {

// Result codes the lambdas return; runModuleOperation receives them unchanged as the outcome's
// code.
constexpr std::uint8_t eepromRead = 5;
constexpr std::uint8_t eepromWritten = 6;
constexpr std::uint8_t tableRepaired = 9;
constexpr std::uint8_t unsupportedHardware = 30;

} // namespace

ServiceReadResult runServiceRead(OperationContext& context, std::optional<Generation> generation,
                                 EepromTable table) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Vyčtení EEPROM"), generation);
    ServiceReadResult result;
    result.operation = runModuleOperation(
        context, converterOpenFailed, generation, [&](FrameExchange& link, const IdentifyOutcome& identity) {
            // An explicit generation always wins, so a page reads as its own generation even from
            // a differently identified module; only without one does hwVersion decide, and a
            // version with no generation ends at code 30 before anything is read.
            const auto read = generation ? generation : generationFromHardware(identity.hwVersion);
            if (!read) return unsupportedHardware;
            // Recorded only once known, so a code 30 result leaves generation empty.
            result.generation = read;
            const DecodedImage decoded = readModuleImage(link, identity, *read);
            // A rejected image returns its own code with result.table still empty, which is how
            // the page knows to leave its grid alone.
            if (!decoded.accepted()) return decoded.resultCode;
            table.fillFromImage(decoded.image);
            result.markerReference = decoded.markerReference;
            // A No to the repair question keeps the damaged marker in the table and still reports
            // code 5.
            std::uint8_t code = eepromRead;
            // Only the table is mended; the module gets it when the user writes the table back.
            if (!table.markerIntact(decoded.markerReference) &&
                link.prompter().askYesNo(BoxKind::Error, messageText(markerDamagedQuestion))) {
                table.repairMarker(decoded.markerReference);
                code = tableRepaired;
            }
            // The table is returned for both accepted codes, 5 and 9.
            result.table = table;
            return code;
        });
    return result;
}

std::uint8_t serviceWriteExchange(FrameExchange& link, std::string_view frame) {
    // A failed send ends the exchange before any frame leaves.
    if (!link.sendText(std::string("WRITE") + CR)) return transferToConverterFailed;
    std::string reply = link.readReply();
    if (reply.empty()) return noDataFromConverter;
    // Without "OK" the frame is never sent; the reply is judged as it stands, so the module's own
    // error token decides the code.
    if (reply.find("OK") == std::string::npos)
        return judgeWriteReply(serviceWriteTokens, reply, eepromWritten);
    if (!link.sendText(frame)) return transferToConverterFailed;
    const std::uint8_t code = judgeWriteReply(serviceWriteTokens, link.readReply(), eepromWritten);
    // The frame has already gone out when this failure is met, so the link records the write as
    // unconfirmed.
    if (code == transferToConverterFailed) link.noteUnconfirmedWrite();
    return code;
}

ModuleOperationOutcome runServiceWrite(OperationContext& context, Generation generation,
                                       std::string_view frame) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Zápis EEPROM"), generation);
    // The identity is ignored here; generation only reaches runModuleOperation.
    return runModuleOperation(
        context, converterOpenFailed, generation,
        [&](FrameExchange& link, const IdentifyOutcome&) { return serviceWriteExchange(link, frame); });
}

} // namespace kolvex
