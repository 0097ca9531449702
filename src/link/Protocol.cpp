/*
 * Text and checksum helpers for the module's hex protocol. buildWriteFrame encodes the header and
 * data with hexPair, decodes the pairs back with HexDigitValue and appends Crc8 of those bytes, so
 * the checksum covers exactly the characters sent.
 */
#include "link/Protocol.h"

#include <cstdio>

namespace kolvex {

std::uint8_t Crc8(std::span<const std::uint8_t> data) {
    std::uint8_t crc = 0;
    for (std::uint8_t b : data) {
        // Bits are taken least significant first. For the single byte 0x01 the eight rounds give
        // 0x8C, 0x46, 0x23, 0x9D, 0xC2, 0x61, 0xBC and finally 0x5E.
        for (int i = 0; i < 8; ++i) {
            const bool mix = ((crc ^ b) & 1) != 0;
            crc >>= 1;
            if (mix) crc ^= 0x8C;
            b >>= 1;
        }
    }
    return crc;
}

int HexDigitValue(char ch) {
    static constexpr std::string_view digits = "0123456789ABCDEF";
    // Letters past 'f' become 'G'..'Z', which are not in digits, so they give -1.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    const auto pos = digits.find(ch);
    return pos == std::string_view::npos || ch == '\0' ? -1 : static_cast<int>(pos);
}

std::uint8_t BitsToByte(std::string_view text) {
    unsigned result = 0;
    unsigned bit = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == '0') {
            ++bit;
        } else if (*it == '1') {
            // Bits past 7 are still counted but not set, so "100000001" yields 1.
            if (bit < 8) result |= 1u << bit;
            ++bit;
        }
    }
    return static_cast<std::uint8_t>(result);
}

std::string ByteToBitString(unsigned value, int width) {
    std::string bits;
    for (; value != 0; value >>= 1)
        bits.insert(bits.begin(), (value & 1) ? '1' : '0');
    // Padding never truncates: 5 with width 8 gives "00000101", and 0 with width 0 gives an empty
    // string.
    if (static_cast<int>(bits.size()) < width) bits.insert(0, width - bits.size(), '0');
    return bits;
}

std::string hexPair(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string buildWriteFrame(std::uint8_t generationByte, std::uint8_t firstAddress,
                            std::span<const unsigned> data) {
    // The count byte is the size modulo 256, so 256 values would be sent with count 00.
    std::string frame = hexPair(generationByte) + hexPair(firstAddress) + hexPair(data.size() & 0xFF);
    for (unsigned value : data)
        frame += hexPair(value).substr(0, 2);

    // The sum covers the bytes the pairs encode, decoded back from the text.
    std::vector<std::uint8_t> crcData;
    crcData.reserve(frame.size() / 2);
    for (std::size_t k = 0; k + 1 < frame.size(); k += 2)
        crcData.push_back(
            static_cast<std::uint8_t>(HexDigitValue(frame[k]) * 16 + HexDigitValue(frame[k + 1])));
    frame += hexPair(Crc8(crcData));
    frame += CR;
    return frame;
}

std::string buildWriteFrame(Generation generation, std::uint8_t firstAddress,
                            std::span<const unsigned> data) {
    return buildWriteFrame(generationByte(generation), firstAddress, data);
}

} // namespace kolvex
