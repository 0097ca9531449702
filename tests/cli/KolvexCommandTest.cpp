#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/ConfigCommands.h"
#include "emulator/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kolvex;

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun runCli(std::vector<std::string> args) {
    VirtualClock clock;
    std::ostringstream out, err;
    const int status = runKolvex(args, out, err, &clock);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(KolvexIdentify, EndsInTheResultMessageAndItsStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string text;
    };
    const std::vector<Case> cases{
        {{"identify", "--demo", "4.0/2.3"}, 0, "Detekce RC Kolvex proběhla úspěšně."},
        {{"identify", "--demo", "4.0/2.6"}, 34, "ERROR#34 - je detekována vyšší"},
        {{"identify", "--demo", "3.0/4.9"}, 0, "Detekce RC Kolvex proběhla úspěšně."},
        {{"identify", "--demo=5.0/1.3"}, 34, "Kolvex_Suite v2.2.x.x"},
        {{"--demo", "identify"}, 0, "firmware: 2.5"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
    }
}

TEST(KolvexIdentify, TraceShowsTheFramesWithTheirTimes) {
    const CliRun run = runCli({"identify", "--demo", "4.0/2.3", "--trace"});
    EXPECT_NE(run.err.find("    101.0 ms > :\\r"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ms < :\\rHW4.0FW2.3\\r"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("> END\\r"), std::string::npos) << run.err;
}

TEST(KolvexFind, ReportsTheConverterOrWhyNoneIsUsable) {
    const CliRun demo = runCli({"find", "--demo", "--json"});
    EXPECT_EQ(demo.status, 0);
    EXPECT_NE(demo.out.find("\"serial\": \"KX000001\""), std::string::npos) << demo.out;
    EXPECT_NE(demo.out.find("\"driver\": \"2.08.12\""), std::string::npos) << demo.out;

    setenv("KOLVEX_D2XX_LIBRARY", "/nonexistent/libftd2xx.so", 1);
    const CliRun missing = runCli({"find", "--driver", "d2xx"});
    unsetenv("KOLVEX_D2XX_LIBRARY");
    EXPECT_EQ(missing.status, 69);
    EXPECT_NE(missing.err.find("se nepodařilo najít potřebnou knihovnu \"FTD2XX.DLL\""), std::string::npos);
}

TEST(KolvexUsage, ErrorsSayWhatIsWrongAndExit64) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases{
        {{}, "no command"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"config"}, "unknown command \"config\""},
        {{"find", "--bogus"}, "unknown option --bogus"},
        {{"find", "--driver", "usb"}, "unknown driver \"usb\""},
        {{"find", "--driver"}, "--driver needs"},
        {{"identify", "--demo=4.0"}, "--demo expects HW/FW"},
        {{"identify", "--demo", "--driver", "d2xx"}, "cannot go with --driver d2xx"},
        {{"identify", "--set", "Program=1"}, "--set is only for config write"},
        {{"config", "write", "--demo"}, "needs a settings file or --set"},
        {{"config", "write", "--demo", "--set", "Program"}, "--set expects Key=Value"},
        {{"config", "write", "--demo", "--set", "Colour=1"}, "unknown settings key Colour"},
        {{"config", "write", "--demo", "--set", "Program=x"}, "must be a whole number"},
        {{"config", "write", "--demo", "--set", "Program=4"}, "Program is outside its range 0..3"},
        {{"config", "write", "--demo", "3.0/5.1", "--set", "Voltage=40"}, "does not exist on RC Kolvex v3.0"},
        {{"config", "write", "--demo", "--set", "StickLeft1=800"}, "outside its range 896..1376"},
        {{"config", "write", "--demo", "/nonexistent.ini"}, "does not exist"},
        // The module is not known yet: a value no generation takes is refused before any converter is
        // looked for; a value some generation takes waits for the identification.
        {{"config", "write", "--driver", "serial", "--set", "Program=6"},
         "Program is outside its range 0..5 on v3.0, 0..3 on v4.0"},
        {{"config", "write", "--driver", "d2xx", "--set", "StickRight=1500"},
         "outside its range 1632..2112 on v3.0, 1632..2112 on v5.0"},
        {{"config", "write", "--set", "Reverse1=-1"}, "Reverse1 is outside its range 0..1 on v4.0"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(KolvexConfig, AWriteIsReadBackInASecondRunThroughTheStateFile) {
    for (const char* hw : {"3.0/5.1", "4.0/2.5", "5.0/1.2"}) {
        const auto state = std::filesystem::temp_directory_path() / "kolvex-cli-config-test.e40";
        std::filesystem::remove(state);
        const std::string version(hw);
        std::vector<std::string> write{"config",       "write",        "--demo", hw,
                                       "--demo-state", state.string(), "--set",  "Reverse=1"};
        if (version == "4.0/2.5") write.back() = "Reverse2=1";
        write.insert(write.end(), {"--set", version == "4.0/2.5" ? "StickRight1=2000" : "StickRight=2000"});
        const CliRun written = runCli(write);
        EXPECT_EQ(written.status, 0) << hw << written.err;
        EXPECT_NE(written.out.find("Konfigurace byla do RC Kolvex úspěšně zapsána !"), std::string::npos);

        const CliRun read = runCli({"config", "read", "--demo", hw, "--demo-state", state.string()});
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.out.rfind("[Configuration]\n", 0), 0u) << read.out;
        // 2000 µs is stored as the step nearer the centre: 1632 + 32 * 11
        EXPECT_NE(read.out.find(version == "4.0/2.5" ? "StickRight1=1984\n" : "StickRight=1984\n"),
                  std::string::npos)
            << hw << read.out;
        EXPECT_NE(read.out.find(version == "4.0/2.5" ? "Reverse2=1\n" : "Reverse=1\n"), std::string::npos)
            << hw;
        std::filesystem::remove(state);
    }
}

TEST(KolvexConfig, WritesFromASettingsFileAndShowsTheFrame) {
    const auto ini = std::filesystem::temp_directory_path() / "kolvex-cli-test.ini";
    std::ofstream(ini) << "[Configuration]\r\nProgram=2\r\nEngineType=3\r\n[Presets]\r\nTimeAxe=100\r\n";
    const CliRun run =
        runCli({"config", "write", ini.string(), "--demo", "--trace", "--set", "SoundSpeed=4"});
    EXPECT_EQ(run.status, 0) << run.err;
    // program 2, then addresses 13..18: sound speed 4, engine type 3, the rest the file defaults
    EXPECT_NE(run.err.find("> 04011D02010101010100"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("0403020001000F0F0F"), std::string::npos) << run.err;
    std::filesystem::remove(ini);
}

// The file is taken as it was checked: should it go away meanwhile, the defaults must not be written
// in its place.
TEST(KolvexConfig, WritesTheSettingsFileAsItWasChecked) {
    const auto ini = std::filesystem::temp_directory_path() / "kolvex-cli-checked.ini";
    std::ofstream(ini) << "[Configuration]\r\nProgram=2\r\n";
    const CliParse parse = parseCliOptions({"config", "write", ini.string(), "--demo", "--trace"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    ConfigWriteRequest request;
    std::string error;
    ASSERT_TRUE(prepareConfigWrite(parse.options, request, error)) << error;
    std::filesystem::remove(ini);

    VirtualClock clock;
    std::ostringstream out, err;
    CliSession session(parse.options, out, err, &clock);
    ASSERT_TRUE(session.ok()) << session.setupError();
    EXPECT_EQ(runConfigWrite(session, request), 0) << err.str();
    EXPECT_NE(err.str().find("> 04011D02"), std::string::npos) << err.str();
}

TEST(KolvexConfig, ModuleErrorsGiveTheirResultCode) {
    const CliRun oldV30 = runCli({"config", "read", "--demo", "3.0/4.9"});
    EXPECT_EQ(oldV30.status, 31);
    EXPECT_NE(oldV30.out.find("ERROR#31"), std::string::npos);
}
