#pragma once

#include "language/Generation.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// Reflected CRC-8, polynomial 0x31 (0x8C reflected), initial 0, no final xor.
std::uint8_t Crc8(std::span<const std::uint8_t> data);

// 0..15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigitValue(char ch);

// The text read from its last character to its first: "0" and "1" are bits from bit 0 upwards,
// any other character is skipped. Bits beyond 7 fall off.
std::uint8_t BitsToByte(std::string_view text);

// Binary digits of value, most significant first, padded on the left with "0" to at least width.
std::string ByteToBitString(unsigned value, int width);

// Upper-case hexadecimal text of value, at least two digits.
std::string hexPair(unsigned value);

// A write frame: pairs of upper-case hex digits for the generation byte, the first image address, the
// count and the data bytes, then the Crc8 of all of these as a pair, then CR. Each data value is
// written as the first two characters of its hex text, as the module's frames always were.
std::string buildWriteFrame(std::uint8_t generationByte, std::uint8_t firstAddress,
                            std::span<const unsigned> data);
std::string buildWriteFrame(Generation generation, std::uint8_t firstAddress, std::span<const unsigned> data);

inline constexpr char CR = '\r';

} // namespace kolvex
