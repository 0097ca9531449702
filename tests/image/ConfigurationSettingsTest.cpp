/*
 * Tests loading and saving the per-generation settings files in a temporary folder. It covers the
 * file names, the defaults when no file exists, how values are parsed and which keys count, and
 * how a save keeps everything else in the file. It also covers keeping the file's line ends and
 * BOM, and that a failed save leaves the old file whole. Failed saves are forced with a file-size
 * limit, a folder in place of the file, a path at the system limit and a folder without write
 * permission. The last test checks how the settings folder follows an environment variable and the
 * demo switch.
 */
#include "image/ConfigurationSettings.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace kolvex {
namespace {

// Each test gets a fresh temporary folder, and it is removed with the fixture.
class SettingsFiles : public testing::Test {
protected:
    QString path(Generation g) const { return settingsFilePath(dir.path(), g); }

    // Writes the bytes exactly as given, with no line-end conversion. The ASSERT only ends this
    // helper, so callers carry on if the open fails.
    void writeText(Generation g, const std::string& text) const {
        QFile file(path(g));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    std::string readText(Generation g) const {
        QFile file(path(g));
        // "<missing>" is returned when the file cannot be opened, so a missing file fails a text
        // comparison instead of aborting.
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        return file.readAll().toStdString();
    }

    // Lists every entry except . and .., so any temporary file left beside the settings file shows
    // up.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFiles, FileNames) {
    EXPECT_TRUE(path(Generation::V30).endsWith("/rc_kolvex_konfigurator_hw_v30.ini"));
    EXPECT_TRUE(path(Generation::V40).endsWith("/rc_kolvex_konfigurator_hw_v40.ini"));
    EXPECT_TRUE(path(Generation::V50).endsWith("/rc_kolvex_konfigurator_hw_v50.ini"));
}

TEST_F(SettingsFiles, NoFileGivesTheTableDefaults) {
    // No file exists yet, so each load must fall back to the generation's default table.
    const ConfigValues v30 = loadConfiguration(dir.path(), Generation::V30);
    const ConfigValues v40 = loadConfiguration(dir.path(), Generation::V40);
    const ConfigValues v50 = loadConfiguration(dir.path(), Generation::V50);
    EXPECT_EQ(v30, settingsDefaultConfiguration(Generation::V30));
    EXPECT_EQ(v40, settingsDefaultConfiguration(Generation::V40));
    EXPECT_EQ(v50, settingsDefaultConfiguration(Generation::V50));
    // The defaults that differ from the page's own start values.
    EXPECT_EQ(v30.value("CalStick"), 1);
    EXPECT_EQ(v40.value("CalStick"), 0);
    EXPECT_EQ(v50.value("CalStick"), 1);
    EXPECT_EQ(v30.value("StickLeft"), 1136);
    EXPECT_EQ(v40.value("StickRight2"), 1872);
    EXPECT_EQ(v40.value("Voltage"), 45);
    EXPECT_EQ(v40.value("SoundSpeed"), 2);
    // V40 has 26 keys in total.
    EXPECT_EQ(v40.values.size(), 26u);
    // Loading must not create the file or the folder contents.
    EXPECT_TRUE(entries().isEmpty()); // loading creates nothing
}

TEST_F(SettingsFiles, ValuesThatAreNotNumbersGiveTheDefault) {
    // Text that is not a plain number falls back to the default: "abc", an empty value, a value
    // past the int range, "12x" and a line without '='. " 2 " is trimmed and accepted, and signed
    // numbers such as +1000 and -1 are taken as they are.
    writeText(Generation::V40, "[Configuration]\n"
                               "Program=abc\n"
                               "Voltage=\n"
                               "Neutral = 2 \n"
                               "FailSafe=99999999999\n"
                               "StickLeft1=12x\n"
                               "StickLeft2=+1000\n"
                               "Reverse1=-1\n"
                               "StickRight1=5000\n"
                               "EngineType=7\n"
                               "SoundSpeed 4\n");
    const ConfigValues values = loadConfiguration(dir.path(), Generation::V40);
    EXPECT_EQ(values.value("Program"), 0);
    EXPECT_EQ(values.value("Voltage"), 45);
    EXPECT_EQ(values.value("Neutral"), 2);
    EXPECT_EQ(values.value("FailSafe"), 1);
    EXPECT_EQ(values.value("StickLeft1"), 1136);
    EXPECT_EQ(values.value("SoundSpeed"), 2);
    // Numbers are passed on unchecked; the page shows them as the controls can.
    EXPECT_EQ(values.value("StickLeft2"), 1000);
    EXPECT_EQ(values.value("Reverse1"), -1);
    EXPECT_EQ(values.value("StickRight1"), 5000);
    EXPECT_EQ(values.value("EngineType"), 7);
    // Normalising is what puts values on the controls: 5000 shows as 2112, an out-of-range list
    // item 7 as noSelection, while 1000 stays.
    const ConfigValues shown = normalisedConfiguration(values);
    EXPECT_EQ(shown.value("StickRight1"), 2112);
    EXPECT_EQ(shown.value("EngineType"), noSelection);
    EXPECT_EQ(shown.value("StickLeft2"), 1000);
}

TEST_F(SettingsFiles, KeysOutsideTheSectionDoNotCount) {
    // A key before any section or inside another section is ignored. "[configuration]" and
    // "neutral" still match despite their case.
    writeText(Generation::V50, "Initialization=3\n[Presets]\nFailSafe=2\n[configuration]\nneutral=0\n");
    const ConfigValues values = loadConfiguration(dir.path(), Generation::V50);
    EXPECT_EQ(values.value("Initialization"), 1);
    EXPECT_EQ(values.value("FailSafe"), 1);
    EXPECT_EQ(values.value("Neutral"), 0); // names match regardless of case
}

TEST_F(SettingsFiles, NewFileHoldsTheKeysInTableOrder) {
    ConfigValues values = initialConfiguration(Generation::V50);
    values.set("StickLeft", 1000);
    ASSERT_TRUE(saveConfiguration(dir.path(), values));
    // With no earlier file, the section header comes first, then every key in table order, each
    // line ending in CR LF.
    EXPECT_EQ(readText(Generation::V50), "[Configuration]\r\n"
                                         "Initialization=1\r\n"
                                         "FailSafe=1\r\n"
                                         "CalStick=0\r\n"
                                         "Neutral=1\r\n"
                                         "StickLeft=1000\r\n"
                                         "StickRight=1760\r\n"
                                         "Reverse=0\r\n");
}

TEST_F(SettingsFiles, ReversePairsComeBackOnTheirControls) {
    ConfigValues values = initialConfiguration(Generation::V40);
    // Controls are found by their object names. The saved text must show StickLeft2=900 and
    // Reverse1 and Reverse2 next to each other, and loading must give back the same values.
    values.set(findFieldByObjectName(Generation::V40, "cbReverse40_1")->key, 1);
    values.set(findFieldByObjectName(Generation::V40, "cbReverse40_0")->key, 0);
    values.set(findFieldByObjectName(Generation::V40, "tbLeft40_0")->key, 900);
    ASSERT_TRUE(saveConfiguration(dir.path(), values));
    const std::string text = readText(Generation::V40);
    EXPECT_NE(text.find("StickLeft2=900\r\n"), std::string::npos);
    EXPECT_NE(text.find("Reverse1=1\r\nReverse2=0\r\n"), std::string::npos);
    EXPECT_EQ(loadConfiguration(dir.path(), Generation::V40), values);
}

TEST_F(SettingsFiles, SavingKeepsEverythingElseAsItWas) {
    // The existing file has a comment, other sections, an unknown key, an indented lower-case key
    // and a stale value.
    const std::string before = "; written by hand\r\n"
                               "[Presets]\r\n"
                               "ChB1=1\r\n"
                               "TimeAxe=100\r\n"
                               "\r\n"
                               "[Configuration]\r\n"
                               "Future=7\r\n"
                               "  initialization = 3\r\n"
                               "; keep me\r\n"
                               "Reverse=1\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "Program=9\r\n";
    writeText(Generation::V30, before);
    ConfigValues values = initialConfiguration(Generation::V30);
    values.set("Initialization", 2);
    ASSERT_TRUE(saveConfiguration(dir.path(), values));
    // Known keys are rewritten in place, keeping the file's spelling of the name but dropping its
    // spaces. Missing keys are appended at the end of the section, before its blank line.
    // Comments, unknown keys and other sections, including another Program key, stay untouched.
    EXPECT_EQ(readText(Generation::V30), "; written by hand\r\n"
                                         "[Presets]\r\n"
                                         "ChB1=1\r\n"
                                         "TimeAxe=100\r\n"
                                         "\r\n"
                                         "[Configuration]\r\n"
                                         "Future=7\r\n"
                                         "initialization=2\r\n"
                                         "; keep me\r\n"
                                         "Reverse=0\r\n"
                                         "Program=0\r\n"
                                         "InitFlash=1\r\n"
                                         "FailSafe=1\r\n"
                                         "CornerSpeed=1\r\n"
                                         "DelayWinkers=0\r\n"
                                         "ConfTrans=1\r\n"
                                         "CalStick=0\r\n"
                                         "Neutral=1\r\n"
                                         "StickLeft=1248\r\n"
                                         "StickRight=1760\r\n"
                                         "\r\n"
                                         "[Other]\r\n"
                                         "Program=9\r\n");
    EXPECT_EQ(loadConfiguration(dir.path(), Generation::V30), values);
}

TEST_F(SettingsFiles, LineEndsOfTheFileAreKept) {
    // One run with LF ends and one with CR LF; the last line has no end of its own.
    for (const std::string eol : {"\n", "\r\n"}) {
        writeText(Generation::V50,
                  "[Presets]" + eol + "OnOff=3" + eol + "[Configuration]" + eol + "Neutral=2");
        EXPECT_EQ(loadConfiguration(dir.path(), Generation::V50).value("Neutral"), 2);
        ASSERT_TRUE(saveConfiguration(dir.path(), initialConfiguration(Generation::V50)));
        const std::string text = readText(Generation::V50);
        // Neutral is rewritten in place, and the appended keys follow with the file's own line
        // end.
        EXPECT_TRUE(text.starts_with("[Presets]" + eol + "OnOff=3" + eol + "[Configuration]" + eol +
                                     "Neutral=1" + eol + "Initialization=1" + eol))
            << text;
        const auto count = [&](std::string_view what) {
            std::size_t n = 0;
            for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        // For an LF file there must be no CR LF at all; for a CR LF file, every LF must belong to
        // a CR LF.
        EXPECT_EQ(count("\r\n"), eol == "\n" ? 0u : count("\n")) << "every line ends as the file did";
    }
}

TEST_F(SettingsFiles, MissingSectionIsAddedAtTheEnd) {
    // The file starts with a UTF-8 BOM and its last line has no end. The save must keep the BOM,
    // end that line, add a blank line and then append the section.
    writeText(Generation::V50, "\xEF\xBB\xBF[Presets]\nTimeAxe=50");
    ASSERT_TRUE(saveConfiguration(dir.path(), initialConfiguration(Generation::V50)));
    EXPECT_TRUE(
        readText(Generation::V50).starts_with("\xEF\xBB\xBF[Presets]\nTimeAxe=50\n\n[Configuration]\n"));
}

// A full disk: the write into the temporary file fails part-way.
TEST_F(SettingsFiles, FailedSaveLeavesThePreviousFileWhole) {
    const std::string before = "[Presets]\r\nTimeAxe=100\r\n[Configuration]\r\nProgram=3\r\n";
    writeText(Generation::V30, before);
    const QStringList entriesBefore = entries();

    // A 40-byte file-size limit makes the write fail part-way. SIGXFSZ is ignored so that the
    // process survives and the write fails with an error instead. Both the limit and the handler
    // are restored before any check.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = saveConfiguration(dir.path(), initialConfiguration(Generation::V30));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    // The earlier file is unchanged, and the folder holds the same entries as before.
    EXPECT_EQ(readText(Generation::V30), before);
    EXPECT_EQ(entries(), entriesBefore); // no temporary file left behind
}

TEST_F(SettingsFiles, AFileThatCannotBeReadIsNotReplaced) {
    // A folder where the file should be: it cannot be read, so it must not be overwritten either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(path(Generation::V40)).fileName()));
    EXPECT_EQ(loadConfiguration(dir.path(), Generation::V40), settingsDefaultConfiguration(Generation::V40));
    const FileResult result = saveConfiguration(dir.path(), initialConfiguration(Generation::V40));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    // The failed save must leave the folder in place.
    EXPECT_TRUE(QFileInfo(path(Generation::V40)).isDir());
}

// A folder that takes no new file, whoever runs the test (permission bits do not bind the superuser,
// and CI runs as root): the settings file's path just fits the system's limit on a path, so the file
// can be read, but the temporary file a save writes beside it has a longer name and cannot be made.
QString folderAtThePathLimit(const QString& base, Generation g) {
    // The folder length is chosen so that folder, slash and file name make exactly PATH_MAX - 1
    // characters.
    const qsizetype nameLength = static_cast<qsizetype>(settingsFileName(g).size());
    const qsizetype folderLength = PATH_MAX - 1 - 1 - nameLength; // the terminating NUL and a slash
    QString folder = base;
    while (folder.size() < folderLength) {
        // The minus one leaves room for the slash added with each step, and no component is longer
        // than 200 characters. For example, with 150 characters left the step is 149, and slash
        // plus 149 makes up the 150.
        const qsizetype step = std::min<qsizetype>(200, folderLength - folder.size() - 1);
        folder += u'/' + QString(step, u'd');
    }
    return folder;
}

TEST_F(SettingsFiles, ReadOnlyFolderReportsTheFailure) {
    const std::string before = "[Configuration]\nNeutral=2\n";
    const QString folder = folderAtThePathLimit(dir.path(), Generation::V50);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = settingsFilePath(folder, Generation::V50);
    // Confirms the file path has exactly the length the helper aimed for.
    ASSERT_EQ(file.size(), PATH_MAX - 1);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(before.data(), static_cast<qint64>(before.size()));
    }
    EXPECT_EQ(loadConfiguration(folder, Generation::V50).value("Neutral"), 2);
    const FileResult result = saveConfiguration(folder, initialConfiguration(Generation::V50));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll().toStdString(), before);
    // After the failed save only the settings file is in the folder, so no temporary file was made
    // or one was removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QFileInfo(file).fileName()});

    // Where permissions bind, a folder without write permission fails the same way.
    if (geteuid() == 0) return;
    writeText(Generation::V50, before);
    // Write permission is removed only around the save and restored before the checks, so the
    // temporary folder can still be cleaned up.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const FileResult readOnly = saveConfiguration(dir.path(), initialConfiguration(Generation::V50));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(readText(Generation::V50), before);
}

TEST_F(SettingsFiles, SaveCreatesTheFolder) {
    const QString folder = dir.filePath("a/b");
    ASSERT_TRUE(saveConfiguration(folder, initialConfiguration(Generation::V30)));
    EXPECT_EQ(loadConfiguration(folder, Generation::V30), initialConfiguration(Generation::V30));
}

TEST(SettingsFolder, TheDemoKeepsItsFilesBelowTheChosenFolder) {
    // The variable's earlier value and whether it was set are kept, so it can be put back, or
    // unset, at the end.
    const QByteArray before = qgetenv(settingsFolderVariable);
    const bool wasSet = qEnvironmentVariableIsSet(settingsFolderVariable);
    qputenv(settingsFolderVariable, "/some/where");
    EXPECT_EQ(defaultSettingsFolder(), "/some/where");
    useDemoSettingsFolder(true);
    // With the demo switch on, the folder is the chosen folder plus "/demo"; switching it off goes
    // back to the chosen folder.
    EXPECT_EQ(defaultSettingsFolder(), "/some/where/demo");
    useDemoSettingsFolder(false);
    EXPECT_EQ(defaultSettingsFolder(), "/some/where");
    if (wasSet)
        qputenv(settingsFolderVariable, before);
    else
        qunsetenv(settingsFolderVariable);
}

} // namespace
} // namespace kolvex
