/*
 * Tests the preset operations built on PresetGrid: the hexadecimal frame sent to the module, the
 * checks and prompts before a write, the write and read sequences against a VirtualRig's virtual
 * module or a scripted ReplyPort, the judging of write replies, and decoding presets from an
 * EEPROM image. Results are compared as numeric codes: 3 for a good read, 4 for a confirmed write,
 * and 21, 22, 23, 30 and 31 for the failures each test sets up. Each test builds its own rig or
 * port and clock.
 */
#include "presets/PresetOperations.h"
#include "emulator/VirtualClock.h"
#include "link/ImageWrite.h"
#include "link/Protocol.h"
#include "support/RecordingPrompter.h"
#include "support/ReplyPort.h"
#include "support/VirtualRig.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace kolvex {
namespace {

using test::RecordingPrompter;
using test::VirtualRig;

// Applies one effect from a fixed seed, so the random effect draws the same cells on every run.
// The applyEffect result is not checked.
PresetGrid withEffect(Generation generation, int effect) {
    PresetGrid grid(generation);
    std::mt19937 rng(7);
    grid.applyEffect(effect, rng);
    return grid;
}

// ---- frames ----

TEST(PresetFrame, WorkedFrames) {
    // A frame is ASCII hex. It opens with three header bytes: the generation, 0x30, then 0x19 = 25
    // on V40 or 0x16 = 22 on V30 and V50, the count of column and value bytes. Then come 20 column
    // bytes and the step over 5, plus on V40 on/off, PWM, minimum over 10 and maximum over 10,
    // then one more byte and a carriage return. A clear V40 grid gives 0x14 for 100 ms and 0x0A
    // for the 100 maximum.
    PresetGrid clear40(Generation::V40);
    EXPECT_EQ(presetFrame(clear40), "0430190000000000000000000000000000000000000000140000000A84\r");
    // Maják II on V40 sets outputs 1 to 4 in columns 1 to 10 (0x0F) and outputs 5 to 8 in columns
    // 11 to 20 (0xF0). It then gives 0x10 = 16 for its 80 ms step and on/off 2.
    EXPECT_EQ(presetFrame(withEffect(Generation::V40, 4)),
              "0430190F0F0F0F0F0F0F0F0F0FF0F0F0F0F0F0F0F0F0F0100200000A69\r");
    // V30 and V50 frames end after the step and on/off bytes: 0x0A for 50 ms, then 02 or 03.
    EXPECT_EQ(presetFrame(withEffect(Generation::V30, 4)),
              "033016030303030303030303030C0C0C0C0C0C0C0C0C0C0A02C5\r");
    EXPECT_EQ(presetFrame(withEffect(Generation::V50, 1)),
              "05301601010101010101010101020202020202020202020A0385\r");
}

// Fixes offsets in the 59-character V40 frame: header at 0, column 1 at 6, column 20 at 44, and
// the five value bytes at 46. Here 500 ms gives 0x64 and limits of 90 and 100 give 09 and 0A.
TEST(PresetFrame, LengthsAndFieldPlaces) {
    PresetGrid v40(Generation::V40);
    v40.setCell(160, true); // output 8, column 20
    v40.setCell(9, true);   // output 1, column 2
    v40.setTimeAxe(500);
    v40.setOnOff(9);
    v40.setPwm(5);
    v40.setPwmLimits(90, 100);
    const std::string frame = presetFrame(v40);
    ASSERT_EQ(frame.size(), 59u);
    EXPECT_EQ(frame.substr(0, 6), "043019");
    EXPECT_EQ(frame.substr(6, 4), "0001"); // columns 1 and 2
    EXPECT_EQ(frame.substr(6 + 2 * 19, 2), "80");
    EXPECT_EQ(frame.substr(46, 10), "640905090A");
    // V30 and V50 frames have 53 characters: the same header and columns, but only two value
    // bytes.
    for (Generation g : {Generation::V30, Generation::V50})
        EXPECT_EQ(presetFrame(PresetGrid(g)).size(), 53u);
}

// ---- checks before the converter ----

TEST(PresetWriteChecks, RefusalsAndTheirBoxes) {
    RecordingPrompter boxes;
    EXPECT_FALSE(checkPresetWrite(PresetGrid(Generation::V40), boxes));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(boxes.boxes[0].text, "Nelze zapsat nenadefinované pole !!!");

    PresetGrid one(Generation::V40);
    one.setCell(17, true);
    boxes.boxes.clear();
    EXPECT_TRUE(checkPresetWrite(one, boxes));
    EXPECT_TRUE(boxes.boxes.empty());

    for (bool missingPwm : {false, true}) {
        PresetGrid grid = one;
        // PWM 9 and on/off −1 both lie outside their lists, so each leaves its list without a
        // selection.
        if (missingPwm)
            grid.setPwm(9);
        else
            grid.setOnOff(-1);
        boxes.boxes.clear();
        EXPECT_FALSE(checkPresetWrite(grid, boxes));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Neplatné nastavení, chybí volba v některé rozbalovací nabídce !!!");
    }
}

TEST(PresetWriteChecks, RelayQuestionOnlyOnV50) {
    // Alternating 50 ms columns on V50 trigger the relay question. With no queued answer the
    // recording prompter answers No, so the write is refused.
    PresetGrid fast(Generation::V50);
    fast.setTimeAxe(50);
    for (int c = 1; c <= 20; c += 2)
        fast.setCellAt(1, c, true);
    RecordingPrompter boxes;
    EXPECT_FALSE(checkPresetWrite(fast, boxes)); // answered No
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].question);
    EXPECT_EQ(boxes.boxes[0].text,
              "Příliš vysoká rychlost přepínání Relé !!! Jako nejkratší interval se doporučuje "
              "250 ms.\rPři dlouhodobějším použití se zvyšuje riziko poškození relé v RC Kolvex "
              "!\r\rOpravdu zapsat?");
    // A queued Yes lets the same grid pass.
    boxes.answers.push_back(true);
    boxes.boxes.clear();
    EXPECT_TRUE(checkPresetWrite(fast, boxes));

    // The relay question comes before the selection check.
    fast.setOnOff(-1);
    boxes.boxes.clear();
    // With the queue empty again the question is answered No. Only the question box appears,
    // because the selection check is never reached.
    EXPECT_FALSE(checkPresetWrite(fast, boxes));
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].question);
}

// ---- against the virtual module ----

struct GenerationCase {
    // Pairs a generation with the hardware and firmware version strings the virtual module
    // reports.
    Generation generation;
    const char* hw;
    const char* fw;
};

class PresetRoundTrip : public testing::TestWithParam<GenerationCase> {};

// A write of random cells with step 455, the last on/off item, PWM 4 and limits 30 and 80 must
// land at fixed EEPROM addresses and read back equal.
TEST_P(PresetRoundTrip, WrittenPresetsReadBackAndLandAtTheirAddresses) {
    const GenerationCase& c = GetParam();
    VirtualRig rig(c.hw, c.fw);
    std::mt19937 rng(99);
    PresetGrid written(c.generation);
    written.applyEffect(static_cast<int>(written.layout().effects.size()) - 1,
                        rng); // random cells (v5.0: an effect)
    // 455 is an in-range multiple of 5, so it is stored unchanged as 91.
    written.setTimeAxe(455);
    written.setOnOff(static_cast<int>(written.layout().onOffItems.size()) - 1);
    written.setPwm(4);
    written.setPwmLimits(30, 80);

    OperationContext context = rig.context();
    const ModuleOperationOutcome write = runPresetWrite(context, written);
    EXPECT_EQ(write.resultCode, 4);
    EXPECT_FALSE(write.writeUnconfirmed);
    const auto& eeprom = rig.module->eeprom();
    const auto columns = written.columnBytes();
    // Column bytes sit at addresses 48 to 67, followed by the step over 5 at 68 and on/off at 69.
    for (int column = 1; column <= 20; ++column)
        EXPECT_EQ(eeprom[47 + column], columns[static_cast<std::size_t>(column - 1)]);
    EXPECT_EQ(eeprom[68], 91);
    EXPECT_EQ(eeprom[69], written.onOff());
    // Only V40 stores PWM at 70 and the limits over 10 at 71 and 72, so 30 gives 3 and 80 gives 8.
    if (c.generation == Generation::V40) {
        EXPECT_EQ(eeprom[70], 4);
        EXPECT_EQ(eeprom[71], 3);
        EXPECT_EQ(eeprom[72], 8);
    }
    EXPECT_EQ(eeprom[73], 0); // nothing beyond the preset area

    // The read reuses the write's context and must reproduce every cell and value.
    const PresetReadResult read = runPresetRead(context, c.generation);
    ASSERT_EQ(read.operation.resultCode, 3);
    ASSERT_TRUE(read.grid);
    EXPECT_EQ(*read.grid, written);
}

// Test names become v30, v40 and v50, taken from the first character of the hardware string.
INSTANTIATE_TEST_SUITE_P(AllGenerations, PresetRoundTrip,
                         testing::Values(GenerationCase{Generation::V30, "3.0", "5.1"},
                                         GenerationCase{Generation::V40, "4.0", "2.5"},
                                         GenerationCase{Generation::V50, "5.0", "1.0"}),
                         [](const auto& info) { return std::string("v") + info.param.hw[0] + "0"; });

// The module receives ':', then WRITE, then the frame. Received frames are compared without the
// trailing carriage return that presetFrame adds.
TEST(PresetWrite, SequencePerGeneration) {
    for (const GenerationCase& c :
         {GenerationCase{Generation::V30, "3.0", "5.1"}, GenerationCase{Generation::V40, "4.0", "2.5"},
          GenerationCase{Generation::V50, "5.0", "1.0"}}) {
        VirtualRig rig(c.hw, c.fw);
        PresetGrid grid = withEffect(c.generation, 0);
        OperationContext context = rig.context();
        EXPECT_EQ(runPresetWrite(context, grid).resultCode, 4);
        const auto& frames = rig.module->receivedFrames();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0], ":");
        EXPECT_EQ(frames[1], "WRITE");
        std::string expected = presetFrame(grid);
        expected.pop_back();
        EXPECT_EQ(frames[2], expected);
    }
}

// Every refusal leaves the EEPROM byte for byte unchanged. Version and CRC faults give 30 and 21,
// and a grid of another generation or hardware 4.1 gives 30.
TEST(PresetWrite, ModuleErrorsAndWrongGeneration) {
    struct Case {
        const char* name;
        const char* hw;
        Generation page;
        bool versionError;
        bool crcError;
        std::uint8_t code;
    };
    for (const Case& c : {Case{"version_token", "4.0", Generation::V40, true, false, 30},
                          Case{"crc_token", "5.0", Generation::V50, false, true, 21},
                          Case{"crc_token_v30", "3.0", Generation::V30, false, true, 21},
                          Case{"other_generation", "4.0", Generation::V30, false, false, 30},
                          Case{"unknown_hardware", "4.1", Generation::V40, false, false, 30}}) {
        SCOPED_TRACE(c.name);
        // Firmware follows the hardware's first digit: 5.1 for 3.x, 1.0 for 5.x, otherwise 2.5.
        VirtualRig rig(c.hw, c.hw[0] == '3' ? "5.1" : c.hw[0] == '5' ? "1.0" : "2.5");
        rig.module->faults().versionError = c.versionError;
        rig.module->faults().crcError = c.crcError;
        const auto before = rig.module->eeprom();
        OperationContext context = rig.context();
        EXPECT_EQ(runPresetWrite(context, withEffect(c.page, 2)).resultCode, c.code);
        EXPECT_EQ(rig.module->eeprom(), before);
    }
}

// judgeWriteReply looks for tokens inside the reply. V30 accepts OKW after a leading character,
// while V40 and V50 need OKWRT. An error token outranks OKWRT, a version error outranks a CRC
// error, and an empty or unmatched reply gives 23.
TEST(PresetWrite, TokensPerGenerationAndTheirOrder) {
    struct Case {
        Generation generation;
        const char* reply;
        std::uint8_t code;
    };
    for (const Case& c : {Case{Generation::V30, "xOKW\r", 4}, Case{Generation::V40, "OKW\r", 23},
                          Case{Generation::V50, "OKW\r", 23}, Case{Generation::V50, "#OKWRT\r", 4},
                          Case{Generation::V40, "OKWRT ERCRC", 21}, Case{Generation::V40, "ERCRC ERVER", 30},
                          Case{Generation::V30, "ERC", 21}, Case{Generation::V30, "ERV", 30},
                          Case{Generation::V40, "", 23}}) {
        EXPECT_EQ(judgeWriteReply(presetLayout(c.generation).tokens, c.reply, presetsWrittenCode), c.code)
            << c.reply;
    }
}

// On V40 the reply to WRITE decides the outcome: only OK lets the frame follow, giving two sends
// and then 4 on OKWRT. ERVER, ERCRC, no reply and an unknown reply stop after WRITE with 30, 21,
// 22 and 23.
TEST(PresetWrite, V40FirstReplyDecidesWhetherTheFrameGoes) {
    struct Case {
        const char* first;
        std::uint8_t code;
        std::size_t sent;
    };
    for (const Case& c : {Case{"ERVER\r", 30, 1}, Case{"", 22, 1}, Case{"??\r", 23, 1},
                          Case{"ERCRC\r", 21, 1}, Case{"OK\r", 4, 2}}) {
        VirtualClock clock;
        RecordingPrompter prompter;
        test::ReplyPort port({c.first, "OKWRT\r"});
        FrameExchange link(port, clock, prompter);
        EXPECT_EQ(writePresets(link, withEffect(Generation::V40, 2)), c.code) << c.first;
        EXPECT_EQ(port.sent.size(), c.sent) << c.first;
        EXPECT_EQ(port.sent.front(), "WRITE\r");
    }
}

// V30 and V50 send the frame after WRITE even though the first scripted reply is empty, then judge
// the reply to the frame.
TEST(PresetWrite, V30AndV50WaitAndSendWithoutReadingAReady) {
    for (Generation g : {Generation::V30, Generation::V50}) {
        VirtualClock clock;
        RecordingPrompter prompter;
        test::ReplyPort port({"", g == Generation::V30 ? "OKW\r" : "#OKWRT\r"});
        FrameExchange link(port, clock, prompter);
        EXPECT_EQ(writePresets(link, withEffect(g, 0)), 4);
        ASSERT_EQ(port.sent.size(), 2u);
    }
    // No answer to the frame: the module may hold the presets.
    VirtualClock clock;
    RecordingPrompter prompter;
    test::ReplyPort port({"", ""});
    FrameExchange link(port, clock, prompter);
    // Silence after the frame gives 23 and sets the link's unconfirmedWrite flag.
    EXPECT_EQ(writePresets(link, withEffect(Generation::V50, 0)), 23);
    EXPECT_TRUE(link.unconfirmedWrite());
}

// ---- read ----

std::vector<std::uint8_t> imageWith(std::initializer_list<std::pair<int, std::uint8_t>> bytes,
                                    int size = 128) {
    // The zeroed image has size + 1 bytes so addresses 0 to size can be indexed; the given bytes
    // are then set.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size) + 1, 0);
    for (auto [address, value] : bytes)
        image[static_cast<std::size_t>(address)] = value;
    return image;
}

// Column bytes start at address 48, with bit n standing for output n + 1. On V40, 0x80 at 49 is
// output 8 of column 2, which is cell 16, and 0x81 at 67 gives cells 153 and 160. Address 68 times
// 5 is the step, so 20 gives 100 ms.
TEST(PresetsFromImage, BitOrderPerGeneration) {
    const auto v40 =
        presetsFromImage(Generation::V40, imageWith({{48, 0x01}, {49, 0x80}, {67, 0x81}, {68, 20}}));
    ASSERT_TRUE(v40);
    for (int k = 1; k <= 160; ++k)
        EXPECT_EQ(v40->cell(k), k == 1 || k == 16 || k == 153 || k == 160) << k;
    EXPECT_EQ(v40->timeAxe(), 100);

    // Bits above the outputs are not read.
    const auto v30 = presetsFromImage(Generation::V30, imageWith({{48, 0xF2}, {67, 0x08}, {68, 15}}));
    ASSERT_TRUE(v30);
    for (int k = 1; k <= 80; ++k)
        EXPECT_EQ(v30->cell(k), k == 2 || k == 80) << k;
    EXPECT_EQ(v30->timeAxe(), 75);

    // V50 keeps two bits: 0xFD yields cell 1, 0x02 at 67 yields cell 40 (output 2 of column 20),
    // and 10 gives 50 ms.
    const auto v50 = presetsFromImage(Generation::V50, imageWith({{48, 0xFD}, {67, 0x02}, {68, 10}}));
    ASSERT_TRUE(v50);
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(v50->cell(k), k == 1 || k == 40) << k;
    EXPECT_EQ(v50->timeAxe(), 50);
}

TEST(PresetsFromImage, BrightnessAndOutOfRangeBytes) {
    // Bytes 69 to 72 hold on/off, PWM and the limits in tens, so 2 and 10 become 20 and 100.
    const auto read =
        presetsFromImage(Generation::V40, imageWith({{68, 20}, {69, 9}, {70, 3}, {71, 2}, {72, 10}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->onOff(), 9);
    EXPECT_EQ(read->pwm(), 3);
    EXPECT_EQ(read->pwmMin(), 20);
    EXPECT_EQ(read->pwmMax(), 100);

    // An erased EEPROM: lists without a selection, the time step and the limits at the ends of their ranges.
    std::vector<std::uint8_t> erased(129, 0xFF);
    // 0xFF bytes pass through the same clamping. 255 × 5 is held at 500, 255 × 10 at 100 for the
    // maximum, and the minimum at 100 − 10 = 90.
    const auto blank = presetsFromImage(Generation::V40, erased);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->timeAxe(), 500);
    EXPECT_FALSE(blank->onOffSelected());
    EXPECT_FALSE(blank->pwmSelected());
    EXPECT_EQ(blank->pwmMax(), 100);
    EXPECT_EQ(blank->pwmMin(), 90);
    // A zero time byte reads as V50's lowest step of 50 ms.
    const auto zero = presetsFromImage(Generation::V50, imageWith({}));
    EXPECT_EQ(zero->timeAxe(), 50);
}

TEST(PresetsFromImage, TooShortAnImageHoldsNoPresets) {
    // The image must reach the last address a generation reads: V40 needs index 72 (73 bytes) and
    // V30 needs index 69 (70 bytes).
    EXPECT_FALSE(presetsFromImage(Generation::V40, imageWith({}, 71)));
    EXPECT_TRUE(presetsFromImage(Generation::V40, imageWith({}, 72)));
    EXPECT_FALSE(presetsFromImage(Generation::V30, imageWith({}, 68)));
    EXPECT_TRUE(presetsFromImage(Generation::V30, imageWith({}, 69)));
}

// Reads fail without a grid on a wrong checksum or a 60-byte read (21), on hardware of another
// generation (30) and on V30 firmware 4.9 (31). V30 firmware 5.0 succeeds with 3.
TEST(PresetRead, FailuresLeaveNoGrid) {
    struct Case {
        const char* name;
        const char* hw;
        const char* fw;
        Generation page;
        int readCount;
        bool wrongSum;
        std::uint8_t code;
    };
    for (const Case& c : {Case{"checksum", "4.0", "2.5", Generation::V40, 128, true, 21},
                          Case{"short_image", "4.0", "2.5", Generation::V40, 60, false, 21},
                          Case{"other_generation", "5.0", "1.0", Generation::V40, 128, false, 30},
                          Case{"old_v30_firmware", "3.0", "4.9", Generation::V30, 128, false, 31},
                          Case{"v30", "3.0", "5.0", Generation::V30, 128, false, 3}}) {
        SCOPED_TRACE(c.name);
        VirtualRig rig(c.hw, c.fw);
        rig.module->setReadCount(c.readCount);
        rig.module->faults().wrongReadChecksum = c.wrongSum;
        OperationContext context = rig.context();
        const PresetReadResult read = runPresetRead(context, c.page);
        EXPECT_EQ(read.operation.resultCode, c.code);
        // A grid comes back exactly when the code is 3.
        EXPECT_EQ(read.grid.has_value(), c.code == 3);
    }
}

} // namespace
} // namespace kolvex
