#pragma once

#include "language/Generation.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kolvex {

// The module's READ reply, decoded and checked.
struct DecodedImage {
    // 0: accepted; 21: checksum failure (also a reply too short or too long for its count);
    // 22: empty reply; 31: the module's firmware cannot be read.
    std::uint8_t resultCode = 0;
    // Indexed by EEPROM address: addresses 1..count-2; element 0 (address 0 is never sent) is 0.
    // Empty unless accepted.
    std::vector<std::uint8_t> image;
    std::uint8_t markerReference = 0; // R, the byte before the checksum
    std::uint8_t checksum = 0;        // C, the last decoded byte
    int count = 0;                    // N, the number of decoded bytes (also when the sum failed)

    bool accepted() const { return resultCode == 0; }
    int lastAddress() const { return image.empty() ? 0 : static_cast<int>(image.size()) - 1; }
};

// Decodes a reply to "READ" CR: an echoed "READ" and the character after it are dropped; N = L div 2
// minus the generation's trailer pairs; the 8-bit sum of the first N - 1 bytes must equal the last
// one (and on v3.0 and v5.0 must not be 0). A reply whose count is below 3 or above 255 is refused
// without being read past its end.
DecodedImage decodeReadReply(Generation generation, std::string_view reply);

// Inside a module operation: the firmware gate of the generation, "READ" CR, the reply decoded.
DecodedImage readModuleImage(FrameExchange& link, const IdentifyOutcome& identity, Generation generation);

} // namespace kolvex
