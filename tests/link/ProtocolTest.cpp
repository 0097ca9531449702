/*
 * Checks the link protocol helpers against literal inputs: the CRC-8 of text, hex digit decoding,
 * conversion between bit strings and bytes, and the layout of a write frame. The bit-string test
 * also round-trips all 256 byte values.
 */
#include "link/Protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kolvex;

namespace {

std::uint8_t crcOf(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return Crc8(bytes);
}

} // namespace

TEST(Crc8, CheckValues) {
    EXPECT_EQ(crcOf("123456789"), 0xA1);
    EXPECT_EQ(crcOf("abc"), 0x42);
    EXPECT_EQ(crcOf(""), 0x00);
    EXPECT_EQ(crcOf(std::string(1, '\0')), 0x00);
}

TEST(HexDigitValue, AcceptsBothCasesAndRejectsTheRest) {
    const std::vector<std::pair<char, int>> cases{{'0', 0},  {'9', 9},   {'A', 10},    {'a', 10},
                                                  {'F', 15}, {'f', 15},  {'G', -1},    {'g', -1},
                                                  {' ', -1}, {'\0', -1}, {'\xC8', -1}, {'-', -1}};
    for (auto [ch, value] : cases)
        EXPECT_EQ(HexDigitValue(ch), value) << "char " << int(static_cast<unsigned char>(ch));
}

TEST(BitsToByte, ReadsFromTheLastCharacterAndSkipsOthers) {
    // Characters other than 0 and 1 take no bit position, so "1x1" gives 0x03 and "1 0" gives
    // 0x02. Bits left of the eighth from the end do not reach the result, so "110000000" gives
    // 0x80.
    const std::vector<std::pair<std::string, int>> cases{
        {"11111111", 0xFF}, {"00000001", 0x01},  {"10000001", 0x81}, {"1 0", 0x02},
        {"1", 0x01},        {"110000000", 0x80}, {"1x1", 0x03},      {"111111111111", 0xFF},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(BitsToByte(text), value) << text;
}

TEST(ByteToBitString, PadsToWidthAndNeverCuts) {
    EXPECT_EQ(ByteToBitString(0x01, 8), "00000001");
    EXPECT_EQ(ByteToBitString(0x80, 8), "10000000");
    EXPECT_EQ(ByteToBitString(0x00, 8), "00000000");
    // 0x1FF needs nine digits, and the width of 8 is only a minimum, so all nine come out.
    EXPECT_EQ(ByteToBitString(0x1FF, 8), "111111111");
    for (unsigned v = 0; v < 256; ++v)
        EXPECT_EQ(BitsToByte(ByteToBitString(v, 8)), v);
}

TEST(WriteFrame, CarriesGenerationAddressCountDataCrcAndCr) {
    // The v4.0 configuration at the page's initial values.
    const std::vector<unsigned> data{0, 1, 1, 1,    1,    1,    0, 45, 0, 1, 1, 0, 2, 0, 2,
                                     0, 1, 0, 0x0F, 0x0F, 0x0F, 0, 0,  1, 0, 4, 4, 4, 4};
    // Traced: "04" for V40, "01" for address 1, "1D" for the 29 values, then each value as two hex
    // digits, "6E" as the check byte and a closing CR.
    EXPECT_EQ(buildWriteFrame(Generation::V40, 1, data),
              "04011D000101010101002D000101000200020001000F0F0F00000100040404046E\r");
    // Values above a byte keep only the first two characters of their hex text.
    const std::vector<unsigned> wide{0x123};
    const std::string frame = buildWriteFrame(Generation::V50, 1, wide);
    // "05" for V50, "01" for the address, "01" for the count of one value, then "12" from the text
    // "123".
    EXPECT_EQ(frame.substr(0, 8), "05010112");
}
