#pragma once

#include "language/Generation.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kolvex {

// An operation body's code for a write the module confirmed but that reads back otherwise (or cannot
// be read back); the command exits with exitVerifyMismatch.
inline constexpr std::uint8_t verifyMismatchCode = 254;
// An operation body's code for a request the command refused after the module was identified.
inline constexpr std::uint8_t requestRefusedCode = 255;

// The image bytes a write sent, by address.
using SentBytes = std::vector<std::pair<int, std::uint8_t>>;

// --verify: reads the module's image back and compares it with what was sent. Empty when equal;
// otherwise what differs, address by address ("address 48: sent 0F, read back 0E"), or why the image
// could not be read.
// Why --verify cannot be kept on this module (one whose firmware cannot be read, such as v3.0 below
// 5.0): said before anything is written. Empty when the module can be read back.
std::string readBackRefusal(const IdentifyOutcome& identity, Generation generation);

std::string verifyWrite(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                        const SentBytes& sent);

} // namespace kolvex
