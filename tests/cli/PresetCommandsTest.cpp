/*
 * Runs the kolvex "presets" and "config" command lines end to end against emulated modules. The
 * tests check exit statuses, the Czech or English messages on the error stream, JSON output, and
 * what lands in the emulated EEPROM or in preset files. Each test first makes a Folder, which
 * points the settings directory at a fresh temporary folder. Module state passes between separate
 * runs through --demo-state files, so a later run, or a VirtualModule loaded from the dump, sees
 * what an earlier run wrote. runCli runs in the default Czech and runCliEn in English, while the
 * WriteVerify test calls verifyWrite directly inside runModuleOperation on a VirtualRig.
 */
#include "cli/PresetCommands.h"
#include "cli/Cli.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualModule.h"
#include "language/Language.h"
#include "presets/PresetFile.h"
#include "support/CliLanguageRun.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace kolvex;
using test::CliRun;
using test::runCli;
using test::runCliEn;
using test::slurp;

namespace {

// Parses command output as JSON. Text that does not parse, or whose top level is not an object,
// yields an empty object, so the field checks then fail instead of crashing.
QJsonObject json(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Gives a test its own temporary folder and makes it the settings directory for every run started
// while it lives; the folder and its files are removed when the object is destroyed.
struct Folder {
    // The dir member is constructed before this body runs, so its path is already valid here.
    Folder() { qputenv("KOLVEX_SETTINGS_DIR", dir.path().toLocal8Bit()); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

} // namespace

TEST(KolvexPresets, WriteThenReadInAnotherRunGivesBackWhatWasWritten) {
    Folder folder;
    // Each pass covers one hardware generation with its own state file, so the three modules never
    // share EEPROM contents.
    for (const std::string hw : {"3.0", "4.0", "5.0"}) {
        const std::string state = folder.path(("m" + hw + ".e").c_str());
        // Picks the demo module's firmware per generation, e.g. "4.0" gives "--demo=4.0/2.5" and
        // "3.0" gives "--demo=3.0/5.1".
        const std::string demo = "--demo=" + hw + (hw == "4.0" ? "/2.5" : hw == "3.0" ? "/5.1" : "/1.2");
        const Generation g = *generationFromHardware(hw);
        PresetGrid grid(g);
        // A fixed seed gives the same random cell pattern on every run, so a failure can be
        // reproduced.
        std::mt19937 rng(4);
        for (int k = 1; k <= grid.cellCount(); ++k)
            grid.setCell(k, rng() % 2);
        grid.setTimeAxe(250);
        grid.setOnOff(1);
        grid.setPwm(3);
        // The input file carries the generation's own extension, so the write does not refuse it
        // as a file of another generation.
        const std::string file =
            folder.path(("in" + hw).c_str()) + std::string(presetLayout(g).fileExtension);
        ASSERT_TRUE(savePresetFile(QString::fromStdString(file), grid));

        std::vector<std::string> write{"presets", "write", file, demo, "--demo-state", state};
        // Only v4.0 is given PWM limits, matching the PWM checks further down, which are also
        // limited to v4.0.
        if (g == Generation::V40) write.insert(write.end(), {"--set", "PWM_Min=30", "--set", "PWM_Max=70"});
        const CliRun written = runCli(write);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_NE(written.err.find("Předvolby byly do RC Kolvex úspěšně zapsány !"), std::string::npos);

        // --out is given without an extension; the read adds the generation's extension, and the
        // byte comparison at the end depends on that name.
        const CliRun read = runCli({"presets", "read", demo, "--demo-state", state, "--json", "--out",
                                    folder.path(("out" + hw).c_str())});
        ASSERT_EQ(read.status, 0) << read.err;
        const QJsonObject object = json(read.out);
        EXPECT_EQ(object["resultCode"].toInt(), 3);
        EXPECT_EQ(object["TimeAxe"].toInt(), 250);
        EXPECT_EQ(object["OnOff"].toInt(), 1);
        const QJsonArray outputs = object["outputs"].toArray();
        ASSERT_EQ(outputs.size(), grid.outputs());
        // Rows and columns are 1-based in PresetGrid but 0-based in the JSON arrays, hence the -1
        // on both indexes; each cell's 0 or 1 must match what was saved.
        for (int r = 1; r <= grid.outputs(); ++r)
            for (int c = 1; c <= 20; ++c)
                EXPECT_EQ(outputs[r - 1].toArray()[c - 1].toInt() == 1, grid.cellAt(r, c)) << r << " " << c;
        if (g == Generation::V40) {
            EXPECT_EQ(object["PWM"].toInt(), 3);
            EXPECT_EQ(object["PWM_Min"].toInt(), 30);
            EXPECT_EQ(object["PWM_Max"].toInt(), 70);
        }
        // The saved file is the one the page would save, byte for byte.
        EXPECT_EQ(slurp(folder.path(("out" + hw).c_str()) + std::string(presetLayout(g).fileExtension)),
                  slurp(file));
    }
}

TEST(KolvexPresets, WhatTheRequestDoesNotGiveComesFromTheModule) {
    Folder folder;
    // Both writes and the dump read below use one state file, so the second write starts from what
    // the first left in the module.
    const std::string state = folder.path("m.e40");
    ASSERT_EQ(
        runCli({"presets", "write", "--demo-state", state, "--effect", "Heli", "--set", "PWM=2"}).status, 0);
    // The second run gives only TimeAxe and cell 1, so every other column byte must still hold the
    // Heli pattern from the first run.
    ASSERT_EQ(
        runCli({"presets", "write", "--demo-state", state, "--set", "TimeAxe=300", "--set", "ChB1=0"}).status,
        0);
    VirtualModule module;
    ASSERT_TRUE(module.loadDumpText(slurp(state)));
    // Builds the expected grid the same way, with effect 2 and a default-seeded generator, then
    // clears cell 1. The expectation holds only if Heli is effect 2 and the command draws from a
    // generator seeded the same way.
    PresetGrid heli(Generation::V40);
    std::mt19937 rng;
    heli.applyEffect(2, rng);
    heli.setCell(1, false);
    const auto columns = heli.columnBytes();
    // The 20 column bytes are expected at addresses 48 to 67, one per column.
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(module.eeprom()[48 + c], columns[c]) << c;
    // The value at 68 follows TimeAxe at one unit per 5 ms: 300 / 5 = 60 here, and timeaxe=250
    // gives 50 in a later test.
    EXPECT_EQ(module.eeprom()[68], 60);
    EXPECT_EQ(module.eeprom()[69], 2);
    EXPECT_EQ(module.eeprom()[70], 2);
    EXPECT_EQ(module.eeprom()[72], 10);

    // A file cut short leaves the rest to the module, and says so.
    const std::string whole = folder.path("whole.r40");
    ASSERT_TRUE(savePresetFile(QString::fromStdString(whole), PresetGrid(Generation::V40)));
    const std::string cut = folder.path("trunc.r40");
    // Keeps only the first 6 records' worth of bytes of a whole file; the message expected below
    // counts 5 of them.
    std::ofstream(cut, std::ios::binary) << slurp(whole).substr(0, 6 * presetRecordSize);
    const CliRun shortFile = runCliEn({"presets", "write", cut, "--demo-state", state});
    EXPECT_EQ(shortFile.status, 0) << shortFile.err;
    EXPECT_TRUE(shortFile.err.find("the file " + cut + " holds 5 of ") != std::string::npos) << shortFile.err;
    EXPECT_TRUE(shortFile.err.find("stayed as the module has them") != std::string::npos) << shortFile.err;
    // The same write from the untruncated file must not mention values left to the module.
    const CliRun wholeFile = runCliEn({"presets", "write", whole, "--demo-state", state});
    EXPECT_EQ(wholeFile.err.find("stayed as the module has them"), std::string::npos) << wholeFile.err;
}

TEST(KolvexPresets, ShowPrintsAFileWithoutAModule) {
    Folder folder;
    PresetGrid grid(Generation::V30);
    std::mt19937 rng;
    grid.applyEffect(3, rng); // "Maják"
    const std::string file = folder.path("a.r30");
    ASSERT_TRUE(savePresetFile(QString::fromStdString(file), grid));
    const CliRun run = runCliEn({"presets", "show", file});
    EXPECT_EQ(run.status, 0);
    // Output 1 is lit in columns 1, 5, 9, 13 and 17, and output 4 in columns 4, 8, 12, 16 and 20,
    // with one character per column.
    EXPECT_NE(run.out.find("output 1:  X...X...X...X...X...\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("output 4:  ...X...X...X...X...X\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("TimeAxe=75 ms per column\n"), std::string::npos);
    // The rows keep their columns under the heading in Czech too.
    const CliRun czech = runCli({"presets", "show", file});
    // The heading marks columns 1, 5, 10, 15 and 20 and must sit directly above the first row,
    // each number over its own column, even with the longer Czech row label.
    EXPECT_NE(czech.out.find("           1   5    10   15   20\nvýstup 1:  X...X...X...X...X...\n"),
              std::string::npos)
        << czech.out;
    EXPECT_NE(czech.out.find("TimeAxe=75 ms na sloupec\n"), std::string::npos) << czech.out;
    const CliRun asJson = runCli({"presets", "show", file, "--json"});
    // Column 1 has only output 1 lit, and its byte is expected to be 1.
    EXPECT_EQ(json(asJson.out)["columnBytes"].toArray()[0].toInt(), 1);
    EXPECT_EQ(json(asJson.out)["hardware"].toString(), "3.0");

    // The content decides, and a name of another generation is pointed out.
    const std::string misnamed = folder.path("a.r40");
    // Copies the v3.0 content under a v4.0 file name.
    std::ofstream(misnamed, std::ios::binary) << slurp(file);
    const CliRun other = runCliEn({"presets", "show", misnamed});
    EXPECT_EQ(other.status, 0);
    EXPECT_NE(other.err.find(misnamed + " has the preset extension of v4.0, but it holds presets for v3.0"),
              std::string::npos)
        << other.err;
    // The first run showed the correctly named file, so its error stream must carry no extension
    // warning.
    EXPECT_EQ(run.err.find("preset extension"), std::string::npos) << run.err;
}

TEST(KolvexPresets, RefusalsAndTheirStatuses) {
    Folder folder;
    const std::string r30 = folder.path("a.r30");
    ASSERT_TRUE(savePresetFile(QString::fromStdString(r30), PresetGrid(Generation::V30)));
    const std::string noise = folder.path("noise.r40");
    // Thirty 'x' bytes under a v4.0 name give content that is no valid preset file.
    std::ofstream(noise) << std::string(30, 'x');
    const std::string state = folder.path("m.e40");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string text;
        bool system = false; // the text is one of the system's own, pinned in Czech
    };
    // The cases cover an unknown effect or key, a missing file, cell values other than 0 or 1, and
    // a key named twice in another case or with a leading zero. They also cover TimeAxe off its 5
    // ms step or range, PWM limits off the 10 % step or too close, a cell beyond v4.0, and files
    // of another generation, unreadable or missing. The last cases are PWM on v3.0 and options
    // given to the wrong subcommand.
    const std::vector<Case> cases{
        {{"presets", "write", "--demo", "--effect", "Nic"}, 64, "unknown effect"},
        {{"presets", "write", "--demo"}, 64, "needs a preset file"},
        {{"presets", "write", "--demo", "--set", "Speed=3"}, 64, "unknown Presets key"},
        {{"presets", "write", "--demo", "--set", "Speed=fast"}, 64, "unknown Presets key Speed"},
        {{"presets", "write", "--demo", "--set", "ChB3=2"}, 64, "must be 0 or 1"},
        {{"presets", "write", "--demo", "--set", "TimeAxe=100", "--set", "timeaxe=200"},
         64,
         "--set names the key TimeAxe twice"},
        {{"presets", "write", "--demo", "--set", "ChB3=1", "--set", "chb03=0"},
         64,
         "--set names the key ChB3 twice"},
        {{"presets", "write", "--demo-state", state, "--set", "TimeAxe=7"},
         64,
         "the value 7 of TimeAxe is not on the 5 ms step (5..500 in steps of 5)"},
        {{"presets", "write", "--demo-state", state, "--set", "TimeAxe=505"},
         64,
         "outside its range 5..500 in steps of 5"},
        {{"presets", "write", "--demo-state", state, "--set", "PWM_Min=15"}, 64, "not on the 10 % step"},
        {{"presets", "write", "--demo-state", state, "--set", "PWM_Min=50", "--set", "PWM_Max=50"},
         64,
         "at least 10 below"},
        {{"presets", "write", "--demo-state", state, "--set", "ChB161=1"}, 64, "does not exist on v4.0"},
        {{"presets", "write", r30, "--demo-state", state}, 64, "Neplatná verze souboru \"a.r30\"", true},
        {{"presets", "write", noise, "--demo-state", state}, 64, "Neplatná verze souboru", true},
        {{"presets", "write", folder.path("none.r40"), "--demo"}, 64, "nebyl nenalezen", true},
        {{"presets", "write", "--demo=3.0/5.1", "--set", "PWM=1"}, 64, "only on v4.0"},
        {{"presets", "write", "--demo=5.0/1.2", "--effect", "Heli"}, 64, "the effects of v5.0 are:\n  "},
        {{"presets", "show"}, 64, "needs a preset file"},
        {{"presets", "read", "--demo", "--effect", "Heli"}, 64, "only for presets write"},
    };
    for (const Case& c : cases) {
        // System texts are pinned in Czech, so those cases run in the default language and the
        // rest run in English.
        const CliRun run = c.system ? runCli(c.args) : runCliEn(c.args);
        // args[2] shows the case's first option or file in the failure output.
        EXPECT_EQ(run.status, c.status) << c.args[2] << run.err;
        EXPECT_NE(run.err.find(c.text), std::string::npos) << run.err;
    }
    // Nothing reached the module's presets.
    VirtualModule module;
    // If no refused run left a state file, there is nothing to compare and the check is skipped.
    // Otherwise addresses 48 to 72 must equal a fresh module's.
    if (module.loadDumpText(slurp(state))) {
        VirtualModule fresh;
        for (int a = 48; a <= 72; ++a)
            EXPECT_EQ(module.eeprom()[a], fresh.eeprom()[a]) << a;
    }
}

TEST(KolvexPresets, ReadOutAsksAboutTheFileItWillReallyWrite) {
    Folder folder;
    // --out without the extension: the question is about lights.r40, the file that would be replaced.
    const std::string kept = folder.path("lights.r40");
    // Four bytes of content that show whether the file was replaced.
    std::ofstream(kept) << "kept";
    // Without --yes the overwrite question goes unanswered, so the run stops with status 66 and
    // the file keeps its content.
    const CliRun unanswered = runCli({"presets", "read", "--demo", "--out", folder.path("lights")});
    EXPECT_EQ(unanswered.status, 66) << unanswered.err;
    EXPECT_NE(unanswered.err.find("\"" + kept + "\" již existuje"), std::string::npos) << unanswered.err;
    EXPECT_EQ(slurp(kept), "kept");
    const CliRun answered = runCli({"presets", "read", "--demo", "--yes", "--out", folder.path("lights")});
    EXPECT_EQ(answered.status, 0) << answered.err;
    // After --yes the file holds the preset file read from the module instead of "kept".
    EXPECT_EQ(slurp(kept).size(), 1771u);

    // A name of another generation is refused, not extended to p.r40.r50.
    const CliRun other =
        runCliEn({"presets", "read", "--demo=5.0/1.2", "--yes", "--out", folder.path("p.r40")});
    // A v5.0 module with a v4.0 file name is refused, and neither the given nor the extended name
    // is created.
    EXPECT_EQ(other.status, 64);
    EXPECT_NE(other.err.find("is a v4.0 preset file name, the module is v5.0"), std::string::npos)
        << other.err;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.path("p.r40.r50"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.path("p.r40"))));

    // A folder is refused before anything is sent.
    for (const std::string& out : {folder.path("."), folder.path("sub") + "/"}) {
        // "." and a trailing slash both name folders. With --trace, any frame sent would print a
        // line containing " ms > ", so its absence shows the refusal came first.
        const CliRun run = runCliEn({"presets", "read", "--demo", "--yes", "--trace", "--out", out});
        EXPECT_EQ(run.status, 64) << out;
        EXPECT_NE(run.err.find("is a folder"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(" ms > "), std::string::npos) << run.err;
    }
    // Nothing but the pre-made file is left: no refused output and no folder named sub.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"lights.r40"});
}

TEST(KolvexPresets, PageChecksAndTheRelayQuestion) {
    Folder folder;
    const std::string clear = folder.path("clear.r50");
    // An all-clear v5.0 grid, which the write refuses as undefined with status 64.
    ASSERT_TRUE(savePresetFile(QString::fromStdString(clear), PresetGrid(Generation::V50)));
    const CliRun empty = runCli({"presets", "write", clear, "--demo=5.0/1.2"});
    EXPECT_EQ(empty.status, 64);
    EXPECT_NE(empty.err.find("Nelze zapsat nenadefinované pole !!!"), std::string::npos) << empty.err;

    // Fast switching: a question, answered No without --yes; nothing is sent.
    std::vector<std::string> fast{"presets", "write", "--demo=5.0/1.2", "--trace", "--set", "TimeAxe=50"};
    // Cells 1, 5, 9 up to 37 are lit and the rest cleared, with TimeAxe at 50, which must raise
    // the relay speed question.
    for (int k = 1; k <= 40; ++k)
        fast.push_back("--set=ChB" + std::to_string(k) + "=" + (k % 4 == 1 ? "1" : "0"));
    const CliRun refused = runCli(fast);
    EXPECT_EQ(refused.status, 66);
    EXPECT_NE(refused.err.find("Příliš vysoká rychlost přepínání Relé !!!"), std::string::npos)
        << refused.err;
    // No WRITE frame in the trace means the refusal came before anything was sent.
    EXPECT_EQ(refused.err.find("> WRITE"), std::string::npos);
    // --yes answers it.
    fast.push_back("--yes");
    // fast still holds every --set, so the only difference from the refused run is --yes.
    const CliRun answered = runCli(fast);
    EXPECT_EQ(answered.status, 0) << answered.err;
    EXPECT_NE(answered.err.find("> WRITE"), std::string::npos);
}

TEST(KolvexPresets, VerifyReadsBack) {
    Folder folder;
    const CliRun run = runCli({"presets", "write", "--demo", "--effect", "Pila", "--verify", "--trace"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The READ is searched from the WRITE's position, so only a read after the write counts.
    const auto write = run.err.find("> WRITE");
    ASSERT_NE(write, std::string::npos);
    EXPECT_NE(run.err.find("> READ", write), std::string::npos);
}

#include "cli/WriteVerify.h"
#include "support/VirtualRig.h"

TEST(WriteVerify, NamesEachAddressThatDiffers) {
    // The language is global, so English is set for the expected texts here and Czech is restored
    // at the end.
    useLanguage(Language::English);
    test::VirtualRig rig("4.0", "2.5");
    // Address 50 now differs from what will be sent, while 68 already holds the value to be sent,
    // so only 50 and 200 may be named.
    rig.module->eeprom()[50] = 0x0E;
    rig.module->eeprom()[68] = 20;
    std::string differences;
    OperationContext context = rig.context();
    runModuleOperation(
        context, 24, Generation::V40, [&](FrameExchange& link, const IdentifyOutcome& identity) {
            // Address 200 is expected as not read back, and 68, which matches, is left out of the
            // message.
            differences = verifyWrite(link, identity, Generation::V40, {{50, 0x0F}, {68, 20}, {200, 1}});
            return std::uint8_t(4);
        });
    EXPECT_EQ(differences, "the module confirmed the write, but reads back otherwise:\n"
                           "  address 50: sent 0F, read back 0E\n"
                           "  address 200: sent 01, not read back");

    // Makes the module's read replies carry a wrong checksum, so the read-back fails and the
    // message gives a result code instead of a list of differences.
    rig.module->faults().wrongReadChecksum = true;
    runModuleOperation(context, 24, Generation::V40,
                       [&](FrameExchange& link, const IdentifyOutcome& identity) {
                           differences = verifyWrite(link, identity, Generation::V40, {{50, 0x0E}});
                           return std::uint8_t(4);
                       });
    EXPECT_EQ(differences, "the module confirmed the write, but reading it back failed with result code 21");
    // Restores Czech for later tests, since the language set above outlives this test.
    useLanguage(Language::Czech);
}

TEST(KolvexConfigWrite, VerifyReadsBackWhatWasWritten) {
    Folder folder;
    // Neutral=2 is written with --verify on each generation, and a READ must follow the WRITE in
    // the trace.
    for (const char* demo : {"--demo=4.0/2.5", "--demo=3.0/5.1", "--demo=5.0/1.2"}) {
        const CliRun run = runCli({"config", "write", demo, "--set", "Neutral=2", "--verify", "--trace"});
        EXPECT_EQ(run.status, 0) << demo << run.err;
        EXPECT_NE(run.err.find("> READ", run.err.find("> WRITE")), std::string::npos) << demo;
    }
    // Firmware below 5.0 on v3.0 cannot be read: the write is not verified.
    std::vector<std::string> args{"config", "write", "--demo=3.0/4.9", "--verify"};
    for (const char* pair : {"Program=0", "Initialization=1", "InitFlash=1", "FailSafe=1", "CornerSpeed=1",
                             "DelayWinkers=0", "ConfTrans=1", "Reverse=0", "Neutral=2"})
        args.insert(args.end(), {"--set", pair});
    // Refused once the module is known, before anything is written.
    args.push_back("--trace");
    // The expected text names the module's hardware and firmware, and no WRITE appears in the
    // trace, so the refusal comes after identification and before any write.
    const CliRun old = runCliEn(args);
    EXPECT_EQ(old.status, 64);
    EXPECT_NE(old.err.find("--verify cannot be kept: RC Kolvex v3.0 with firmware 4.9 cannot be read back"),
              std::string::npos)
        << old.err;
    EXPECT_EQ(old.err.find("> WRITE"), std::string::npos) << old.err;
    // --verify is refused for a read.
    const CliRun refused = runCli({"config", "read", "--demo", "--verify"});
    EXPECT_EQ(refused.status, 64);
}

TEST(KolvexPresets, NamesAndKeysAsAUserTypesThem) {
    Folder folder;
    const std::string state = folder.path("m.e50");
    // Keys without regard to case, effect names with runs of blanks taken as one.
    const CliRun typed = runCli({"presets", "write", "--demo=5.0/1.2", "--demo-state", state, "--effect",
                                 "50  /   0", "--set", "timeaxe=250", "--set", "CHB1=1", "--yes"});
    // Lowercase timeaxe and uppercase CHB1 are taken as TimeAxe and ChB1, and "50  /   0" as the
    // effect with single blanks; --yes answers any question the pattern raises.
    EXPECT_EQ(typed.status, 0) << typed.err;
    VirtualModule module("5.0", "1.2");
    ASSERT_TRUE(module.loadDumpText(slurp(state)));
    // timeaxe=250 is stored as 50, one unit per 5 ms, and CHB1=1 sets bit 0 of the first column
    // byte.
    EXPECT_EQ(module.eeprom()[68], 50);
    EXPECT_EQ(module.eeprom()[48] & 1, 1);

    // An unknown effect lists the module generation's effects only, named in the run's language.
    const CliRun unknown = runCli({"presets", "write", "--demo=3.0/5.1", "--effect", "Blesk"});
    EXPECT_EQ(unknown.status, 64);
    EXPECT_NE(unknown.err.find("neznámý efekt \"Blesk\"; efekty pro v3.0 jsou:"), std::string::npos)
        << unknown.err;
    EXPECT_NE(unknown.err.find("\n  Maják\n"), std::string::npos) << unknown.err;
    const CliRun unknownEn = runCliEn({"presets", "write", "--demo=3.0/5.1", "--effect", "Blesk"});
    EXPECT_NE(unknownEn.err.find("unknown effect \"Blesk\"; the effects of v3.0 are:"), std::string::npos)
        << unknownEn.err;
    EXPECT_NE(unknownEn.err.find("\n  Beacon\n"), std::string::npos) << unknownEn.err;
    // An English run takes the English name, any run the Czech one.
    EXPECT_EQ(runCliEn({"presets", "write", "--demo=3.0/5.1", "--effect", "Beacon"}).status, 0);
    EXPECT_EQ(runCliEn({"presets", "write", "--demo=3.0/5.1", "--effect", "Maják"}).status, 0);
    EXPECT_EQ(runCli({"presets", "write", "--demo=3.0/5.1", "--effect", "Maják"}).status, 0);
    PresetGrid v40(Generation::V40);
    // Every v4.0 effect that v3.0 lacks, separators aside, must be absent from the v3.0 list;
    // names are compared as they are stored in the layout.
    for (const PresetEffect& effect : presetLayout(Generation::V40).effects) {
        const bool v30Too = std::any_of(presetLayout(Generation::V30).effects.begin(),
                                        presetLayout(Generation::V30).effects.end(),
                                        [&](const PresetEffect& e) { return e.name == effect.name; });
        if (!v30Too && effect.kind != EffectKind::Separator) {
            EXPECT_EQ(unknown.err.find("\n  " + std::string(effect.name) + "\n"), std::string::npos)
                << effect.name;
        }
    }

    // A preset file of another generation says which one it holds; a folder is said to be one.
    const std::string r30 = folder.path("L.R30");
    ASSERT_TRUE(savePresetFile(QString::fromStdString(r30), PresetGrid(Generation::V30)));
    // Plain --demo is a v4.0 module, as the expected message shows, and the uppercase .R30 is
    // still recognised as a v3.0 file.
    const CliRun other = runCliEn({"presets", "write", r30, "--demo"});
    EXPECT_EQ(other.status, 64);
    EXPECT_NE(other.err.find("(the file holds v3.0 presets, the module is v4.0)"), std::string::npos)
        << other.err;
    // show refuses a folder path with status 64.
    const CliRun shown = runCliEn({"presets", "show", folder.dir.path().toStdString()});
    EXPECT_EQ(shown.status, 64);
    EXPECT_NE(shown.err.find("is a folder"), std::string::npos) << shown.err;

    // --out recognises extensions without regard to case.
    const CliRun upper = runCliEn({"presets", "read", "--demo=3.0/5.1", "--out", folder.path("L.R40")});
    EXPECT_EQ(upper.status, 64);
    EXPECT_NE(upper.err.find("is a v4.0 preset file name, the module is v3.0"), std::string::npos)
        << upper.err;
    // With the default v4.0 module, an uppercase .R40 counts as the right extension, so the file
    // is written as named and no second extension is appended.
    EXPECT_EQ(runCli({"presets", "read", "--demo", "--out", folder.path("M.R40")}).status, 0);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.path("M.R40"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.path("M.R40.r40"))));
}

TEST(KolvexPresets, ARefusalSaysWhy) {
    Folder folder;
    // The same fast pattern as in PageChecksAndTheRelayQuestion, here with --json so the refusal's
    // message can be read from standard output.
    std::vector<std::string> fast{"presets", "write", "--demo=5.0/1.2", "--json", "--set", "TimeAxe=50"};
    for (int k = 1; k <= 40; ++k)
        fast.push_back("--set=ChB" + std::to_string(k) + "=" + (k % 4 == 1 ? "1" : "0"));
    for (const bool english : {false, true}) {
        // Standard input answers the question with "n", and an emulated clock is passed to the
        // run.
        std::istringstream no("n\n");
        VirtualClock clock;
        std::ostringstream out, err;
        // Here a question answered No ends with status 64, where the unanswered question in the
        // earlier test gave 66.
        EXPECT_EQ(test::runKolvexAsMain(english ? test::inEnglish(fast) : fast, out, err, &clock, &no), 64);
        const QString message = json(out.str())["message"].toString();
        if (english) {
            EXPECT_TRUE(message.startsWith("the question was answered No, nothing was written: The relays "
                                           "switch too fast !!!"))
                << message.toStdString();
            // What was refused and what answers it, not the question again.
            EXPECT_FALSE(message.contains("Write anyway?")) << message.toStdString();
            EXPECT_TRUE(message.endsWith("(--yes answers it Yes)")) << message.toStdString();
        } else {
            EXPECT_TRUE(message.startsWith("na otázku padla odpověď Ne, nic nebylo zapsáno: "))
                << message.toStdString();
            EXPECT_TRUE(message.contains("Příliš vysoká rychlost přepínání Relé !!!"))
                << message.toStdString();
        }
    }
}
