// kolvex-screenshots, the developer tool behind scripts/screenshots: the window it builds from the
// window's own libraries, every page of it saved, under the same file names in either language.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ShotsRun {
    int status = -1;
    std::string err;
    QStringList files;
};

// Output and settings folders live inside a temporary folder that is removed on return, so each
// language starts with neither settings nor pictures left by the other run. The file names are
// read before that removal.
ShotsRun takeScreenshots(const QString& language) {
    QTemporaryDir work;
    const QString dir = work.filePath(QStringLiteral("shots"));
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KOLVEX_SETTINGS_DIR"), work.filePath(QStringLiteral("settings")));
    tool.setProcessEnvironment(environment);
    // The program path comes from the KOLVEX_SCREENSHOTS macro; the offscreen platform set above
    // lets the tool paint with no display.
    tool.start(QStringLiteral(KOLVEX_SCREENSHOTS),
               {dir, QStringLiteral("--demo"), QStringLiteral("--lang"), language, QStringLiteral("tublek")});
    ShotsRun run;
    // A tool still running after three minutes is killed and waited for, so no process outlives
    // the test; the run then reports status -1 and no files.
    if (!tool.waitForFinished(180000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    // A crash is reported as -1 rather than its exit code, so it can never pass as 0.
    run.status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.err = tool.readAllStandardError().toStdString();
    // Only files are listed, sorted by name, so the comparison with the expected list depends on
    // their order.
    run.files = QDir(dir).entryList(QDir::Files, QDir::Name);
    return run;
}

// The same list of names is expected for both languages; only the note on standard error changes
// with the language.
TEST(ScreenshotsTool, SavesEveryPageUnderTheSameNamesInEitherLanguage) {
    const QStringList expected{"1-rc-kolvex-v3-0-1-konfigurace.png",
                               "1-rc-kolvex-v3-0-2-program-c-0.png",
                               "1-rc-kolvex-v3-0-3-servis.png",
                               "2-rc-kolvex-v4-0-1-konfigurace.png",
                               "2-rc-kolvex-v4-0-2-program-c-0.png",
                               "2-rc-kolvex-v4-0-3-servis.png",
                               "2-rc-kolvex-v4-0-4-firmware.png",
                               "3-rc-kolvex-v5-0-1-konfigurace.png",
                               "3-rc-kolvex-v5-0-2-program-c-0.png",
                               "3-rc-kolvex-v5-0-3-servis.png",
                               "4-o-programu.png",
                               "examples-v30.png",
                               "examples-v40.png",
                               "log-1-config-read.png",
                               "log-2-failed-read.png"};
    // Each language is paired with the start of the note the tool writes to standard error. Only
    // this prefix is matched, because the folder path follows it.
    const struct {
        const char* language;
        const char* note;
    } cases[] = {{"cs", "kolvex-konfigurator: 15 obrázků ve složce "},
                 {"en", "kolvex-konfigurator: 15 pictures in "}};
    // EXPECT rather than ASSERT, so the second language still runs when the first fails; each
    // message names the language and shows standard error or the file list.
    for (const auto& c : cases) {
        const ShotsRun run = takeScreenshots(QString::fromLatin1(c.language));
        EXPECT_EQ(run.status, 0) << c.language << "\n" << run.err;
        EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
        EXPECT_EQ(run.files, expected) << c.language << ": " << run.files.join(' ').toStdString();
    }
}

// DISPLAY and QT_QPA_PLATFORM are removed, so the tool has no platform to open a window on, and
// each refusal must come from the arguments alone.
TEST(ScreenshotsTool, RefusesAMissingFolderOrABadWindowOptionWithoutADisplay) {
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{}, "the first argument is the folder"},
        {{"--demo"}, "the first argument is the folder"},
        {{"/tmp/never", "--demo=abc", "--lang", "en"}, "--demo wants HW/FW"},
        {{"/tmp/never", "--lang", "de"}, "--lang"},
    };
    for (const auto& c : cases) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(KOLVEX_SCREENSHOTS), c.arguments);
        // Thirty seconds is enough for a tool that only parses its arguments.
        ASSERT_TRUE(tool.waitForFinished(30000));
        const std::string err = tool.readAllStandardError().toStdString();
        // Every refusal must exit with 64 and print both the case's message and the usage line.
        EXPECT_EQ(tool.exitCode(), 64) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_NE(err.find("usage: kolvex-screenshots DIR"), std::string::npos) << err;
        // The folder named in the cases must not have been created by any refused run.
        EXPECT_FALSE(QDir(QStringLiteral("/tmp/never")).exists());
    }
}

} // namespace
