#pragma once

#include "language/Generation.h"
#include "link/FrameExchange.h"
#include "link/GenerationProtocol.h"

#include <cstdint>
#include <string_view>

namespace kolvex {

// Result code for the module's reply to a write frame, first match wins: the version-error token 30,
// the checksum-error token 21, the written token successCode, anything else 23.
std::uint8_t judgeWriteReply(Generation generation, std::string_view reply, std::uint8_t successCode);
// The same with the tokens of another write (the preset write has its own).
std::uint8_t judgeWriteReply(const WriteTokens& tokens, std::string_view reply, std::uint8_t successCode);

// Inside a module operation: "WRITE" CR, then the frame (hex pairs with CRC and CR), then the judged
// reply. v4.0 sends the frame only when the reply to "WRITE" contains "OK" and otherwise judges that
// reply; v3.0 and v5.0 read no reply to "WRITE", wait 100 ms and send the frame unconditionally.
std::uint8_t sendWriteFrame(FrameExchange& link, Generation generation, std::string_view frame,
                            std::uint8_t successCode);
// The same with the tokens of another write; noReadyReplyCode is the result when v4.0 gives no reply
// to "WRITE" at all (an empty reply judged: 23).
std::uint8_t sendWriteFrame(FrameExchange& link, Generation generation, std::string_view frame,
                            const WriteTokens& tokens, std::uint8_t successCode,
                            std::uint8_t noReadyReplyCode);

} // namespace kolvex
