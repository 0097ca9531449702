#include "service/ServiceOperations.h"

#include "language/Language.h"
#include "link/ImageRead.h"
#include "link/ImageWrite.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <string>

namespace kolvex {

ServiceReadResult runServiceRead(OperationContext& context, std::optional<Generation> generation,
                                 EepromTable table) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Vyčtení EEPROM"), generation);
    ServiceReadResult result;
    result.operation = runModuleOperation(
        context, ResultCode::ConverterOpenFailed, generation,
        [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
            const auto read = generation ? generation : generationFromHardware(identity.hwVersion);
            if (!read) return ResultCode::UnsupportedHardware;
            result.generation = read;
            const DecodedImage decoded = readModuleImage(link, identity, *read);
            if (!decoded.accepted()) return decoded.resultCode;
            table.fillFromImage(decoded.image);
            result.markerReference = decoded.markerReference;
            std::uint8_t code = ResultCode::EepromRead;
            // Only the table is mended; the module gets it when the user writes the table back.
            if (!table.markerIntact(decoded.markerReference) &&
                link.prompter().askYesNo(BoxKind::Error, messageText(markerDamagedQuestion))) {
                table.repairMarker(decoded.markerReference);
                code = ResultCode::TableRepaired;
            }
            result.table = table;
            return code;
        });
    return result;
}

std::uint8_t serviceWriteExchange(FrameExchange& link, std::string_view frame) {
    if (!link.sendText(std::string("WRITE") + CR)) return ResultCode::TransferToConverterFailed;
    std::string reply = link.readReply();
    if (reply.empty()) return ResultCode::NoDataFromConverter;
    if (reply.find("OK") == std::string::npos)
        return judgeWriteReply(serviceWriteTokens, reply, ResultCode::EepromWritten);
    if (!link.sendText(frame)) return ResultCode::TransferToConverterFailed;
    const std::uint8_t code =
        judgeWriteReply(serviceWriteTokens, link.readReply(), ResultCode::EepromWritten);
    if (code == ResultCode::TransferToConverterFailed) link.noteUnconfirmedWrite();
    return code;
}

ModuleOperationOutcome runServiceWrite(OperationContext& context, Generation generation,
                                       std::string_view frame) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Zápis EEPROM"), generation);
    return runModuleOperation(
        context, ResultCode::ConverterOpenFailed, generation,
        [&](FrameExchange& link, const IdentifyOutcome&) { return serviceWriteExchange(link, frame); });
}

} // namespace kolvex
