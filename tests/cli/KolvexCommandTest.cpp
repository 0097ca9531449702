/*
 * Runs the kolvex command line end to end, mostly through runCli (whose expected texts are Czech)
 * and runCliEn (English), against the demo driver's virtual module, and checks exit statuses, what
 * reaches standard output versus standard error, JSON objects, --trace frames and the files left
 * behind. The tests cover identify, report, find, usage errors, config read and write round trips
 * through a --demo-state file, refusals that must come before the converter is opened, yes/no
 * questions, a pseudo-terminal behind the serial driver, and the --demo-fault names. A few tests
 * call the layers below directly, in the order the command line uses them: parseCliOptions,
 * prepareConfigWrite, then a CliSession for runConfigWrite or for its prompter. Environment
 * variables, the working folder and the language are process-wide, so each test that changes one
 * sets it back.
 */
#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/ConfigCommands.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualModule.h"
#include "language/Language.h"
#include "link/Protocol.h"
#include "support/CliLanguageRun.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/PtyModuleProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace kolvex;
using test::CliRun;
using test::runCli;
using test::runCliEn;
using test::slurp;
namespace fs = std::filesystem;

namespace {

// Substring test used by nearly every check on out and err below.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A folder of its own per test, for settings and state files.
struct Files {
    // Removed with everything in it when the Files object goes out of scope.
    QTemporaryDir dir;
    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    // Binary mode keeps \r\n as written; the temporary stream is flushed and closed at the end of
    // its statement, so the file is complete before its path is returned.
    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }
};

} // namespace

// Whatever the status, the message belongs on standard error only, and the identified hardware on
// standard output.
TEST(KolvexIdentify, ResultsOnStandardOutputAndTheMessageOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Both 34 cases are modules that were identified and then refused, yet standard output still
    // carries their hardware line; the last case puts --demo before the command word.
    const std::vector<Case> cases{
        {{"identify", "--demo", "4.0/2.3"}, 0, "Detekce RC Kolvex proběhla úspěšně."},
        {{"identify", "--demo", "4.0/2.6"}, 34, "ERROR#34 - je detekována vyšší"},
        {{"identify", "--demo", "3.0/4.9"}, 0, "Detekce RC Kolvex proběhla úspěšně."},
        {{"identify", "--demo=5.0/1.3"}, 34, "Kolvex_Suite v2.2.x.x"},
        {{"--demo", "identify"}, 0, "Detekce RC Kolvex proběhla úspěšně."},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        EXPECT_FALSE(contains(run.out, c.message)) << run.out;
        EXPECT_TRUE(contains(run.out, "hardware: ")) << run.out;
    }
}

// Hardware 6.0 is identified with result code 10 and status 0, but exactly one note must say what
// will refuse it.
TEST(KolvexIdentify, AModuleNoPageSupportsIsIdentifiedWithANoteOnWhatRefusesIt) {
    const CliRun run = runCliEn({"identify", "--demo", "6.0/1.0", "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.json()["resultCode"].toInt(), 10);
    const QJsonArray notes = run.json()["notes"].toArray();
    ASSERT_EQ(notes.size(), 1) << run.out;
    EXPECT_TRUE(notes[0].toString().contains("no page of this program supports RC Kolvex hardware \"6.0\""))
        << run.out;
    EXPECT_TRUE(notes[0].toString().contains("firmware upload refuse it (ERROR#30)")) << run.out;
    // A supported module gets an empty notes array, not a missing one.
    EXPECT_TRUE(runCli({"identify", "--demo", "4.0/2.5", "--json"}).json()["notes"].toArray().isEmpty());
}

TEST(KolvexIdentify, BoxesRaisedMidwayAreNeverLabelledNotes) {
    // The converter goes while the module is asked: its driver's error boxes are failures.
    const CliRun run = runCli({"identify", "--demo-fault", "unplug@150"});
    EXPECT_NE(run.status, 0);
    // The driver's error must come as a failure line and never be labelled as a note.
    EXPECT_TRUE(contains(run.err, "kolvex: Chyba: ")) << run.err;
    EXPECT_FALSE(contains(run.err, "poznámka: Chyba")) << run.err;
}

// Gone only at the closing "END", after the module confirmed: the success stands, and the failed call
// is a note saying so rather than an error line under it.
TEST(KolvexIdentify, AConverterGoneAfterTheConfirmedWriteIsANote) {
    const CliRun run =
        runCliEn({"config", "write", "--demo", "--set", "Program=1", "--demo-fault", "unplug@2000"});
    // The failed call after the confirmation must not turn the run into a failure.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.has("The configuration was written to the RC Kolvex successfully !")) << run.err;
    EXPECT_FALSE(run.has("Error: ")) << run.err;
    EXPECT_TRUE(
        run.has("kolvex: note: the converter stopped answering after the operation was done (the module "
                "had confirmed it): FT_Read - General IO error"))
        << run.err;
}

TEST(KolvexIdentify, TraceShowsTheFailedCallAsItsBoxDid) {
    // Pulled out while the reply is awaited: not only "> :\r", an empty reply and the close.
    const CliRun run = runCli({"identify", "--demo-fault", "unplug@150", "--trace"});
    EXPECT_NE(run.status, 0);
    // The failed call shows in the trace as a line with its time, a "!", and the driver's error
    // text.
    EXPECT_TRUE(contains(run.err, " ms ! FT_Read - General IO error...\n")) << run.err;
}

TEST(KolvexIdentify, TraceShowsTheFramesWithTheirTimes) {
    const CliRun run = runCli({"identify", "--demo", "4.0/2.3", "--trace"});
    // Times count from each operation's start, as in the window's log.
    EXPECT_TRUE(contains(run.err, "      0.0 ms = open KX_USBLNK v2.0\n    100.0 ms > :\\r\n")) << run.err;
    EXPECT_TRUE(contains(run.err, "ms < :\\rHW4.0FW2.3\\r")) << run.err;
    EXPECT_TRUE(contains(run.err, "    100.0 ms > END\\r")) << run.err;
    EXPECT_TRUE(contains(run.err, " ms = close\n")) << run.err;
}

// The report must carry the program, Qt, the system, the driver and the log of one identification,
// but no environment value, home folder, temporary path or user name.
TEST(KolvexReport, HoldsTheEnvironmentOneIdentificationAndNothingOfTheUsersMachine) {
    Files files;
    // A planted variable and a fake HOME: either value showing up in the report would mean the
    // environment was copied into it.
    setenv("KOLVEX_POISONED", "poisoned-variable-value", 1);
    // HOME is saved, or "" when unset, and put back after the run, because setenv changes it for
    // the whole test process.
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/poisoned-user-home", 1);
    const std::string out = files.path("support.txt");
    // Each of the listed parts must appear in the report, which is written in Czech.
    const CliRun run = runCli({"report", "--demo", "4.0/2.3", "--demo-fault", "answer-from=3", "--out", out});
    setenv("HOME", home.c_str(), 1);
    unsetenv("KOLVEX_POISONED");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "zpráva: " + out)) << run.out;
    const std::string text = slurp(out);
    for (const char* part :
         {"Zpráva pro podporu RC Kolvex\n", "Program: kolvex ", "Qt: ", "Systém: ",
          "Ovladač: demo, virtuální převodník a modul HW 4.0 FW 2.3, poruchy: answer-from=3",
          "sériové číslo: KX000001", "verze ovladače: 2.08.12",
          "Poslední identifikovaný modul: HW 4.0 FW 2.3", "Hledání převodníku", "Autodetekce",
          "výsledek 10: Detekce RC Kolvex proběhla úspěšně.", "ms < :\\rHW4.0FW2.3\\r",
          "Ukončení komunikace (END)", "> END\\r"})
        EXPECT_TRUE(contains(text, part)) << part << "\n" << text;
    // Three tries before the answer: all of them are in the log.
    std::size_t tries = 0;
    // Each match restarts the search one character on, so every "> :\r" send is counted once.
    for (auto at = text.find("> :\\r"); at != std::string::npos; at = text.find("> :\\r", at + 1))
        ++tries;
    EXPECT_EQ(tries, 3u) << text;
    EXPECT_FALSE(contains(text, "poisoned")) << text;
    // The report path appears on standard output, but the folder it lies in must not appear inside
    // the report.
    EXPECT_FALSE(contains(text, files.dir.path().toStdString())) << text;
    // Only a user name longer than three characters is checked, since a short one could occur in
    // the text by chance.
    if (const char* user = getenv("USER"); user && std::string(user).size() > 3) {
        EXPECT_FALSE(contains(text, user)) << text;
    }
}

// Without --out the report still gets written, under a default name in the working folder, even
// though identification failed with 20.
TEST(KolvexReport, SavedUnderItsDefaultNameAlsoWhenTheModuleFails) {
    Files files;
    const fs::path before = fs::current_path();
    // The default name is relative to the working folder, so the test moves there and back right
    // after the run.
    fs::current_path(files.dir.path().toStdString());
    const CliRun run = runCli({"report", "--demo", "--demo-fault", "silent", "--json"});
    fs::current_path(before);
    EXPECT_EQ(run.status, 20) << run.err;
    const std::string name = run.json()["report"].toString().toStdString();
    // The name must be "kolvex-report-", eight digits, a dash, six digits and ".txt".
    EXPECT_TRUE(std::regex_match(name, std::regex("kolvex-report-[0-9]{8}-[0-9]{6}\\.txt"))) << run.out;
    const std::string text = slurp(fs::path(files.dir.path().toStdString()) / name);
    EXPECT_TRUE(contains(text, "výsledek 20: ERROR#20")) << text;
    // With the module silent, the report records the failure and that no module was identified.
    EXPECT_TRUE(contains(text, "Poslední identifikovaný modul: žádný")) << text;
}

TEST(KolvexReport, AsksBeforeReplacingAndLeavesNothingHalfWritten) {
    Files files;
    const std::string kept = files.write("kept.txt", "mine");
    // An existing --out file, no --yes and no terminal: status 66 and the file untouched.
    const CliRun unanswered = runCli({"report", "--demo", "--trace", "--out", kept});
    EXPECT_EQ(unanswered.status, 66) << unanswered.err;
    EXPECT_EQ(slurp(kept), "mine");
    // Any " > " in the --trace output would be a sent frame, so the question comes before the
    // module is used.
    EXPECT_FALSE(contains(unanswered.err, " > ")) << "something was sent: " << unanswered.err;
    const CliRun replaced = runCli({"report", "--demo", "--yes", "--out", kept});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // With --yes the file is replaced by the report.
    EXPECT_TRUE(slurp(kept).starts_with("Zpráva pro podporu RC Kolvex"));

    // A trailing slash names a folder, which is a usage error.
    const CliRun folder = runCliEn({"report", "--demo", "--out", files.dir.path().toStdString() + "/"});
    EXPECT_EQ(folder.status, 64);
    EXPECT_TRUE(contains(folder.err, "is a folder")) << folder.err;
    // A missing parent folder gives 74, and the folder is not created.
    const CliRun missing = runCli({"report", "--demo", "--out", files.path("no/such/folder.txt")});
    EXPECT_EQ(missing.status, 74) << missing.err;
    EXPECT_FALSE(fs::exists(files.path("no")));
    // --out on a command that does not take it is refused as usage, even though the file exists.
    const CliRun wrongPlace = runCliEn({"identify", "--demo", "--out", kept});
    EXPECT_EQ(wrongPlace.status, 64);
    EXPECT_TRUE(contains(wrongPlace.err, "--out is only for presets read, eeprom read and report"))
        << wrongPlace.err;
}

TEST(KolvexFind, ReportsTheConverterOrWhyNoneIsUsable) {
    const CliRun demo = runCli({"find", "--demo", "--json"});
    EXPECT_EQ(demo.status, 0);
    // The demo converter reports the serial number and driver version checked here.
    EXPECT_EQ(demo.json()["serial"].toString(), "KX000001") << demo.out;
    EXPECT_EQ(demo.json()["driver"].toString(), "2.08.12") << demo.out;

    // The D2XX library is looked for at a path that cannot exist, so find fails with 69 both as
    // text and as JSON; the variable is removed again because the environment is process-wide.
    setenv("KOLVEX_D2XX_LIBRARY", "/nonexistent/libftd2xx.so", 1);
    const CliRun missing = runCli({"find", "--driver", "d2xx"});
    const CliRun missingJson = runCli({"find", "--driver", "d2xx", "--json"});
    unsetenv("KOLVEX_D2XX_LIBRARY");
    EXPECT_EQ(missing.status, 69);
    // The library this system looked for, not the Windows one.
    EXPECT_TRUE(contains(missing.err, "se nepodařilo najít potřebnou knihovnu \"/nonexistent/libftd2xx.so\""))
        << missing.err;
    EXPECT_EQ(missingJson.status, 69);
    EXPECT_EQ(missingJson.json()["status"].toInt(), 69) << missingJson.out;
    EXPECT_TRUE(missingJson.json()["message"].toString().contains("/nonexistent/libftd2xx.so"))
        << missingJson.out;
    // The JSON message names the path this system looked for, never the Windows DLL name.
    EXPECT_FALSE(missingJson.json()["message"].toString().contains("FTD2XX.DLL")) << missingJson.out;
}

TEST(KolvexUsage, ErrorsSayWhatIsWrongAndExit64) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string huge(40000, '4');
    // Numbers too big for any 64-bit integer are still reported as out of range, with the digits
    // as typed; 1e3 is no whole number; key names match without regard to case, so program repeats
    // Program.
    const std::vector<Case> cases{
        {{}, "no command"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"config"}, "kolvex config needs a subcommand: read, write or keys"},
        {{"eeprom"}, "kolvex eeprom needs a subcommand: read or write"},
        {{"firmware", "flash"}, "unknown command \"firmware flash\"; kolvex firmware takes info or upload"},
        {{"identify", "now"}, "unexpected argument \"now\" after kolvex identify"},
        {{"config", "write", "a.ini", "b.ini", "--demo"}, "unexpected argument \"b.ini\""},
        {{"eeprom", "write", "--demo"}, "eeprom write needs an EEPROM dump file"},
        {{"firmware", "upload"}, "firmware upload needs a firmware file"},
        {{"eeprom", "read", "--verify"}, "--verify is only for config write, presets write and eeprom write"},
        {{"config", "read", "--out", "x"}, "--out is only for presets read, eeprom read and report"},
        {{"identify", "--trace=1"}, "--trace takes no value"},
        {{"find", "--bogus"}, "unknown option --bogus"},
        {{"find", "--driver", "usb"}, "unknown driver \"usb\""},
        {{"find", "--driver"}, "--driver needs"},
        {{"identify", "--demo", "--driver", "d2xx"}, "cannot go with --driver d2xx"},
        {{"identify", "--port", "/dev/ttyUSB0", "--driver", "d2xx"}, "--port names a tty"},
        {{"identify", "--port", "/dev/ttyUSB0", "--demo"}, "--port names a tty"},
        {{"identify", "--port"}, "--port needs a device"},
        {{"identify", "--set", "Program=1"}, "--set is only for config write"},
        {{"config", "write", "--demo"}, "needs a settings file or --set"},
        {{"config", "write", "--demo", "--set", "Program"}, "--set expects Key=Value"},
        {{"config", "write", "--demo", "--set", "Colour=1"}, "unknown settings key Colour"},
        {{"config", "write", "--demo", "--set", "Program=x"}, "must be a whole number"},
        {{"config", "write", "--demo", "--set", "Program=4"}, "Program (--set) is outside its range 0..3"},
        {{"config", "write", "--demo", "--set", "Program=99999999999999999999999"},
         "the value 99999999999999999999999 of Program (--set) is outside its range"},
        {{"presets", "write", "--demo", "--set", "TimeAxe=99999999999999999999"},
         "the value 99999999999999999999 of TimeAxe is outside its range"},
        {{"presets", "write", "--demo", "--set", "ChB3=-99999999999999999999"},
         "the value -99999999999999999999 of ChB3 is outside its range"},
        {{"presets", "write", "--demo", "--set", "TimeAxe=1e3"},
         "the value of TimeAxe must be a whole number"},
        {{"config", "write", "--demo", "--set", "Program=1", "--set", "program=3"},
         "--set names the key Program twice"},
        {{"config", "write", "--demo", "3.0/5.1", "--set", "Voltage=40"}, "does not exist on RC Kolvex v3.0"},
        {{"config", "write", "--demo", "--set", "StickLeft1=800"}, "outside its range 896..1376"},
        {{"config", "write", "--demo", "/nonexistent.ini"}, "does not exist"},
        // The module is not known yet: a value no generation takes is refused before any converter is
        // looked for; a value some generation takes waits for the identification.
        {{"config", "write", "--driver", "serial", "--set", "Program=6"},
         "Program (--set) is outside its range 0..5 on v3.0, 0..3 on v4.0"},
        {{"config", "write", "--driver", "d2xx", "--set", "StickRight=1500"},
         "outside its range 1632..2112 on v3.0, 1632..2112 on v5.0"},
        {{"config", "write", "--set", "Reverse1=-1"}, "Reverse1 (--set) is outside its range 0..1 on v4.0"},
        {{"config", "keys", "--demo", "6.0/1.0"}, "no RC Kolvex v6.0 modules"},
    };
    // Each text must appear in standard error, and every one of these runs ends with 64.
    for (const auto& c : cases) {
        const CliRun run = runCliEn(c.args);
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(contains(run.err, c.says)) << run.err;
    }
}

TEST(KolvexUsage, MalformedDemoVersionsNameTheOptionInBothForms) {
    // A long value once overflowed the stack of a recursive pattern match.
    for (const std::string& value :
         std::vector<std::string>{"abc", "4.0/", "4.00/2.55", "4/2", std::string(40000, '4') + "/2.5"}) {
        // Each bad value in three spellings: a separate word, the = form, and --json ahead of the
        // command.
        for (const auto& args : {std::vector<std::string>{"identify", "--demo", value},
                                 std::vector<std::string>{"identify", "--demo=" + value},
                                 std::vector<std::string>{"--json", "--demo", value, "identify"}}) {
            const CliRun run = runCliEn(args);
            EXPECT_EQ(run.status, 64) << value.substr(0, 20);
            EXPECT_TRUE(contains(run.err, "--demo expects HW/FW")) << run.err.substr(0, 200);
            // Even for a 40000-character value the error stays under 400 bytes, so the value is
            // never echoed whole.
            EXPECT_LT(run.err.size(), 400u);
        }
    }
    // Where a settings file may follow, a name is taken as the file, not as the module.
    const CliRun file = runCliEn({"config", "write", "--demo", "/nonexistent.ini"});
    EXPECT_TRUE(contains(file.err, "the settings file /nonexistent.ini does not exist")) << file.err;
    // A value shaped as the versions is the module's there too, and a wrong one is --demo's error.
    for (const auto& args :
         {std::vector<std::string>{"config", "write", "--demo", "4.0/x.y", "--set", "Program=1"},
          std::vector<std::string>{"presets", "write", "--demo", "4.0/x.y", "l.r40"},
          std::vector<std::string>{"eeprom", "write", "--demo", "x.y/2.5", "a.e40"},
          std::vector<std::string>{"firmware", "upload", "--demo", "4.0/2.x", "f.bin"},
          std::vector<std::string>{"firmware", "info", "--demo", "4.0/2.x", "f.bin"}}) {
        const CliRun run = runCliEn(args);
        EXPECT_EQ(run.status, 64) << args[0];
        EXPECT_TRUE(contains(run.err, "--demo expects HW/FW")) << run.err;
    }
}

TEST(KolvexJson, EveryOutcomeIsOneObjectWithItsStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::optional<int> resultCode;
        std::string message;
    };
    // A module error gives a status equal to its result code; usage errors carry no resultCode key
    // at all.
    const std::vector<Case> cases{
        {{"identify", "--demo", "--json"}, 0, 10, "Detekce RC Kolvex proběhla úspěšně."},
        {{"config", "read", "--demo", "3.0/4.9", "--json"}, 31, 31, "ERROR#31"},
        {{"config", "write", "--demo", "--set", "Program=9", "--json"},
         64,
         std::nullopt,
         "je mimo jeho rozsah 0..3"},
        {{"bogus", "--json"}, 64, std::nullopt, "neznámý příkaz \"bogus\""},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
        const QJsonObject object = document.object();
        EXPECT_EQ(object["status"].toInt(), c.status);
        EXPECT_EQ(object.contains("resultCode"), c.resultCode.has_value()) << run.out;
        if (c.resultCode) {
            EXPECT_EQ(object["resultCode"].toInt(), *c.resultCode);
        }
        EXPECT_TRUE(object["message"].toString().contains(QString::fromStdString(c.message))) << run.out;
    }
    const CliRun read = runCli({"config", "read", "--demo", "5.0/1.2", "--json"});
    // toInt returns 0 for a string, so 1152 here shows that configuration values are JSON numbers.
    EXPECT_EQ(read.json()["Configuration"].toObject()["StickLeft"].toInt(), 1152) << read.out;
}

TEST(KolvexOutput, AResultThatCannotBeWrittenIsAFailure) {
    // A stream buffer without storage sends every character to overflow, and eof from there sets
    // badbit on the ostream, so every write to standard output fails.
    struct FullBuffer : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    VirtualClock clock;
    // The result cannot be written, so the run must end with 74 and say so on standard error.
    EXPECT_EQ(test::runKolvexAsMain(test::inEnglish({"config", "read", "--demo"}), out, err, &clock), 74);
    EXPECT_TRUE(contains(err.str(), "could not be written to standard output")) << err.str();
    // The second run is Czech; err still holds the first run's text, and both messages are checked
    // in it.
    EXPECT_EQ(test::runKolvexAsMain({"--version"}, out, err, &clock), 74);
    EXPECT_TRUE(contains(err.str(), "výsledek nešlo zapsat na standardní výstup")) << err.str();
}

TEST(KolvexOutput, HelpListsWhatTheReadmeLists) {
    const CliRun help = runCliEn({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* item : {"find",
                             "identify",
                             "config read",
                             "config write",
                             "config keys",
                             "presets read",
                             "presets write",
                             "presets show",
                             "eeprom read",
                             "eeprom write",
                             "firmware info",
                             "firmware upload",
                             "--demo",
                             "--demo-state",
                             "--demo-fault",
                             "--driver",
                             "--port",
                             "--set",
                             "--out",
                             "--effect",
                             "--verify",
                             "--yes",
                             "--trace",
                             "--json",
                             "--version",
                             "--help",
                             "--lang cs|en",
                             "--option=VALUE",
                             "KOLVEX_D2XX_LIBRARY",
                             "KOLVEX_SERIAL_PORT",
                             "KOLVEX_LANG",
                             "130"})
        EXPECT_TRUE(contains(help.out, item)) << item;
    // Each fault once, another name beside it, in the run's language.
    const std::string storm = "every block is NAKed";
    // find and rfind agree only if the fault's description appears exactly once.
    ASSERT_NE(help.out.find(storm), std::string::npos);
    EXPECT_EQ(help.out.find(storm), help.out.rfind(storm));
    EXPECT_TRUE(contains(help.out, "(also nak-storm)"));
    const CliRun czech = runCli({"--help"});
    const std::string stormCs = "každý blok dostane NAK";
    ASSERT_NE(czech.out.find(stormCs), std::string::npos);
    EXPECT_EQ(czech.out.find(stormCs), czech.out.rfind(stormCs));
    EXPECT_TRUE(contains(czech.out, "(také nak-storm)"));
    // The = forms work for every option that takes a value.
    EXPECT_EQ(runCli({"presets", "write", "--demo=5.0/1.2", "--effect=50 / 0", "--set=TimeAxe=250", "--yes"})
                  .status,
              0);
    // --driver=demo with a fault ends with that fault's status.
    EXPECT_EQ(runCli({"config", "read", "--driver=demo", "--demo-fault=badsum"}).status, 21);
}

TEST(KolvexOutput, VersionAndKeys) {
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(version.out.rfind("kolvex ", 0), 0u);

    const CliRun keys = runCliEn({"config", "keys"});
    EXPECT_EQ(keys.status, 0);
    for (const char* line :
         {"[v3.0]\n", "[v4.0]\n", "[v5.0]\n", "Voltage=30..55  tenths of a volt\n",
          "StickLeft1=896..1376  µs, kept in steps of 32 from 1376\n",
          "CalStick=0..1  0 Stick - default | 1 Stick - calibrated  (firmware 5.0 or newer)\n"})
        EXPECT_TRUE(contains(keys.out, line)) << line;
    // The items are words of the run's language.
    const CliRun czech = runCli({"config", "keys"});
    for (const char* line :
         {"Voltage=30..55  desetiny voltu\n",
          "CalStick=0..1  0 Knipl - výchozí | 1 Knipl - kalibrovaný  (firmware 5.0 nebo novější)\n"})
        EXPECT_TRUE(contains(czech.out, line)) << line;
    const CliRun v50 = runCli({"config", "keys", "--demo", "5.0/1.0", "--json"});
    // With a module version given, keys lists only its own generation.
    EXPECT_EQ(v50.json()["generations"].toArray().size(), 1);
}

// For each generation, a write through --demo-state is seen by a read in a separate run.
TEST(KolvexConfig, AWriteIsReadBackInASecondRunThroughTheStateFile) {
    for (const char* hw : {"3.0/5.1", "4.0/2.5", "5.0/1.2"}) {
        Files files;
        const std::string state = files.path("module.e40");
        const std::string version(hw);
        std::vector<std::string> write{"config",       "write", "--demo", hw,
                                       "--demo-state", state,   "--set",  "Reverse=1"};
        // The v4.0 module uses numbered keys: Reverse2 and StickRight1 in place of Reverse and
        // StickRight.
        if (version == "4.0/2.5") write.back() = "Reverse2=1";
        write.insert(write.end(), {"--set", version == "4.0/2.5" ? "StickRight1=2000" : "StickRight=2000"});
        const CliRun written = runCli(write);
        EXPECT_EQ(written.status, 0) << hw << written.err;
        EXPECT_TRUE(contains(written.err, "Konfigurace byla do RC Kolvex úspěšně zapsána !"));
        // 2000 µs is stored as the step nearer the centre: 1632 + 32 * 11
        EXPECT_TRUE(contains(written.err, "=2000 se uloží jako 1984")) << written.err;

        const CliRun read = runCli({"config", "read", "--demo", hw, "--demo-state", state});
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.out.rfind("[Configuration]\n", 0), 0u) << read.out;
        EXPECT_TRUE(contains(read.out, version == "4.0/2.5" ? "StickRight1=1984\n" : "StickRight=1984\n"))
            << hw;
        EXPECT_TRUE(contains(read.out, version == "4.0/2.5" ? "Reverse2=1\n" : "Reverse=1\n")) << hw;
        // What config read prints, config write takes back and changes nothing with.
        const std::string copy = files.write("copy.ini", read.out);
        const std::string before = slurp(state);
        EXPECT_EQ(runCli({"config", "write", copy, "--demo", hw, "--demo-state", state}).status, 0);
        EXPECT_EQ(slurp(state), before) << hw;
    }
}

TEST(KolvexConfig, SettingsFilesThatGiveNothingUsableAreRefusedBeforeAnythingIsOpened) {
    struct Case {
        std::string content;
        std::string says;
    };
    // Each file is wrong in a different way; the run must end with 64, name the file or --set,
    // send nothing, and create no state file.
    const std::vector<Case> cases{
        {"", "has no [Configuration] section (it is empty)"},
        {"[Konfigurace]\r\nProgram=2\r\n", "has no [Configuration] section (it has [Konfigurace])"},
        {"[Configuration]\r\n[Presets]\r\nTimeAxe=100\r\n", "section of the settings file"},
        {"[Configuration]\r\nProgram=abc\r\n", "the value of Program must be a whole number, not \"abc\""},
        {"[Configuration]\r\nProgram=\r\n", "the value of Program must be a whole number"},
        {"[Configuration]\r\nProgam=2\r\n", "the unknown key Progam"},
        {"[Configuration]\r\nProgram=2\r\nprogram=3\r\n", "gives Program twice"},
        {"[Configuration]\r\nProgram=7\r\n", "Program (the settings file"},
        {"[Configuration]\r\nProgram=2\r\nVoltage=40\r\n", "Voltage (the settings file"},
    };
    for (const auto& c : cases) {
        Files files;
        const std::string ini = files.write("settings.ini", c.content);
        const std::string state = files.path("module.e30");
        const CliRun run =
            runCliEn({"config", "write", ini, "--demo", "3.0/5.1", "--demo-state", state, "--trace"});
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(contains(run.err, c.says)) << run.err;
        EXPECT_TRUE(contains(run.err, ini) || contains(run.err, "--set")) << run.err;
        EXPECT_FALSE(contains(run.err, " > ")) << "something was sent: " << run.err;
        // No state file exists afterwards, so nothing was saved as the module's state.
        EXPECT_FALSE(fs::exists(state));
    }
}

// Program=3 is written first; a file that sets only Reverse must keep it, because keys a file
// lacks come from the module, and a [Presets] section beside it does not stop the write.
TEST(KolvexConfig, KeysAFileLacksAreTakenFromTheModule) {
    Files files;
    const std::string state = files.path("module.e30");
    ASSERT_EQ(
        runCli({"config", "write", "--demo", "3.0/5.1", "--demo-state", state, "--set", "Program=3"}).status,
        0);
    const std::string ini =
        files.write("reverse.ini", "[Configuration]\r\nReverse=1\r\n[Presets]\r\nTimeAxe=5\r\n");
    const CliRun written = runCli({"config", "write", ini, "--demo", "3.0/5.1", "--demo-state", state});
    EXPECT_EQ(written.status, 0) << written.err;
    const CliRun read = runCli({"config", "read", "--demo", "3.0/5.1", "--demo-state", state});
    EXPECT_TRUE(contains(read.out, "Program=3\n")) << read.out;
    EXPECT_TRUE(contains(read.out, "Reverse=1\n")) << read.out;
}

TEST(KolvexConfig, WritesFromASettingsFileAndShowsTheFrame) {
    Files files;
    const std::string ini = files.write(
        "v40.ini", "[Configuration]\r\nProgram=2\r\nEngineType=3\r\n[Presets]\r\nTimeAxe=100\r\n");
    // File and --set combine: Program and EngineType come from the file, SoundSpeed from the
    // option.
    const CliRun run = runCli({"config", "write", ini, "--demo", "--trace", "--set", "SoundSpeed=4"});
    EXPECT_EQ(run.status, 0) << run.err;
    // program 2, then addresses 13..18: sound speed 4, engine type 3, the rest as the module held it
    EXPECT_TRUE(contains(run.err, "> 04011D02010101010100")) << run.err;
    EXPECT_TRUE(contains(run.err, "0403020001000F0F0F")) << run.err;
}

// The file is taken as it was checked: should it go away meanwhile, nothing else is written in its place.
TEST(KolvexConfig, WritesTheSettingsFileAsItWasChecked) {
    Files files;
    const std::string ini = files.write("checked.ini", "[Configuration]\r\nProgram=2\r\n");
    // The steps the command line uses, run by hand: parse, prepare, and only then open the session
    // and write.
    const CliParse parse = parseCliOptions({"config", "write", ini, "--demo", "--trace"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    std::ostringstream out, err;
    CliReport report(out, err, false);
    ConfigWriteRequest request;
    ASSERT_TRUE(prepareConfigWrite(parse.options, request, report)) << err.str();
    // The file goes between the check and the write, so the write must use what prepareConfigWrite
    // kept in request rather than read the path again.
    fs::remove(ini);

    VirtualClock clock;
    CliSession session(parse.options, report, &clock);
    // setupError tells why the session could not start.
    ASSERT_TRUE(session.ok()) << session.setupError();
    EXPECT_EQ(runConfigWrite(session, request), 0) << err.str();
    // The frame still carries the checked contents after the file was removed.
    EXPECT_TRUE(contains(err.str(), "> 04011D02")) << err.str();
}

TEST(KolvexConfig, OldV30FirmwareWritesOnlyWhatItIsGivenInFull) {
    Files files;
    const std::string state = files.path("old.e30");
    // The module cannot be read: a partial write would fill in values nobody gave.
    const CliRun partial =
        runCliEn({"config", "write", "--demo", "3.0/4.9", "--demo-state", state, "--set", "Neutral=0"});
    EXPECT_EQ(partial.status, 64);
    // The missing list names each key that neither a file nor --set gave; Neutral was given.
    EXPECT_TRUE(contains(partial.err, "missing: Program, Initialization, InitFlash, FailSafe, CornerSpeed, "
                                      "DelayWinkers, ConfTrans, Reverse"))
        << partial.err;
    // Keys this firmware does not store are refused, not dropped.
    const CliRun calibration =
        runCliEn({"config", "write", "--demo", "3.0/4.9", "--demo-state", state, "--set", "CalStick=1"});
    EXPECT_EQ(calibration.status, 64);
    EXPECT_TRUE(contains(calibration.err, "does not store CalStick")) << calibration.err;
    // Neither refusal created the state file.
    EXPECT_FALSE(fs::exists(state));

    const std::string ini =
        files.write("all.ini", "[Configuration]\r\nProgram=3\r\nInitialization=2\r\nInitFlash=0\r\n"
                               "FailSafe=2\r\nCornerSpeed=0\r\nDelayWinkers=3\r\nConfTrans=0\r\n"
                               "Reverse=1\r\n");
    // File and --set together give all nine values, so the whole write goes through.
    const CliRun whole = runCli({"config", "write", ini, "--set", "Neutral=0", "--demo", "3.0/4.9",
                                 "--demo-state", state, "--trace"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    // nine bytes in the order 1, 2, 3, 8, 4, 9, 5, 6, 7
    EXPECT_TRUE(contains(whole.err, "> 03010903020201000000030")) << whole.err;
}

TEST(KolvexConfig, ModuleValuesWithoutAnItemPrintAFormThatIsRefusedByName) {
    Files files;
    VirtualModule module("4.0", "2.5");
    module.eeprom()[1] = 0x09;  // Program: no such item
    module.eeprom()[28] = 0x14; // StickLeft1: beyond the bar's range
    const std::string state = files.write("odd.e40", module.dumpText());
    const CliRun read = runCliEn({"config", "read", "--demo", "--demo-state", state});
    EXPECT_EQ(read.status, 0);
    // A byte with no item is printed as -1, so the output stays a complete settings form, and
    // standard error names the byte and its address.
    EXPECT_TRUE(contains(read.out, "Program=-1\n")) << read.out;
    EXPECT_TRUE(contains(read.err, "holds 0x09 at address 1 for Program")) << read.err;
    EXPECT_TRUE(contains(read.err, "holds 0x14 at address 28 for StickLeft1")) << read.err;

    const std::string copy = files.write("copy.ini", read.out);
    // Writing that form back is refused because of the -1.
    const CliRun back = runCliEn({"config", "write", copy, "--demo", "--demo-state", state});
    EXPECT_EQ(back.status, 64);
    EXPECT_TRUE(contains(back.err, "value -1 of Program")) << back.err;
    // Left out, the module's byte is no item either: refused by its key.
    const CliRun other =
        runCliEn({"config", "write", "--set", "Reverse1=1", "--demo", "--demo-state", state});
    EXPECT_EQ(other.status, 64);
    EXPECT_TRUE(contains(other.err, "(Program: the module holds no item")) << other.err;
}

TEST(KolvexConfig, ModuleErrorsGiveTheirResultCodeAndACompleteMessage) {
    const CliRun oldV30 = runCli({"config", "read", "--demo", "3.0/4.9"});
    EXPECT_EQ(oldV30.status, 31);
    EXPECT_TRUE(contains(oldV30.err, "ERROR#31"));
    // No page chooses a generation here: the message names the supported ones.
    const CliRun unknown = runCli({"config", "read", "--demo", "6.0/1.0"});
    EXPECT_EQ(unknown.status, 30);
    EXPECT_TRUE(contains(unknown.err, "Prosím, připojte HW verzi v3.0, v4.0 nebo v5.0\n")) << unknown.err;

    // An outcome built by hand: code 23 with an unconfirmed write must produce a message saying
    // the module may already have taken the data.
    ModuleOperationOutcome lost;
    lost.resultCode = 23;
    lost.writeUnconfirmed = true;
    EXPECT_TRUE(contains(cliResultMessage(lost), "ERROR#23"));
    EXPECT_TRUE(contains(cliResultMessage(lost), "data mohl už převzít"));
}

TEST(KolvexDemoState, FilesThatCannotHoldTheModuleAreRefused) {
    Files files;
    fs::create_directory(files.path("folder"));
    const std::string readOnly = files.write("readonly.e40", VirtualModule("4.0", "2.5").dumpText());
    // The state is readable only by its owner, so it may serve reads but not writes.
    fs::permissions(readOnly, fs::perms::owner_read);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // A folder, a device, a path whose folder does not exist, and a read-only file that a write
    // would have to change.
    const std::vector<Case> cases{
        {{"identify", "--demo-state", files.path("folder")}, "je složka"},
        {{"identify", "--demo-state", "/dev/zero"}, "není obyčejný soubor"},
        {{"identify", "--demo-state", files.path("none/module.e40")}, "jeho složka neexistuje"},
        {{"config", "write", "--set", "Program=1", "--demo-state", readOnly}, "jen pro čtení"},
    };
    for (const auto& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(contains(run.err, c.says)) << run.err;
    }
    // A read-only state still serves reads; nothing is left beside it.
    EXPECT_EQ(runCli({"config", "read", "--demo-state", readOnly}).status, 0);
    EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::all, fs::perms::owner_read);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(files.dir.path().toStdString()))
        ++entries;
    // The folder still holds only "folder" and the state file, so nothing was left beside the
    // state.
    EXPECT_EQ(entries, 2u);
}

// What does not depend on the module is settled before the converter is opened. Root writes past
// any rights, so the folder no file can be made in is /proc.
TEST(KolvexRefusalsFirst, FoldersThatTakeNoFileAndQuestionsNobodyAnswersStopBeforeTheModule) {
    Files files;
    const std::string keptPresets = files.write("kept.r40", "kept");
    const std::string keptDump = files.write("kept.e40", "kept");
    const std::string readOnly = files.write("readonly.r40", "kept");
    fs::permissions(readOnly, fs::perms::owner_read);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"config", "write", "--set", "Program=1", "--demo-state", "/proc/new.e40"},
         64,
         "/proc/new.e40: its folder takes no new file"},
        {{"presets", "write", "--set", "PWM_Min=20", "--demo-state", "/proc/new.e40"},
         64,
         "its folder takes no new file"},
        {{"presets", "read", "--out", "/proc/lights.r40"},
         74,
         "/proc/lights.r40: its folder takes no new file"},
        {{"presets", "read", "--out", "/proc/lights"}, 74, "its folder takes no new file"},
        {{"eeprom", "read", "--out", "/proc/dump"}, 74, "its folder takes no new file"},
        {{"report", "--out", "/proc/report.txt"}, 74, "its folder takes no new file"},
        {{"eeprom", "read", "--out", files.path("none/x")}, 74, "none/x: its folder does not exist"},
        // The name says the generation, so the file it replaces is known before the module is.
        {{"presets", "read", "--out", keptPresets}, 66, "\"" + keptPresets + "\" already exists"},
        {{"eeprom", "read", "--out", keptDump}, 66, "\"" + keptDump + "\" already exists"},
        {{"presets", "read", "--yes", "--out", readOnly}, 74, "read-only"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // --demo and --trace on every case: any frame sent, identification included, would show as
        // " ms > ".
        args.insert(args.end(), {"--demo", "--trace"});
        const CliRun run = runCliEn(args);
        EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.err;
        EXPECT_TRUE(run.has(c.says)) << run.err;
        EXPECT_FALSE(run.has(" ms > ")) << run.err; // not even the identification
        // A file that cannot be replaced is not asked about.
        if (c.status != 66) {
            EXPECT_FALSE(run.has("really want to replace")) << run.err;
        }
    }
    EXPECT_EQ(slurp(keptPresets), "kept");
    EXPECT_EQ(slurp(keptDump), "kept");
    // The path is named once.
    const CliRun missing = runCliEn({"eeprom", "read", "--demo", "--out", files.path("none/x")});
    // find and rfind meet only if the path appears exactly once in the error.
    EXPECT_EQ(missing.err.find(files.path("none/x")), missing.err.rfind(files.path("none/x"))) << missing.err;

    // Where the name leaves the generation open, a file that cannot be replaced is refused before the
    // question about it.
    const std::string readOnlyDump = files.write("ro.e40", "kept");
    fs::permissions(readOnlyDump, fs::perms::owner_read);
    // The name has no extension; the test expects it to stand for ro.e40 once the module is known,
    // and the run stops at the read-only file without saying it already exists.
    const CliRun late = runCliEn({"eeprom", "read", "--demo", "--yes", "--out", files.path("ro")});
    EXPECT_EQ(late.status, 74) << late.err;
    EXPECT_TRUE(late.has("read-only")) << late.err;
    EXPECT_FALSE(late.has("already exists")) << late.err;
}

TEST(KolvexQuestions, YesTerminalOrAStopWithItsOwnStatus) {
    struct Case {
        Language language;
        bool yes;
        std::optional<std::string> terminalInput;
        bool answer;
        int status;
    };
    const Language cs = Language::Czech, en = Language::English;
    // Czech takes a, Ano and yes, English y and Yes; an empty input or a blank line is No, and
    // with neither a terminal nor --yes the session ends with 66.
    const std::vector<Case> cases{
        {cs, true, std::nullopt, true, 0},
        {cs, false, "a\n", true, 0},
        {cs, false, "Ano\n", true, 0},
        {cs, false, "yes\n", true, 0},
        {cs, false, "n\n", false, 0},
        {cs, false, "", false, 0},
        {cs, false, std::nullopt, false, 66},
        {en, true, std::nullopt, true, 0},
        {en, false, "y\n", true, 0},
        {en, false, "Yes\n", true, 0},
        {en, false, "no\n", false, 0},
        {en, false, "\n", false, 0},
        // "a" is no English answer: asked again, and the end of the input is No.
        {en, false, "a\n", false, 0},
        {en, false, std::nullopt, false, 66},
    };
    for (const auto& c : cases) {
        // The language is global, so each case sets its own, and Czech is restored after the loop.
        useLanguage(c.language);
        CliOptions options;
        options.driver = "demo";
        options.yes = c.yes;
        std::ostringstream out, err;
        CliReport report(out, err, false);
        std::istringstream input(c.terminalInput.value_or(""));
        VirtualClock clock;
        // A null input stands for no terminal, which gives the status 66 case.
        CliSession session(options, report, &clock, c.terminalInput ? &input : nullptr);
        const std::string what = c.terminalInput.value_or("(no terminal)");
        EXPECT_EQ(session.prompter().askYesNo(BoxKind::Warning, "Opravdu?"), c.answer) << what;
        // finish reports 66 only after a question that nobody could answer.
        EXPECT_EQ(session.finish(false, 0), c.status) << what;
        EXPECT_TRUE(contains(err.str(), c.language == cs ? "Varování: Opravdu?" : "Warning: Opravdu?"))
            << err.str();
        if (c.terminalInput) {
            EXPECT_TRUE(contains(err.str(), c.language == cs ? "Ano / Ne [a/N]: " : "Yes / No [y/N]: "))
                << err.str();
        }
        if (c.language == en && c.terminalInput == "a\n") {
            EXPECT_TRUE(contains(err.str(), "Answer y (Yes) or n (No).")) << err.str();
        }
        if (c.yes) {
            EXPECT_TRUE(contains(err.str(), c.language == cs ? "Ano (--yes)" : "Yes (--yes)")) << err.str();
        }
        if (c.status == 66) {
            EXPECT_TRUE(contains(err.str(), "--yes")) << err.str();
        }
    }
    useLanguage(Language::Czech);
}

// The serial driver pointed at a pseudo-terminal with a module behind it. The module's bytes are
// shown escaped, as --trace shows them.
TEST(KolvexPort, TheSerialDriverTakesAnyTty) {
    // The fake module reports the firmware version "\x1b[2", which holds an escape byte that
    // output must show escaped rather than pass to the terminal.
    test::PtyModuleProcess module{{"--hw", "4.0", "--fw", "\x1b[2"}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
    std::ostringstream out, err;
    const int status =
        test::runKolvexAsMain(test::inEnglish({"identify", "--port", module.slave()}), out, err, nullptr);
    EXPECT_EQ(status, 0) << err.str();
    // The odd version is shown escaped on standard output, and the identification still succeeds.
    EXPECT_TRUE(contains(out.str(), "hardware: 4.0\nfirmware: \\x1B[2\n")) << out.str();
    // The outcome stays; a note says what follows from the malformed version.
    EXPECT_TRUE(contains(err.str(), "kolvex: note: the firmware version \"\\x1B[2\" is no version number"))
        << err.str();
}

TEST(KolvexDemoFault, NamesInBothFormsImplyTheVirtualModule) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"identify", "--demo-fault", "silent"}, 20, "ERROR#20"},
        {{"identify", "--demo-fault=garbage"}, 20, "ERROR#20"},
        {{"config", "read", "--demo-fault", "badsum"}, 21, "ERROR#21"},
        {{"config", "read", "--demo-fault=late", "--demo", "3.0/5.1"}, 22, "ERROR#22"},
        {{"identify", "--demo-fault", "nakstorm", "--demo-fault=noeot"},
         0,
         "Detekce RC Kolvex proběhla úspěšně."},
        {{"identify", "--demo-fault", "unplug@0"}, 69, "nebyl nalezen"},
        // usage errors name the option
        {{"identify", "--demo-fault"}, 64, "--demo-fault needs the name of a fault"},
        {{"identify", "--demo-fault", "loud"}, 64, "--demo-fault: no fault is called \"loud\""},
        {{"identify", "--demo-fault=unplug"}, 64, "--demo-fault: the fault unplug needs a number"},
        {{"identify", "--demo-fault", "unplug@soon"}, 64, "--demo-fault: the fault unplug needs a number"},
        {{"identify", "--demo-fault", "silent=1"}, 64, "--demo-fault: the fault silent takes no value"},
        {{"identify", "--demo-fault", std::string(40000, 'x')}, 64, "--demo-fault: no fault is called"},
        {{"identify", "--demo-fault", "silent", "--driver", "d2xx"}, 64, "cannot go with --driver d2xx"},
        {{"identify", "--demo-fault", "silent", "--port", "/dev/ttyUSB0"}, 64, "--port names a tty"},
    };
    for (const auto& c : cases) {
        // Our usage errors in English, the system's messages in Czech.
        const CliRun run = c.status == 64 ? runCliEn(c.args) : runCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.says;
        EXPECT_TRUE(contains(run.err, c.says)) << run.err.substr(0, 300);
        // Even a 40000-character fault name keeps the error under 1000 bytes.
        EXPECT_LT(run.err.size(), 1000u);
    }
    // In Czech the option's words and the fault's are Czech alike.
    EXPECT_TRUE(
        contains(runCli({"identify", "--demo-fault", "loud"}).err,
                 "kolvex: --demo-fault: porucha \"loud\" neexistuje (poruchy vypíše kolvex --help)\n"));
    const CliRun help = runCliEn({"--help"});
    // Help lists each fault name, and unplug with its MS form.
    for (const char* name :
         {"--demo-fault NAME", "silent", "late", "garbage", "badsum", "unplug@MS", "nakstorm", "noeot"})
        EXPECT_TRUE(contains(help.out, name)) << name;
}
