/*
 * Turns a write frame into a result code. sendWriteFrame sends "WRITE" CR, then either reads a
 * ready reply or pauses, then sends the frame and hands the module's answer to judgeWriteReply.
 * judgeWriteReply maps a reply to a code by searching it for the write tokens. The generation's
 * protocol record supplies both the tokens and whether a ready reply is read. A sent frame whose
 * answer yields 23 is noted on the exchange, so the caller can report the write as unconfirmed.
 */
#include "link/ImageWrite.h"

#include "link/GenerationProtocol.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <string>

namespace kolvex {

namespace {

// Used instead of a ready reply on generations that send none; it gives the module time after
// "WRITE" before the frame follows.
constexpr std::uint32_t writeReadyPauseMs = 100;

} // namespace

std::uint8_t judgeWriteReply(Generation generation, std::string_view reply, std::uint8_t successCode) {
    return judgeWriteReply(generationProtocol(generation).tokens, reply, successCode);
}

std::uint8_t judgeWriteReply(const WriteTokens& tokens, std::string_view reply, std::uint8_t successCode) {
    // The searches run in priority order, so a reply holding both the version-error and the
    // written token yields 30, not successCode.
    if (reply.find(tokens.versionError) != std::string_view::npos) return 30;
    if (reply.find(tokens.crcError) != std::string_view::npos) return 21;
    if (reply.find(tokens.written) != std::string_view::npos) return successCode;
    // Also the result for an empty reply, since no token is found in it.
    return transferToConverterFailed;
}

std::uint8_t sendWriteFrame(FrameExchange& link, Generation generation, std::string_view frame,
                            std::uint8_t successCode) {
    return sendWriteFrame(link, generation, frame, generationProtocol(generation).tokens, successCode,
                          transferToConverterFailed);
}

std::uint8_t sendWriteFrame(FrameExchange& link, Generation generation, std::string_view frame,
                            const WriteTokens& tokens, std::uint8_t successCode,
                            std::uint8_t noReadyReplyCode) {
    // A short write has been reported by the exchange already; the module got no complete frame.
    if (!link.sendText(std::string("WRITE") + CR)) return transferToConverterFailed;
    // Only generations whose protocol sets writeAwaitsReady read an answer to "WRITE" before the
    // frame.
    if (generationProtocol(generation).writeAwaitsReady) {
        const std::string ready = link.readReply();
        if (ready.empty()) return noReadyReplyCode;
        // A ready reply without "OK" ends the write here, so a version or checksum token in it
        // still gets its own code (30 or 21) and anything else gets 23.
        if (ready.find("OK") == std::string::npos) return judgeWriteReply(tokens, ready, successCode);
    } else {
        link.delay(writeReadyPauseMs);
    }
    // The frame continues the "WRITE" request: what the module said to "WRITE" is judged with it.
    if (!link.sendText(frame, FrameExchange::Waiting::Keep)) return transferToConverterFailed;
    const std::uint8_t code = judgeWriteReply(tokens, link.readReply(), successCode);
    // The frame went out but no known token came back; runModuleOperation reads this mark to set
    // writeUnconfirmed.
    if (code == transferToConverterFailed) link.noteUnconfirmedWrite();
    return code;
}

} // namespace kolvex
