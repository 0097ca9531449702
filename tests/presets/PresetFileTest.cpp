/*
 * Tests for saving and loading light presets, in two forms: a binary preset file and keys in a
 * settings INI text. A binary file is a run of 11-byte records, each built as `record` shows: a
 * length byte of 4, a four-letter version, then the cell state, time step, mode, PWM and two zero
 * bytes. The first record carries only the time step, mode and PWM, and each record after it is
 * one cell, so a file holds cellCount + 1 records (161, 81 and 41 across the sizes checked).
 * Refused inputs must leave the grid exactly as it was, and a failed save must leave the previous
 * file in place.
 */
#include "presets/PresetFile.h"
#include "presets/PresetSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <sys/resource.h>

namespace kolvex {
namespace {

// Each int is cast to char, so 255 becomes the byte 0xFF and 0 stays an embedded NUL.
std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// One 11-byte record for the four-letter version "v4.0": 1 + 4 + 6 bytes.
std::string record(std::string_view version, int cell, int timeAxe, int onOff, int pwm) {
    return bytesOf({4}) + std::string(version) + bytesOf({cell, timeAxe, onOff, pwm, 0, 0});
}

// The same seed always gives the same grid, so a saved grid can be compared with one built again
// or loaded back.
PresetGrid randomGrid(Generation generation, unsigned seed) {
    PresetGrid grid(generation);
    std::mt19937 rng(seed);
    for (int k = 1; k <= grid.cellCount(); ++k)
        grid.setCell(k, rng() % 2);
    return grid;
}

// 1771 = 161 * 11, 891 = 81 * 11 and 451 = 41 * 11. At offset 11 the record of cell 1 carries the
// state 1 set here.
TEST(PresetFileFormat, HeaderRecordAndLength) {
    PresetGrid grid(Generation::V40);
    grid.setOnOff(0);
    grid.setCell(1, true);
    const std::string bytes = presetFileBytes(grid);
    ASSERT_EQ(bytes.size(), 1771u);
    EXPECT_EQ(bytes.substr(0, 11), bytesOf({4, 'v', '4', '.', '0', 0, 100, 0, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(11, 11), bytesOf({4, 'v', '4', '.', '0', 1, 100, 0, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(22, 11), bytesOf({4, 'v', '4', '.', '0', 0, 100, 0, 0, 0, 0}));
    EXPECT_EQ(presetFileBytes(PresetGrid(Generation::V30)).size(), 891u);
    EXPECT_EQ(presetFileBytes(PresetGrid(Generation::V50)).size(), 451u);

    // v3.0 and v5.0 write 0 in byte 8; lists without a selection are 255.
    PresetGrid v50(Generation::V50);
    v50.setOnOff(-1);
    v50.setTimeAxe(200);
    // Offset 440 is record 40, the last one for v5.0. Mode -1 is written as 255 in byte 7.
    EXPECT_EQ(presetFileBytes(v50).substr(440, 11), bytesOf({4, 'v', '5', '.', '0', 0, 200, 255, 0, 0, 0}));
}

TEST(PresetFileFormat, RoundTripEveryGeneration) {
    for (Generation g : allGenerations) {
        PresetGrid saved = randomGrid(g, 3);
        saved.setTimeAxe(255);
        saved.setOnOff(4);
        saved.setPwm(2);
        // Loading starts from the settings defaults with PWM limits of 40 and 70, which the file
        // cannot overwrite.
        PresetGrid loaded = settingsDefaultPresets(g);
        loaded.setPwmLimits(40, 70);
        const PresetFileLoad load = applyPresetFile(presetFileBytes(saved), loaded);
        EXPECT_EQ(load.status, PresetFileStatus::Loaded);
        EXPECT_EQ(load.cellsRead, saved.cellCount());
        // PWM_Min and PWM_Max are not in the file and stay.
        if (g == Generation::V40) {
            EXPECT_EQ(loaded.pwmMin(), 40);
            EXPECT_EQ(loaded.pwmMax(), 70);
            // The limits are copied over only so that the whole-grid comparison below can pass.
            loaded.setPwmLimits(saved.pwmMin(), saved.pwmMax());
        }
        EXPECT_EQ(loaded, saved);
        // Bytes written again after loading must match byte for byte.
        EXPECT_EQ(presetFileBytes(loaded), presetFileBytes(saved));
    }
}

// A time step of 500 does not fit in a byte. Byte 6 of every record, header included, must hold
// 255.
TEST(PresetFileFormat, LongTimeStepIsWrittenAs255) {
    PresetGrid grid(Generation::V40);
    grid.setTimeAxe(500);
    const std::string bytes = presetFileBytes(grid);
    for (std::size_t r = 0; r < 161; ++r)
        EXPECT_EQ(static_cast<unsigned char>(bytes[r * 11 + 6]), 255u);
}

TEST(PresetFileLoadRules, BadInputs) {
    const PresetGrid before = settingsDefaultPresets(Generation::V40);
    struct Case {
        const char* name;
        std::string bytes;
        PresetFileStatus status;
    };
    std::string noise(3000, '\0');
    std::mt19937 rng(5);
    for (char& c : noise)
        c = static_cast<char>(rng());
    // A first byte of 5 makes the length byte wrong, so the noise is refused as a wrong version
    // rather than read as records.
    noise[0] = 5;
    const Case refused[] = {
        {"empty", "", PresetFileStatus::NoData},
        {"shorter_than_a_record", record("v4.0", 0, 100, 0, 0).substr(0, 10), PresetFileStatus::NoData},
        {"v30_file", presetFileBytes(PresetGrid(Generation::V30)), PresetFileStatus::WrongVersion},
        {"v50_file", presetFileBytes(PresetGrid(Generation::V50)), PresetFileStatus::WrongVersion},
        {"wrong_length_byte", bytesOf({5}) + "v4.0" + std::string(6, '\0'), PresetFileStatus::WrongVersion},
        {"lower_case", record("V4.0", 0, 100, 0, 0), PresetFileStatus::WrongVersion},
        {"noise", noise, PresetFileStatus::WrongVersion},
    };
    // For each refusal, the grid must come back unchanged.
    for (const Case& c : refused) {
        PresetGrid grid = before;
        EXPECT_EQ(applyPresetFile(c.bytes, grid).status, c.status) << c.name;
        EXPECT_EQ(grid, before) << c.name;
    }
}

TEST(PresetFileLoadRules, ShortFilesAndOddLengths) {
    // Header only: no cell, but the time step and mode; the cells keep their state.
    PresetGrid grid = settingsDefaultPresets(Generation::V40);
    const PresetGrid before = grid;
    // A single 11-byte record is the header alone: the time step 150, mode 5 and PWM 3 apply, and
    // cellsRead stays 0.
    PresetFileLoad load = applyPresetFile(record("v4.0", 1, 150, 5, 3), grid);
    EXPECT_EQ(load.status, PresetFileStatus::Loaded);
    EXPECT_EQ(load.cellsRead, 0);
    EXPECT_EQ(grid.timeAxe(), 150);
    EXPECT_EQ(grid.onOff(), 5);
    EXPECT_EQ(grid.pwm(), 3);
    for (int k = 1; k <= 160; ++k)
        EXPECT_EQ(grid.cell(k), before.cell(k));

    // Three cell records and part of a fourth: three cells set, the values of the last whole record.
    std::string bytes = record("v4.0", 0, 100, 0, 0) + record("v4.0", 0, 100, 0, 0) +
                        record("v4.0", 1, 100, 0, 0) + record("v4.0", 7, 45, 8, 255) + std::string(7, '\1');
    // The header and three cell records are whole; the trailing 7 bytes are too few for a record
    // and are ignored. PWM 255 in the last whole record leaves PWM without a selection.
    grid = before;
    load = applyPresetFile(bytes, grid);
    EXPECT_EQ(load.cellsRead, 3);
    EXPECT_FALSE(grid.cell(1));
    EXPECT_TRUE(grid.cell(2));
    EXPECT_TRUE(grid.cell(3)); // any non-zero state byte is set
    // Only three cells are read, so cell 7 keeps its earlier state even though a record held the
    // byte 7.
    EXPECT_EQ(grid.cell(7), before.cell(7));
    EXPECT_EQ(grid.timeAxe(), 45);
    EXPECT_EQ(grid.onOff(), 8);
    EXPECT_FALSE(grid.pwmSelected());

    // Records beyond N are not read; the time step 0 is held at the bottom of the range, unknown items
    // leave no selection.
    bytes = presetFileBytes(PresetGrid(Generation::V50));
    for (std::size_t r = 0; r < 41; ++r) {
        bytes[r * 11 + 6] = 0;
        bytes[r * 11 + 7] = 9;
    }
    // A 42nd record follows the 41 of v5.0. Its time step of 100 never applies: cellsRead stays
    // 40, and the time step 0 ends at 50.
    bytes += record("v5.0", 1, 100, 1, 0);
    PresetGrid v50(Generation::V50);
    load = applyPresetFile(bytes, v50);
    EXPECT_EQ(load.cellsRead, 40);
    EXPECT_EQ(v50.timeAxe(), 50);
    EXPECT_FALSE(v50.onOffSelected());
}

TEST(PresetFileNames, ExtensionAndCaptionName) {
    // The generation's extension is added only when the name does not already carry it. A
    // different generation's extension is kept, with the right one appended after it.
    EXPECT_EQ(presetFileName("abc", Generation::V40), "abc.r40");
    EXPECT_EQ(presetFileName("abc.r40", Generation::V40), "abc.r40");
    EXPECT_EQ(presetFileName("abc.r30.txt", Generation::V30), "abc.r30.txt");
    EXPECT_EQ(presetFileName("abc.r30", Generation::V50), "abc.r30.r50");
    EXPECT_EQ(fileNameWithoutPath("/home/x/lights.r40"), "lights.r40");
    // Both backslash and slash count as separators; everything up to the last one is dropped.
    EXPECT_EQ(fileNameWithoutPath("C:\\models\\a/b\\heli.r30"), "heli.r30");
    EXPECT_EQ(fileNameWithoutPath("plain.r50"), "plain.r50");
}

TEST(PresetFileTexts, Messages) {
    EXPECT_EQ(overwriteQuestion("/tmp/a.r40"),
              "Soubor \"/tmp/a.r40\" již existuje,\r\rskutečně jej chcete přepsat ?");
    EXPECT_EQ(fileNotFoundText("/tmp/a.r40"), "Otevíraný soubor \"/tmp/a.r40\" nebyl nenalezen !!!");
    EXPECT_EQ(fileHoldsNoDataText("/tmp/a.r40"), "Otevíraný soubor \"/tmp/a.r40\" neobsahuje žádná data !!!");
    EXPECT_EQ(fileWrongVersionText("/tmp/a.r30"),
              "Neplatná verze souboru \"a.r30\" !!!\r\rSoubor se nepodařilo otevřít !");
}

TEST(PresetFileDisk, SaveOpenAndRefusals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("heli.r40");
    const PresetGrid saved = randomGrid(Generation::V40, 11);
    ASSERT_TRUE(savePresetFile(path, saved));
    EXPECT_EQ(QFileInfo(path).size(), 1771);

    PresetGrid grid(Generation::V40);
    PresetFileOpen open = openPresetFile(path, grid);
    // An empty refusal text means the open succeeded, and the grid equals the saved one.
    EXPECT_EQ(presetOpenRefusal(path, open), "");
    EXPECT_EQ(grid, saved);

    open = openPresetFile(dir.filePath("missing.r40"), grid);
    EXPECT_TRUE(open.notFound);
    EXPECT_EQ(presetOpenRefusal("m.r40", open), fileNotFoundText("m.r40"));

    // 10 MB of noise is refused before it is read.
    const QString big = dir.filePath("big.r40");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize fills the file without writing its content. The 10 MiB file is refused as
        // TooLarge, and the grid keeps its earlier content.
        ASSERT_TRUE(file.resize(10 * 1024 * 1024));
    }
    open = openPresetFile(big, grid);
    EXPECT_EQ(open.load.status, PresetFileStatus::TooLarge);
    EXPECT_EQ(grid, saved);
    EXPECT_NE(presetOpenRefusal(big, open).find("je příliš velký"), std::string::npos);

    const QString empty = dir.filePath("empty.r40");
    QFile(empty).open(QIODevice::WriteOnly);
    open = openPresetFile(empty, grid);
    // A zero-length file gets the no-data text, not the too-large one.
    EXPECT_EQ(presetOpenRefusal(empty, open), fileHoldsNoDataText(empty));
}

// A full disk: the write into the temporary file fails part-way.
TEST(PresetFileDisk, FailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.r30");
    const PresetGrid first = randomGrid(Generation::V30, 1);
    ASSERT_TRUE(savePresetFile(path, first));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 500 bytes is below the 891 of a v3.0 file, so the new save fails part-way.
    small.rlim_cur = 500;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = savePresetFile(path, randomGrid(Generation::V30, 2));
    // The limit and handler are restored before any expectation runs, so a failed check cannot
    // leave them in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    PresetGrid grid(Generation::V30);
    openPresetFile(path, grid);
    EXPECT_EQ(grid, first);
    // Only the original file remains: no temporary file from the failed save is left in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.r30"});
}

// ---- settings file ----

TEST(PresetSettingsFile, RoundTripKeepsOtherKeysAndOrder) {
    for (Generation g : allGenerations) {
        IniText ini("[Configuration]\r\nProgram=1\r\n");
        PresetGrid grid = randomGrid(g, 21);
        // A time step of 350, which the binary file would write as 255, must survive in the
        // settings text.
        grid.setTimeAxe(350);
        grid.setOnOff(1);
        grid.setPwm(5);
        grid.setPwmLimits(20, 60);
        writePresetSettings(ini, grid);
        EXPECT_EQ(readPresetSettings(ini, g), grid);
        EXPECT_EQ(ini.value("Configuration", "Program"), "1");
        const std::string text = ini.text();
        // Keys are written in order: ChB1 to ChBN, TimeAxe, OnOff, then PWM, PWM_Min and PWM_Max
        // for v4.0 only. The [Configuration] key written first must stay.
        const auto last = text.find("ChB" + std::to_string(grid.cellCount()) + "=");
        EXPECT_LT(text.find("ChB1="), last);
        EXPECT_LT(last, text.find("TimeAxe="));
        EXPECT_LT(text.find("TimeAxe="), text.find("OnOff="));
        EXPECT_EQ(text.find("PWM=") != std::string::npos, g == Generation::V40);
        if (g == Generation::V40) {
            EXPECT_LT(text.find("OnOff=1"), text.find("PWM=5"));
            EXPECT_LT(text.find("PWM=5"), text.find("PWM_Min=20"));
            EXPECT_LT(text.find("PWM_Min=20"), text.find("PWM_Max=60"));
        }
    }
}

TEST(PresetSettingsFile, GarbageAndMissingKeysLoadDefaults) {
    const IniText garbage(
        "[Presets]\nChB1=x\nChB5=0\nChB7=\nTimeAxe=abc\nOnOff=12\nPWM=-3\nPWM_Min=zz\nPWM_Max=\n");
    const PresetGrid v40 = readPresetSettings(garbage, Generation::V40);
    PresetGrid expected = settingsDefaultPresets(Generation::V40);
    // Every unreadable or out-of-range value falls back to its default, so v4.0 equals the
    // defaults. For v3.0, the readable ChB5=0 applies.
    EXPECT_EQ(v40, expected);
    const PresetGrid v30 = readPresetSettings(garbage, Generation::V30);
    expected = settingsDefaultPresets(Generation::V30);
    expected.setCell(5, false);
    EXPECT_EQ(v30, expected);
    EXPECT_EQ(readPresetSettings(IniText(), Generation::V50), settingsDefaultPresets(Generation::V50));

    const IniText outside("[Presets]\nTimeAxe=9999\nChB2=17\nPWM_Min=50\nPWM_Max=30\n");
    const PresetGrid clamped = readPresetSettings(outside, Generation::V40);
    // 9999 is held at 500, and 17 counts as a set cell. With PWM_Min 50 above PWM_Max 30, the
    // maximum is kept and the minimum ends at 20.
    EXPECT_EQ(clamped.timeAxe(), 500);
    EXPECT_TRUE(clamped.cell(2));
    EXPECT_EQ(clamped.pwmMax(), 30);
    EXPECT_EQ(clamped.pwmMin(), 20);
}

TEST(PresetSettingsFile, SaveAndLoadThroughTheFolder) {
    QTemporaryDir dir;
    const PresetGrid grid = randomGrid(Generation::V50, 8);
    ASSERT_TRUE(savePresets(dir.path(), grid));
    EXPECT_EQ(loadPresets(dir.path(), Generation::V50), grid);
    // Presets saved for v5.0 do not load for v3.0, which gets its defaults.
    EXPECT_EQ(loadPresets(dir.path(), Generation::V30), settingsDefaultPresets(Generation::V30));
}

} // namespace
} // namespace kolvex
