/*
 * Sends a v4.0 firmware image to the module over XMODEM with 8-bit checksums. runFirmwareUpload
 * opens the converter and sets a short read timeout. It then identifies the module, sends "FWWRT",
 * and waits for the module to answer NAK. Only then does transfer loop over blocks, resending a
 * block until it is ACKed, and finish with EOT. The two error counters in transfer are reset by
 * every ACK. The cancel flag is checked once per block, and cancelling sends CAN CAN. The port's
 * timeout is restored and the port closed afterwards, unless the converter was found gone.
 * runFirmwareUploadUntilSignalled wraps all of this so that an ending signal sets the same cancel
 * flag.
 */
#include "service/FirmwareUpload.h"

#include "language/Generation.h"
#include "link/D2xxStatus.h"
#include "link/Interruption.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <algorithm>
#include <string>

namespace kolvex {

namespace {

constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t EOT = 0x04;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;

constexpr std::size_t blockFrameLength = 132;
// What sendBytes puts on the line for a long frame: the block and the two bytes after it.
constexpr std::size_t blockLineLength = 134;

enum class Answer { Ack, Failed, Unrecognised };

Answer judgeBlockAnswer(std::string reply) {
    // The echo of the 134 bytes comes first.
    if (reply.size() > FrameExchange::longFramePiece) reply.erase(0, std::min(reply.size(), blockLineLength));
    if (reply.size() == 1 && static_cast<std::uint8_t>(reply[0]) == ACK) return Answer::Ack;
    if (reply.size() == 1 && (static_cast<std::uint8_t>(reply[0]) == NAK || reply[0] == '\0'))
        return Answer::Failed;
    return Answer::Unrecognised;
}

std::uint8_t endOfTransmission(FrameExchange& link) {
    const std::array<std::uint8_t, 1> eot{EOT};
    if (!link.sendBytes(eot, 1)) return ResultCode::TransferToConverterFailed;
    std::string reply = link.readReply();
    // The echoed EOT comes back first. The module's own answer must then be a single ACK.
    if (!reply.empty() && static_cast<std::uint8_t>(reply[0]) == EOT) reply.erase(0, 1);
    if (reply.size() == 1 && static_cast<std::uint8_t>(reply[0]) == ACK) return ResultCode::FirmwareWritten;
    // The image went over but the module did not confirm it: never reported as success.
    return reply.empty() ? ResultCode::NoDataFromConverter : ResultCode::TransferToConverterFailed;
}

void breakOff(FrameExchange& link) {
    const std::array<std::uint8_t, 2> cancel{CAN, CAN};
    // The reply is read only to consume the module's answer. It is never judged.
    if (link.sendBytes(cancel, 2)) link.readReply();
}

// The transfer after the handshake; returns the result code (0 when cancelled).
std::uint8_t transfer(FrameExchange& link, const FirmwareImage& image, UploadControl& control,
                      FirmwareUploadOutcome& outcome) {
    const std::size_t total = image.size();
    // n is the XMODEM block number. It starts at 1 and wraps from 255 to 0 because it is a
    // uint8_t. k is the block index within the image.
    std::uint8_t n = 1;
    std::size_t k = 0;
    int failed = 0;
    int unrecognised = 0;
    for (;;) {
        if (control.cancel.load()) {
            breakOff(link);
            outcome.cancelled = true;
            return 0;
        }
        const auto block = xmodemBlock(image, k, n);
        ++outcome.blockRounds;
        const bool sent = link.sendBytes(block, static_cast<std::uint8_t>(blockFrameLength));
        std::uint8_t code = 0;
        switch (judgeBlockAnswer(link.readReply())) {
        case Answer::Ack:
            failed = 0;
            unrecognised = 0;
            ++k;
            ++n;
            ++outcome.blocksAcknowledged;
            break;
        case Answer::Failed:
            // A Failed or Unrecognised answer leaves k and n unchanged, so the same block goes out
            // again on the next round.
            ++failed;
            break;
        case Answer::Unrecognised:
            ++unrecognised;
            break;
        }
        // With the limits of 3 and 10, the fourth Failed answer in a row or the tenth Unrecognised
        // answer in a row ends the transfer.
        if (failed > failedAnswerLimit || unrecognised >= unrecognisedAnswerLimit)
            code = ResultCode::TooManyErrors;

        // For example, with a 300-byte image, three ACKs give min(384, 300) = 300, which is at
        // least the total, so EOT follows in that same round.
        outcome.transferred = std::min(FirmwareImage::blockSize * k, total);
        if (control.progress) control.progress(outcome.transferred);

        // Progress is reported before EOT, so 100% may be shown even if the module then refuses
        // the EOT.
        if (code == 0 && outcome.transferred >= total) code = endOfTransmission(link);
        // A block that did not go out whole ends the transfer; the short-write box told why.
        if (!sent && code == 0) code = ResultCode::TransferToConverterFailed;
        if (code != 0) return code;
    }
}

} // namespace

std::array<std::uint8_t, 134> xmodemBlock(const FirmwareImage& image, std::size_t k, std::uint8_t n) {
    std::array<std::uint8_t, blockLineLength> frame{};
    frame[0] = SOH;
    frame[1] = n;
    // Block 1 carries 254 as its complement, so n plus its complement always sums to 255.
    frame[2] = static_cast<std::uint8_t>(255 - n);
    const auto data = image.block(k);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        frame[3 + i] = data[i];
        // The sum covers only the 128 data bytes, modulo 256. Bytes 132 and 133 stay zero from the
        // value-initialised array.
        sum = static_cast<std::uint8_t>(sum + data[i]);
    }
    frame[3 + data.size()] = sum;
    return frame;
}

FirmwareUploadOutcome runFirmwareUpload(OperationContext& context, const FirmwareImage& image,
                                        UploadControl& control) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Přehrání firmware"), Generation::V40);
    FirmwareUploadOutcome outcome;
    ModuleOperationOutcome& operation = outcome.operation;
    std::unique_ptr<Port> port;
    if (!openConverter(context, port, operation.openFailure)) {
        operation.resultCode = ResultCode::ConverterOpenFailed;
        return outcome;
    }
    operation.opened = true;

    // The 125 ms read timeout sets the pace of the block rounds. It is put back to 350 ms before
    // the port is closed.
    const FtStatus timeouts = port->setTimeouts(uploadReadTimeoutMs, 1);
    if (timeouts != FtOk) {
        // The library's error box is the only message.
        D2xxReportStatus(context.prompter, "FT_SetTimeouts", timeouts);
        operation.showResult = false;
        D2xxReportStatus(context.prompter, "FT_Close", port->close());
        return outcome;
    }

    bool gone = false;
    {
        // link lives in this scope so that it is destroyed before the port's timeout is reset and
        // the port is closed. gone is copied out first.
        FrameExchange link(*port, context.clock, context.prompter, context.trace, context.removals);
        operation.identity = IdentifyModule(link);
        const IdentifyOutcome& identity = *operation.identity;
        noteIdentity(context, identity);
        // Newer firmware than the configurator knows may still be updated.
        if (identity.result == 4) {
            operation.resultCode = ResultCode::NotIdentified;
        } else if (identity.hwVersion != hardwareVersion(Generation::V40)) {
            operation.resultCode = ResultCode::UnsupportedHardware;
        } else if (!link.sendText(std::string("FWWRT") + CR)) {
            operation.resultCode = ResultCode::TransferToConverterFailed;
        } else {
            std::string reply = link.readReply();
            // This drops the echoed "FWWRT" and the byte after it. The module must then answer
            // with a single NAK, which is the XMODEM receiver's request to start.
            if (reply.starts_with("FWWRT")) reply.erase(0, std::min<std::size_t>(reply.size(), 6));
            if (reply.empty())
                operation.resultCode = ResultCode::NoDataFromConverter;
            else if (reply.size() != 1 || static_cast<std::uint8_t>(reply[0]) != NAK)
                operation.resultCode = ResultCode::TransferToConverterFailed;
            else
                operation.resultCode = transfer(link, image, control, outcome);
        }
        gone = link.converterGone();
    }

    // A cancelled upload shows no result box. The result code stays 0 as transfer returned it.
    if (outcome.cancelled) operation.showResult = false;
    // A converter found gone gets no more calls but its close, and no more boxes.
    if (!gone)
        D2xxReportStatus(context.prompter, "FT_SetTimeouts", port->setTimeouts(normalReadTimeoutMs, 1));
    const FtStatus closed = port->close();
    if (!gone) D2xxReportStatus(context.prompter, "FT_Close", closed);
    return outcome;
}

FirmwareUploadOutcome runFirmwareUploadUntilSignalled(OperationContext& context, const FirmwareImage& image,
                                                      UploadControl& control,
                                                      const std::function<void(int signal)>& end) {
    FirmwareUploadOutcome outcome;
    int endedBy = 0;
    {
        // interrupt is scoped so that the previous signal handlers are restored only after the
        // upload, including its close, has finished. Its signal is read before it goes.
        UploadInterruption interrupt(control.cancel);
        outcome = runFirmwareUpload(context, image, control);
        endedBy = interrupt.signal();
    }
    // The converter is closed by now; the handlers from before the upload are back.
    if (endedBy != 0) {
        // A caller-supplied end takes the place of endAsSignalled. It is called only when a signal
        // actually ended the upload.
        if (end)
            end(endedBy);
        else
            endAsSignalled(endedBy);
    }
    return outcome;
}

} // namespace kolvex
