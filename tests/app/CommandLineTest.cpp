#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace kolvex {
namespace {

struct ModeCase {
    const char* name;
    QStringList parameters;
    CommandLineModes expected;
};

void PrintTo(const ModeCase& modeCase, std::ostream* os) {
    *os << modeCase.name;
}

class ModeWords : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeWords, RevealWhatTheWordsSay) {
    EXPECT_EQ(modesFromParameters(GetParam().parameters), GetParam().expected);
}

// service, firmware, defaults
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ModeWords,
    testing::Values(ModeCase{"none", {}, {false, false, false}},
                    ModeCase{"unrelated", {"hello", "-x"}, {false, false, false}},
                    ModeCase{"serviceLowerCase", {"koptar"}, {true, false, false}},
                    ModeCase{"otherServiceWordEmbedded", {"xxMeldorXyy"}, {true, false, false}},
                    ModeCase{"firmwareEmbedded", {"/eggxs"}, {false, true, false}},
                    ModeCase{"productionRevealsAll", {"TubLek"}, {true, true, true}},
                    ModeCase{"onePartHoldsTwoWords", {"koptar+gx"}, {true, true, false}},
                    ModeCase{"wordsFromSeveralPartsAddUp", {"koptar", "x", "gx"}, {true, true, false}},
                    ModeCase{"splitWordDoesNotCount", {"kop", "tar"}, {false, false, false}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(StartOptions, OwnOptionsAreTakenOutBeforeTheModeWords) {
    const StartOptions options =
        parseStartOptions({"--demo=3.0/5.1", "--screenshots", "/tmp/gx-tublek", "koptar"});
    ASSERT_TRUE(options.error.isEmpty());
    ASSERT_TRUE(options.demo.has_value());
    EXPECT_EQ(*options.demo, "3.0/5.1");
    EXPECT_EQ(options.screenshotsDir, "/tmp/gx-tublek");
    EXPECT_EQ(options.parameters, QStringList{"koptar"});
    EXPECT_EQ(modesFromParameters(options.parameters), (CommandLineModes{true, false, false}));
}

TEST(StartOptions, PlainDemoUsesTheDefaultModule) {
    const StartOptions options = parseStartOptions({"--demo", "gx"});
    ASSERT_TRUE(options.demo.has_value());
    EXPECT_TRUE(options.demo->empty());
    EXPECT_EQ(options.parameters, QStringList{"gx"});
}

TEST(StartOptions, DemoVersionsMayFollowAsTheirOwnParameter) {
    const StartOptions options = parseStartOptions({"--demo", "5.0/1.2", "tublek"});
    ASSERT_TRUE(options.demo.has_value());
    EXPECT_EQ(*options.demo, "5.0/1.2");
    EXPECT_EQ(options.parameters, QStringList{"tublek"});
}

TEST(StartOptions, WithoutDemoTheSystemDriverIsUsed) {
    const StartOptions options = parseStartOptions({"tublek"});
    EXPECT_FALSE(options.demo.has_value());
    EXPECT_EQ(options.parameters, QStringList{"tublek"});
}

TEST(StartOptions, ScreenshotsWithoutFolderIsAnError) {
    EXPECT_FALSE(parseStartOptions({"--screenshots"}).error.isEmpty());
    EXPECT_FALSE(parseStartOptions({"--screenshots="}).error.isEmpty());
}

} // namespace
} // namespace kolvex
