/*
 * Checks that the configuration frame built from a set of values matches hex strings worked out by
 * hand, byte for byte, for each generation and for firmware versions on both sides of the v3.0
 * frame change. Each case starts from initialConfiguration, changes values through the defaults
 * button or values.set, and compares configurationFrame's output. pairAt picks out the two hex
 * digits of one image address, so single-byte rules can be tested: stick limits, lists with no
 * selection, the voltage and reserved bytes. The remaining tests cover missingSelection's order of
 * checking and the layout tables themselves: unique keys, names and addresses, and full byte
 * coverage.
 */
#include "image/ConfigValues.h"
#include "image/ConfigurationOperations.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace kolvex {
namespace {

// Byte pair of image address `address` inside a full-layout frame ("GG" "01" "NN" then the data).
std::string pairAt(const std::string& frame, int address) {
    // The header is three pairs, which is six characters, so address 1 starts at character 6. In
    // v40_initial below, address 8 is characters 20–21, "2D", and address 26 starts at character
    // 56.
    return frame.substr(6 + 2 * (address - 1), 2);
}

// fwVersion matters beyond v4.0. v3.0 gives a frame of 12 data bytes (third header pair "0C") at
// firmware 5.0 and 5.2, but only 9 ("09") at 4.9.
struct WorkedFrame {
    const char* name;
    Generation generation;
    bool defaultsButton;
    const char* fwVersion;
    std::string expected;
};

class WorkedFrames : public testing::TestWithParam<WorkedFrame> {};

TEST_P(WorkedFrames, MatchByteForByte) {
    // defaultsButton applies the button on top of the initial values before the frame is built.
    const WorkedFrame& c = GetParam();
    ConfigValues values = initialConfiguration(c.generation);
    if (c.defaultsButton) applyDefaultsButton(values);
    EXPECT_EQ(configurationFrame(values, c.fwVersion), c.expected);
}

// In each expected string, the third pair equals the number of data pairs before the final one.
// For example, v40 has 1D = 29 pairs, then "6E". The defaults case differs from the initial one
// only at addresses 28 and 29 (04 becomes 07) and in that final pair.
INSTANTIATE_TEST_SUITE_P(
    AllGenerations, WorkedFrames,
    testing::Values(
        WorkedFrame{"v40_initial", Generation::V40, false, "2.5",
                    "04011D000101010101002D000101000200020001000F0F0F00000100040404046E\r"},
        WorkedFrame{"v40_defaults", Generation::V40, true, "2.5",
                    "04011D000101010101002D000101000200020001000F0F0F0000010004040707D9\r"},
        WorkedFrame{"v30_initial", Generation::V30, false, "5.0", "03010C00010101010001000100040440\r"},
        WorkedFrame{"v30_initial_newer", Generation::V30, false, "5.2", "03010C00010101010001000100040440\r"},
        WorkedFrame{"v30_old_firmware", Generation::V30, false, "4.9", "0301090001010001010100014C\r"},
        WorkedFrame{"v50_initial", Generation::V50, false, "1.2", "05010A000101000000010004041E\r"}),
    [](const testing::TestParamInfo<WorkedFrame>& info) { return std::string(info.param.name); });

// Frames of configurations far from the defaults, worked out apart from this code: every control off its
// initial value, no two lists of the short v3.0 frame alike in both rows, so a swapped pair shows.
struct IndependentFrame {
    // The values are applied in order over the generation's initial configuration, so any control
    // not listed keeps its initial value.
    const char* name;
    Generation generation;
    const char* fwVersion;
    std::vector<std::pair<const char*, int>> values;
    std::string expected;
};

class IndependentFrames : public testing::TestWithParam<IndependentFrame> {};

TEST_P(IndependentFrames, MatchByteForByte) {
    const IndependentFrame& c = GetParam();
    ConfigValues values = initialConfiguration(c.generation);
    for (const auto& [key, value] : c.values) {
        // The ASSERT stops a case with a misspelt key before any frame is compared.
        ASSERT_NE(findField(c.generation, key), nullptr) << key;
        values.set(key, value);
    }
    EXPECT_EQ(configurationFrame(values, c.fwVersion), c.expected);
}

// Both sets are sent with new and with old firmware, so the same values are checked in the 12-byte
// and the 9-byte v3.0 frame.
const std::vector<std::pair<const char*, int>> v30a{
    {"Program", 5},   {"Initialization", 3}, {"FailSafe", 2},     {"Reverse", 1},
    {"InitFlash", 0}, {"Neutral", 0},        {"CornerSpeed", 2},  {"DelayWinkers", 1},
    {"ConfTrans", 0}, {"CalStick", 1},       {"StickLeft", 1000}, {"StickRight", 1900}};
const std::vector<std::pair<const char*, int>> v30b{
    {"Program", 4},   {"Initialization", 2}, {"FailSafe", 0},     {"Reverse", 0},
    {"InitFlash", 1}, {"Neutral", 2},        {"CornerSpeed", 1},  {"DelayWinkers", 3},
    {"ConfTrans", 0}, {"CalStick", 0},       {"StickLeft", 1376}, {"StickRight", 2112}};

INSTANTIATE_TEST_SUITE_P(
    Configurations, IndependentFrames,
    testing::Values(
        IndependentFrame{
            "v40_sound_siren_input2_reversed",
            Generation::V40,
            "2.5",
            {{"Program", 2},        {"Initialization", 4},  {"InitFlash", 0},      {"FailSafe", 2},
             {"ConfTrans", 0},      {"IndicationLED", 0},   {"VoltageGuard", 1},   {"Voltage", 38},
             {"WinkersOnOff", 1},   {"CornerSpeed", 2},     {"WarningWinkers", 3}, {"DelayWinkers", 2},
             {"SoundSpeed", 4},     {"EngineType", 3},      {"NumCylinders", 0},   {"TimeEngineStall", 1},
             {"EngineShutDown", 2}, {"StopAccelerator", 1}, {"Reverse2", 1},       {"Reverse1", 0},
             {"Neutral", 0},        {"CalStick", 1},        {"StickLeft2", 896},   {"StickRight2", 1700},
             {"StickLeft1", 1300},  {"StickRight1", 2050}},
            "04011D0204000200000126010203020403000102010F0F0F010000010F02020DBA\r"},
        IndependentFrame{
            "v40_lights_input1_reversed",
            Generation::V40,
            "2.5",
            {{"Program", 1},        {"Initialization", 0},  {"InitFlash", 1},      {"FailSafe", 0},
             {"ConfTrans", 1},      {"IndicationLED", 1},   {"VoltageGuard", 0},   {"Voltage", 55},
             {"WinkersOnOff", 0},   {"CornerSpeed", 0},     {"WarningWinkers", 0}, {"DelayWinkers", 3},
             {"SoundSpeed", 0},     {"EngineType", 1},      {"NumCylinders", 1},   {"TimeEngineStall", 2},
             {"EngineShutDown", 0}, {"StopAccelerator", 0}, {"Reverse2", 0},       {"Reverse1", 1},
             {"Neutral", 2},        {"CalStick", 0},        {"StickLeft2", 1344},  {"StickRight2", 2111},
             {"StickLeft1", 897},   {"StickRight1", 1663}},
            "04011D0100010001010037000000030001010200000F0F0F00010200010E0E00A1\r"},
        IndependentFrame{"v30_a", Generation::V30, "5.1", v30a, "03010C050302000201000100010B0850\r"},
        IndependentFrame{"v30_a_old_firmware", Generation::V30, "4.9", v30a, "03010905030201000002010080\r"},
        IndependentFrame{"v30_b", Generation::V30, "5.0", v30b, "03010C04020001010300000200000FB2\r"},
        IndependentFrame{"v30_b_old_firmware", Generation::V30, "3.7", v30b, "03010904020000010201030095\r"},
        IndependentFrame{"v50_a",
                         Generation::V50,
                         "1.2",
                         {{"Initialization", 0},
                          {"FailSafe", 2},
                          {"Reverse", 1},
                          {"Neutral", 0},
                          {"CalStick", 1},
                          {"StickLeft", 1376},
                          {"StickRight", 2112}},
                         "05010A0000020000010001000F8D\r"},
        IndependentFrame{"v50_b",
                         Generation::V50,
                         "1.2",
                         {{"Initialization", 3},
                          {"FailSafe", 0},
                          {"Reverse", 0},
                          {"Neutral", 2},
                          {"CalStick", 0},
                          {"StickLeft", 1000},
                          {"StickRight", 1700}},
                         "05010A00030000000002000B0241\r"}),
    [](const testing::TestParamInfo<IndependentFrame>& info) { return std::string(info.param.name); });

// The button sets input 1's limits to 1136 and 1872, which address 28 and 29 encode as 07 in the
// v40_defaults frame. It leaves input 2's hand-set limits as they were.
TEST(ConfigurationFrame, DefaultsButtonLeavesInputTwoLimitsAlone) {
    ConfigValues values = initialConfiguration(Generation::V40);
    values.set("StickLeft2", 1000);
    values.set("StickRight2", 2000);
    applyDefaultsButton(values);
    EXPECT_EQ(values.value("StickLeft1"), 1136);
    EXPECT_EQ(values.value("StickRight1"), 1872);
    EXPECT_EQ(values.value("StickLeft2"), 1000);
    EXPECT_EQ(values.value("StickRight2"), 2000);
}

struct LimitCase {
    const char* key;
    int address;
    int position;
    const char* pair;
};

class LimitEncoding : public testing::TestWithParam<LimitCase> {};

// The expected pairs fit trunc((1376 − position) / 32) for a left limit and trunc((position −
// 1632) / 32) for a right one, clamped to 0..15. For example, 1136 gives 240 / 32 = 7.5, so 07.
// 1345 gives 31 / 32, so 00, while 1344 gives exactly 01. 2111 gives 479 / 32, so 0E.
TEST_P(LimitEncoding, TruncatesTowardsTheCentre) {
    const LimitCase& c = GetParam();
    ConfigValues values = initialConfiguration(Generation::V40);
    values.set(c.key, c.position);
    EXPECT_EQ(pairAt(configurationFrame(values, "2.5"), c.address), c.pair) << c.key << " at " << c.position;
}

INSTANTIATE_TEST_SUITE_P(
    StickLimits, LimitEncoding,
    testing::Values(LimitCase{"StickLeft2", 26, 896, "0F"}, LimitCase{"StickLeft2", 26, 1376, "00"},
                    LimitCase{"StickRight2", 27, 2112, "0F"}, LimitCase{"StickRight2", 27, 1632, "00"},
                    LimitCase{"StickLeft1", 28, 1136, "07"}, LimitCase{"StickRight1", 29, 1872, "07"},
                    LimitCase{"StickLeft1", 28, 1345, "00"}, LimitCase{"StickLeft1", 28, 1344, "01"},
                    LimitCase{"StickRight1", 29, 1663, "00"}, LimitCase{"StickRight1", 29, 2111, "0E"},
                    // A position the bar cannot hold is sent as the bar would show it.
                    LimitCase{"StickLeft1", 28, 100, "0F"}, LimitCase{"StickRight1", 29, 9000, "0F"},
                    LimitCase{"StickLeft1", 28, 1500, "00"}));

// EngineType has no selection and NumCylinders holds an out-of-range index. Neither is a required
// list, so missingSelection still passes, and both bytes go out as FF at addresses 14 and 15.
TEST(ConfigurationFrame, ListWithoutSelectionIsSentAsFF) {
    ConfigValues values = initialConfiguration(Generation::V40);
    values.set("EngineType", noSelection); // not among the lists the write checks
    values.set("NumCylinders", 3);         // an index the list does not have
    ASSERT_EQ(missingSelection(values), nullptr);
    const std::string frame = configurationFrame(values, "2.5");
    EXPECT_EQ(pairAt(frame, 14), "FF");
    EXPECT_EQ(pairAt(frame, 15), "FF");
}

TEST(ConfigurationFrame, VoltageUpDownIsSentAsItsPosition) {
    ConfigValues values = initialConfiguration(Generation::V40);
    // The position is clamped to 30..55 before it is sent: 10 is sent as 1E (30) and 99 as 37
    // (55). In-range values go out as themselves, so 55 becomes 37.
    for (const auto& [position, pair] : {std::pair{30, "1E"}, {55, "37"}, {10, "1E"}, {99, "37"}}) {
        values.set("Voltage", position);
        EXPECT_EQ(pairAt(configurationFrame(values, "2.5"), 8), pair) << position;
    }
}

// With v4.0's values emptied, and with every v5.0 value forced to 1, the constant bytes keep their
// fixed contents. That shows they come from the layout and not from the values.
TEST(ConfigurationFrame, ReservedBytesDoNotDependOnTheValues) {
    ConfigValues v40 = initialConfiguration(Generation::V40);
    v40.values.clear();
    const std::string frame40 = configurationFrame(v40, "2.5");
    for (int address : {19, 20, 21})
        EXPECT_EQ(pairAt(frame40, address), "0F");

    ConfigValues v50 = initialConfiguration(Generation::V50);
    for (auto& [key, value] : v50.values)
        value = 1;
    const std::string frame50 = configurationFrame(v50, "1.2");
    for (int address : {1, 4, 5})
        EXPECT_EQ(pairAt(frame50, address), "00");
}

// Each required list in turn is the first one reported, in the write's order of checking.
TEST(MissingSelection, ReportsTheFirstListInCheckOrder) {
    // The expected order per generation, given as object names and mapped to keys through
    // findFieldByObjectName.
    const std::map<Generation, std::vector<std::string>> order{
        {Generation::V30,
         {"cbProg30", "cbInicializace30", "cbInicBlik30", "cbNeutral30", "cbFailSafe30", "cbReverse30"}},
        {Generation::V40,
         {"cbProg40", "cbInicializace40", "cbInicBlik40", "cbNeutral40", "cbFailSafe40", "cbReverse40_0",
          "cbReverse40_1", "cbSoundSpeed40"}},
        {Generation::V50, {"cbInicializace50", "cbNeutral50", "cbFailSafe50", "cbReverse50"}},
    };
    for (const auto& [generation, names] : order) {
        ConfigValues values = initialConfiguration(generation);
        EXPECT_EQ(missingSelection(values), nullptr);
        // All required lists are cleared first. Each pass must then report the next name in order,
        // and setting it to 0 uncovers the one after.
        for (const std::string& name : names)
            values.set(findFieldByObjectName(generation, name)->key, noSelection);
        for (const std::string& name : names) {
            const ConfigField* missing = missingSelection(values);
            ASSERT_NE(missing, nullptr);
            EXPECT_EQ(missing->objectName, name);
            values.set(missing->key, 0);
        }
        // Once every list has index 0, nothing is missing. hardwareVersion only labels a failure.
        EXPECT_EQ(missingSelection(values), nullptr) << hardwareVersion(generation);
    }
}

TEST(MissingSelection, AnIndexTheListDoesNotHaveCountsAsNoSelection) {
    ConfigValues values = initialConfiguration(Generation::V30);
    // Index 6 lies past the end of cbProg30's items (5 is used as a valid program above), so it
    // counts the same as no selection.
    values.set("Program", 6);
    ASSERT_NE(missingSelection(values), nullptr);
    EXPECT_EQ(missingSelection(values)->objectName, "cbProg30");
}

// The tables themselves: a slip here sends a byte to the wrong address.
TEST(ConfigurationLayout, FieldsAreConsistent) {
    // Constant bytes go into the address set first. A field placed on a constant's address then
    // fails the insert just as a duplicate field address would.
    for (Generation generation : allGenerations) {
        const ConfigLayout& layout = configLayout(generation);
        SCOPED_TRACE(std::string(hardwareVersion(generation)));
        EXPECT_EQ(layout.generation, generation);
        std::set<std::string_view> keys, names;
        std::set<int> addresses;
        for (const ConstantByte& constant : layout.constantBytes)
            EXPECT_TRUE(addresses.insert(constant.address).second);
        for (const ConfigField& field : layout.fields) {
            EXPECT_TRUE(keys.insert(field.key).second) << field.key;
            EXPECT_TRUE(names.insert(field.objectName).second) << field.objectName;
            // The object name must end with the generation's suffix or contain it followed by "_",
            // which lets indexed names pass.
            EXPECT_TRUE(field.objectName.ends_with(nameSuffix(generation)) ||
                        field.objectName.find(std::string(nameSuffix(generation)) + "_") !=
                            std::string_view::npos)
                << field.objectName;
            EXPECT_TRUE(addresses.insert(field.address).second) << field.key;
            EXPECT_GE(field.address, layout.firstAddress);
            EXPECT_LT(field.address, layout.firstAddress + layout.byteCount);
            if (field.kind == ControlKind::List) {
                // A list's maximum is its last item index, so its maximum + 1 is the item count.
                EXPECT_EQ(field.maximum + 1, static_cast<int>(field.items.size())) << field.key;
            }
            // The initial, settings-default and defaults-button values must already be normalised.
            // A field with no defaults-button value is checked with its initial value again.
            for (int value :
                 {field.initial, field.settingsDefault, field.defaultsButton.value_or(field.initial)})
                EXPECT_EQ(normalisedValue(field, value), value) << field.key;
        }
        // Every byte of the write is owned by a control or a constant.
        EXPECT_EQ(addresses.size(), layout.byteCount);
        // Each required selection must name an existing field of kind List, since missingSelection
        // reports these by object name.
        for (std::string_view name : layout.requiredSelections) {
            const ConfigField* field = findFieldByObjectName(generation, name);
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->kind, ControlKind::List);
        }
    }
}

} // namespace
} // namespace kolvex
