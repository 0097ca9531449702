/*
 * Tests how a module's read reply is decoded into an EEPROM image, and how that image turns into
 * configuration values and back, for each of the three generations. Replies are built by replyFor
 * as hex pairs, a sum pair and a trailer that depends on the generation. They go through
 * decodeExact, so the decoder sees a buffer with nothing after the text. The decoding suite is
 * parameterised over V30, V40 and V50. The image tests loop over allGenerations or name one
 * generation. Empty input is expected to give 22, and every other refusal 21.
 */
#include "link/ImageRead.h"
#include "image/ConfigValues.h"
#include "link/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace kolvex {
namespace {

std::string trailer(Generation generation) {
    // V4.0 ends its reply with one more CRLF, two characters more than V3.0 and V5.0.
    // TrailerLengthDiffersByGeneration depends on exactly that difference.
    return generation == Generation::V40 ? "\r\nOK\r\n\r\n" : "\r\nOK\r\n";
}

// A module's reply: addresses 1..K in hex, then R, then the 8-bit sum, then the trailer.
std::string replyFor(Generation generation, const std::vector<std::uint8_t>& addresses, std::uint8_t r,
                     int sumOffset = 0) {
    std::string text;
    // The sum is kept wide and cut to 8 bits only when written. So a sumOffset of 0xFF is the same
    // as subtracting one: for addresses {0x10} and R 0x20 the correct pair is 30, and offset 0xFF
    // gives 0x12F & 0xFF = 2F.
    unsigned sum = 0;
    for (std::uint8_t byte : addresses) {
        text += hexPair(byte);
        sum += byte;
    }
    text += hexPair(r);
    sum += r;
    text += hexPair((sum + sumOffset) & 0xFF);
    return text + trailer(generation);
}

std::vector<std::uint8_t> ramp(int count) {
    std::vector<std::uint8_t> bytes(count);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// The decoder on text in a buffer of exactly its size, so that reading past it is caught.
DecodedImage decodeExact(Generation generation, const std::string& text) {
    // The vector holds only the text's characters, with no terminator after them. A read past the
    // end therefore leaves the allocation, where a memory checker can see it.
    std::vector<char> exact(text.begin(), text.end());
    return decodeReadReply(generation, std::string_view(exact.data(), exact.size()));
}

class ReadDecoding : public testing::TestWithParam<Generation> {};

TEST_P(ReadDecoding, AcceptsAWellFormedReply) {
    const Generation g = GetParam();
    const auto addresses = ramp(128);
    const DecodedImage decoded = decodeExact(g, replyFor(g, addresses, 0x5A));
    ASSERT_TRUE(decoded.accepted());
    // 130 is the 128 address bytes plus R and the sum pair. Index 0 of the image holds 0, so
    // address k sits at index k, which is why lastAddress is 128 and the comparison starts at
    // begin() + 1.
    EXPECT_EQ(decoded.count, 130);
    EXPECT_EQ(decoded.lastAddress(), 128);
    EXPECT_EQ(decoded.image[0], 0);
    EXPECT_TRUE(std::equal(addresses.begin(), addresses.end(), decoded.image.begin() + 1));
    EXPECT_EQ(decoded.markerReference, 0x5A);
}

TEST_P(ReadDecoding, DropsTheEchoedCommandOnlyAtTheStart) {
    const Generation g = GetParam();
    const auto addresses = ramp(64);
    const std::string reply = replyFor(g, addresses, 0x21);
    // With the echo "READ\r" in front, the image must equal that of the bare reply, so the echo is
    // dropped before any pair is decoded.
    const DecodedImage echoed = decodeExact(g, "READ\r" + reply);
    ASSERT_TRUE(echoed.accepted());
    EXPECT_EQ(echoed.image, decodeExact(g, reply).image);

    // "READ" later in the reply is data: decoding starts at the first character.
    std::string later = reply;
    // size − 5 falls inside the trailer for both trailer lengths, so the four replaced characters
    // overwrite trailer text, not hex pairs. The reply is still accepted.
    later.replace(later.size() - 5, 4, "READ");
    EXPECT_TRUE(decodeExact(g, later).accepted());
    // A single extra character at the start is not taken as an echo. The reply is refused with 21.
    EXPECT_EQ(decodeExact(g, "x" + reply).resultCode, 21);
}

TEST_P(ReadDecoding, LowerCaseHexDecodesLikeUpperCase) {
    const Generation g = GetParam();
    std::string reply = replyFor(g, ramp(100), 0xAB);
    const DecodedImage upper = decodeExact(g, reply);
    // Lowering the case also turns the trailer's OK into ok, and the reply is still accepted with
    // the same image.
    std::transform(reply.begin(), reply.end(), reply.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const DecodedImage lower = decodeExact(g, reply);
    ASSERT_TRUE(lower.accepted());
    EXPECT_EQ(lower.image, upper.image);
}

TEST_P(ReadDecoding, AnyWrongSumIsRefused) {
    const Generation g = GetParam();
    // 0x80 flips the top bit of the sum pair, and 0xFF is one less once wrapped. Each offset must
    // refuse the reply and leave the image empty.
    for (int offset : {1, 2, 0x80, 0xFF}) {
        const DecodedImage decoded = decodeExact(g, replyFor(g, ramp(128), 0x5A, offset));
        EXPECT_EQ(decoded.resultCode, 21) << offset;
        EXPECT_TRUE(decoded.image.empty());
    }
}

TEST_P(ReadDecoding, ZeroChecksumIsRefusedOnlyByV30AndV50) {
    const Generation g = GetParam();
    // Zero addresses with R 0 give a sum pair of 00. V4.0 accepts this with code 0; V3.0 and V5.0
    // refuse it with 21.
    const DecodedImage decoded = decodeExact(g, replyFor(g, std::vector<std::uint8_t>(128, 0), 0));
    EXPECT_EQ(decoded.resultCode, g == Generation::V40 ? 0 : 21);
}

TEST_P(ReadDecoding, ShortRepliesNeverReadPastTheirEnd) {
    const Generation g = GetParam();
    // Zeros would pass the sum on v4.0 if the count were taken as it comes.
    for (const char fill : {'0', 'F', 'x'}) {
        // Lengths 0 to 12 cover odd lengths and texts shorter than either trailer. The fills are a
        // hex digit that sums to zero, a high digit, and a non-hex character.
        for (std::size_t length = 0; length <= 12; ++length) {
            const std::string text(length, fill);
            // Only the empty text gives 22. Any non-empty short text is refused with 21, with or
            // without the echo in front.
            EXPECT_EQ(decodeExact(g, text).resultCode, length == 0 ? 22 : 21) << length << " x " << fill;
            EXPECT_EQ(decodeExact(g, "READ\r" + text).resultCode, length == 0 ? 22 : 21) << length;
        }
    }
    // "READ" alone, without its carriage return, is also taken as an empty reply.
    EXPECT_EQ(decodeExact(g, "READ").resultCode, 22);
}

TEST_P(ReadDecoding, CountsBeyondEightBitsAreRefused) {
    const Generation g = GetParam();
    EXPECT_TRUE(decodeExact(g, replyFor(g, ramp(253), 0x10)).accepted()); // N = 255
    // 254 addresses make N 256, one past what an 8-bit count can hold, so the reply is refused
    // even though its sum is correct.
    EXPECT_EQ(decodeExact(g, replyFor(g, ramp(254), 0x10)).resultCode, 21);

    // The fixed seed makes the 64 KiB of random bytes the same on every run.
    std::mt19937 random(1234);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    EXPECT_EQ(decodeExact(g, garbage).resultCode, 21);
    // 64 KiB of '0' sums to zero, which V4.0 would accept. So its refusal here rests on the count
    // limit alone.
    EXPECT_EQ(decodeExact(g, std::string(64 * 1024, '0')).resultCode, 21);
}

TEST_P(ReadDecoding, NotHexCharactersAreLeftToTheChecksum) {
    const Generation g = GetParam();
    std::string reply = replyFor(g, {0x10, 0x20, 0x30}, 0x40, 0);
    // "G0" decodes as 16 * -1 + 0 = 0xF0 kept to 8 bits; correct the sum for it.
    reply.replace(0, 2, "G0");
    // 0xF0 + 0x20 + 0x30 + 0x40 = 0x1C0, kept to 0xC0. It is written over the sum pair at
    // characters 8–9, right after three addresses and R.
    const unsigned sum = (0xF0 + 0x20 + 0x30 + 0x40) & 0xFF;
    reply.replace(8, 2, hexPair(sum));
    const DecodedImage decoded = decodeExact(g, reply);
    ASSERT_TRUE(decoded.accepted());
    EXPECT_EQ(decoded.image[1], 0xF0);
}

// Each instance is named "v" plus the generation's name suffix, so a failure names the generation.
INSTANTIATE_TEST_SUITE_P(AllGenerations, ReadDecoding,
                         testing::Values(Generation::V30, Generation::V40, Generation::V50),
                         [](const testing::TestParamInfo<Generation>& info) {
                             return "v" + std::string(nameSuffix(info.param));
                         });

TEST(ReadDecoding, TrailerLengthDiffersByGeneration) {
    // The same text holds one byte more for v3.0 and v5.0, which leave three pairs undecoded.
    const std::string reply = replyFor(Generation::V40, ramp(20), 0x33);
    // The reply is 44 hex characters plus the 8-character V4.0 trailer. V4.0 strips 8 characters
    // and decodes 22 pairs; V3.0 and V5.0 strip 6 and decode 23.
    EXPECT_EQ(decodeExact(Generation::V40, reply).count, 22);
    EXPECT_EQ(decodeExact(Generation::V30, reply).count, 23);
    EXPECT_EQ(decodeExact(Generation::V50, reply).count, 23);
}

// --- image -> page values ---

std::vector<std::uint8_t> imageOf(std::initializer_list<std::pair<int, std::uint8_t>> bytes, int size = 48) {
    // A zeroed image of size bytes, with each listed address set to its value; the address is used
    // directly as the index.
    std::vector<std::uint8_t> image(size, 0);
    for (const auto& [address, value] : bytes)
        image[address] = value;
    return image;
}

TEST(ImageToValues, EachControlReadsItsOwnAddress) {
    // Distinct values where the lists allow, so that a swapped address shows.
    const auto v30 = configurationFromImage(Generation::V30, imageOf({{1, 5},
                                                                      {2, 3},
                                                                      {3, 2},
                                                                      {4, 1},
                                                                      {5, 2},
                                                                      {6, 3},
                                                                      {7, 1},
                                                                      {8, 1},
                                                                      {9, 2},
                                                                      {10, 1},
                                                                      {11, 15},
                                                                      {12, 1}}));
    ASSERT_TRUE(v30);
    const std::map<std::string, int, std::less<>> expected30{
        {"Program", 5},     {"Initialization", 3}, {"FailSafe", 2},    {"InitFlash", 1},
        {"CornerSpeed", 2}, {"DelayWinkers", 3},   {"ConfTrans", 1},   {"Reverse", 1},
        {"Neutral", 2},     {"CalStick", 1},       {"StickLeft", 896}, {"StickRight", 1664}};
    EXPECT_EQ(v30->values, expected30);

    const auto v40 = configurationFromImage(
        Generation::V40,
        imageOf({{1, 3},  {2, 4},  {3, 1},  {4, 2},  {5, 1},  {6, 1},   {7, 1},   {8, 33}, {9, 1},
                 {10, 2}, {11, 3}, {12, 2}, {13, 4}, {14, 3}, {15, 1},  {16, 2},  {17, 2}, {18, 1},
                 {22, 1}, {23, 0}, {24, 2}, {25, 1}, {26, 0}, {27, 15}, {28, 15}, {29, 0}}));
    ASSERT_TRUE(v40);
    const std::map<std::string, int, std::less<>> expected40{
        {"Program", 3},        {"Initialization", 4},  {"InitFlash", 1},      {"FailSafe", 2},
        {"ConfTrans", 1},      {"IndicationLED", 1},   {"VoltageGuard", 1},   {"Voltage", 33},
        {"WinkersOnOff", 1},   {"CornerSpeed", 2},     {"WarningWinkers", 3}, {"DelayWinkers", 2},
        {"SoundSpeed", 4},     {"EngineType", 3},      {"NumCylinders", 1},   {"TimeEngineStall", 2},
        {"EngineShutDown", 2}, {"StopAccelerator", 1}, {"Reverse2", 1},       {"Reverse1", 0},
        {"Neutral", 2},        {"CalStick", 1},        {"StickLeft2", 1376},  {"StickRight2", 2112},
        {"StickLeft1", 896},   {"StickRight1", 1632}};
    EXPECT_EQ(v40->values, expected40);

    const auto v50 = configurationFromImage(
        Generation::V50,
        imageOf({{1, 9}, {2, 3}, {3, 2}, {4, 9}, {5, 9}, {6, 1}, {7, 0}, {8, 1}, {9, 2}, {10, 3}}));
    ASSERT_TRUE(v50);
    const std::map<std::string, int, std::less<>> expected50{
        {"Initialization", 3}, {"FailSafe", 2},     {"Reverse", 1},      {"Neutral", 0},
        {"CalStick", 1},       {"StickLeft", 1312}, {"StickRight", 1728}};
    EXPECT_EQ(v50->values, expected50);
}

TEST(ImageToValues, ErasedEepromLeavesListsEmptyAndBarsAtTheirEnds) {
    for (Generation g : allGenerations) {
        // An all-0xFF image stands for an erased EEPROM; it must still convert, with each field
        // read by its encoding.
        const auto values = configurationFromImage(g, std::vector<std::uint8_t>(48, 0xFF));
        ASSERT_TRUE(values);
        for (const ConfigField& field : configLayout(g).fields) {
            const int v = values->value(field.key);
            switch (field.encoding) {
            case ByteEncoding::ItemIndex:
                EXPECT_EQ(v, noSelection) << field.key;
                break;
            case ByteEncoding::LowerLimit:
                EXPECT_EQ(v, 896) << field.key;
                break;
            case ByteEncoding::UpperLimit:
                EXPECT_EQ(v, 2112) << field.key;
                break;
            case ByteEncoding::Position:
                // An erased position byte reads as 55, the top of the threshold range.
                EXPECT_EQ(v, 55) << field.key;
                break;
            }
        }
    }
    // Voltage byte 0 lies below its range and reads 30. StickLeft2 byte 16 would give 1376 − 512 =
    // 864 and is held at the bar's end, 896.
    const auto low = configurationFromImage(Generation::V40, imageOf({{8, 0}, {26, 16}}));
    EXPECT_EQ(low->value("Voltage"), 30);
    EXPECT_EQ(low->value("StickLeft2"), 896);
}

TEST(ImageToValues, ImageTooShortForTheConfigurationGivesNothing) {
    // V4.0 reads up to address 29, so 30 bytes are enough and 29 are not. V3.0 and V5.0 fail when
    // one byte short of their last addresses, 12 and 10.
    EXPECT_FALSE(configurationFromImage(Generation::V40, std::vector<std::uint8_t>(29, 0)));
    EXPECT_TRUE(configurationFromImage(Generation::V40, std::vector<std::uint8_t>(30, 0)));
    EXPECT_FALSE(configurationFromImage(Generation::V30, std::vector<std::uint8_t>(12, 0)));
    EXPECT_FALSE(configurationFromImage(Generation::V50, std::vector<std::uint8_t>(10, 0)));
}

// image -> values -> image stays byte for byte the same for every byte a control can hold.
TEST(ImageToValues, EveryValidByteSurvivesTheRoundTrip) {
    for (Generation g : allGenerations) {
        const ConfigLayout& layout = configLayout(g);
        for (const ConfigField& field : layout.fields) {
            // Lists and positions are tried over their field range. Limit bars are tried over
            // bytes 0–15, the sixteen steps of 32 from a bar's inner end to its outer one.
            const int highest = field.encoding == ByteEncoding::ItemIndex  ? field.maximum
                                : field.encoding == ByteEncoding::Position ? field.maximum
                                                                           : 15;
            const int lowest = field.encoding == ByteEncoding::Position ? field.minimum : 0;
            for (int byte = lowest; byte <= highest; ++byte) {
                // The buffer gets the initial configuration's bytes at the layout's first address,
                // so every other field holds a valid value while one is varied.
                std::vector<std::uint8_t> image(64, 0);
                const auto written = configurationBytes(initialConfiguration(g));
                std::copy(written.begin(), written.end(), image.begin() + layout.firstAddress);
                image[field.address] = static_cast<std::uint8_t>(byte);
                const auto values = configurationFromImage(g, image);
                ASSERT_TRUE(values);
                const auto back = configurationBytes(*values);
                // configurationBytes counts from the layout's first address, so the field's
                // address is shifted back by firstAddress.
                EXPECT_EQ(back[field.address - layout.firstAddress], byte) << field.key;
            }
        }
    }
}

} // namespace
} // namespace kolvex
