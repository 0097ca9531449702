#include "settings/DialogFolders.h"
#include "settings/FileAccess.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kolvex {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a file dialog starts: the program's folder under the settings files' rule, else the folder
// last used for that kind of file while it is still a writable folder, else the documents folder.
TEST(DialogFolders, ProgramFolderThenRememberedThenDocuments) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto folder = [&root](const char* name) {
        const QString path = root.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    };
    const QString portable = folder("portable");
    const QString installed = folder("usr/bin");
    const QString remembered = folder("home/u/presets");
    const QString readOnly = folder("home/u/cd");
    const QString documents = folder("home/u/Documents");
    const QString vanished = root.filePath(QStringLiteral("home/u/gone"));
    const QString missingDocuments = root.filePath(QStringLiteral("home/u/Dokumenty"));
    const bool root_user = getuid() == 0; // root writes into read-only folders
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    struct Case {
        const char* what;
        QString program;
        QString remembered;
        QString documents;
        QString expected;
    };
    const Case cases[] = {
        {"a program beside its own files", portable, remembered, documents, portable},
        {"an installed program, a folder used before", installed, remembered, documents, remembered},
        {"an installed program, nothing used yet", installed, QString(), documents, documents},
        {"the folder used before has vanished", installed, vanished, documents, documents},
        {"the folder used before is read-only now", installed, readOnly, documents,
         root_user ? readOnly : documents},
        {"no documents folder either", installed, vanished, missingDocuments, QDir::homePath()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogStartFolderFor(c.program, installed, c.remembered, c.documents), c.expected)
            << c.what;

    if (!root_user) {
        // A program folder nobody may write to is not used either, as for the settings files.
        const QString locked = folder("opt/kolvex");
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(dialogStartFolderFor(locked, installed, remembered, documents), remembered);
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The folders are kept per kind in a section of their own in the generation's settings file; what
// else the file holds stays as it was.
TEST(DialogFolders, RememberedInTheSettingsFilesOwnSection) {
    QTemporaryDir settings;
    QTemporaryDir chosen;
    const QString v40 = settingsFilePath(settings.path(), Generation::V40);
    const QByteArray before = "[Configuration]\r\nProgram=2\r\n[Presets]\r\nTimeAxe=150\r\n";
    {
        QFile file(v40);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    rememberDialogFolder(settings.path(), Generation::V40, DialogFileKind::Presets,
                         QDir(chosen.path()).filePath(QStringLiteral("lights.r40")));
    rememberDialogFolder(settings.path(), Generation::V40, DialogFileKind::EepromDump,
                         QDir(chosen.path()).filePath(QStringLiteral("zaloha.e40")));
    EXPECT_EQ(fileBytes(v40).toStdString(),
              (before + "\r\n[Folders]\r\nPresetFiles=" + chosen.path().toUtf8() +
               "\r\nEepromFiles=" + chosen.path().toUtf8() + "\r\n")
                  .toStdString());
    // Each generation and kind its own: nothing is remembered for the others.
    EXPECT_FALSE(QFile::exists(settingsFilePath(settings.path(), Generation::V30)));

    IniText ini;
    ASSERT_TRUE(readIniFile(v40, ini));
    EXPECT_EQ(ini.value(dialogFoldersSection, "PresetFiles"), chosen.path().toStdString());
    EXPECT_FALSE(ini.value(dialogFoldersSection, "FirmwareFiles"));
    EXPECT_EQ(ini.readInt("Configuration", "Program", 0), 2);
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Nothing is written where the folder cannot be kept: a name that would break the key's line, a
// choice without a file, a settings file that could not be read (its replacement would lose what it
// holds). Nor where it is kept already.
TEST(DialogFolders, RememberingLeavesTheSettingsFileAloneWhereItCannotOrNeedNot) {
    QTemporaryDir settings;
    QTemporaryDir chosen;
    const QString v40 = settingsFilePath(settings.path(), Generation::V40);
    const QString gone = settings.filePath(QStringLiteral("gone.ini"));
    const QByteArray kept =
        "[Configuration]\r\nProgram=2\r\n[Folders]\r\nPresetFiles=" + chosen.path().toUtf8() + "\r\n";
    const QString lineFeed = chosen.filePath(QStringLiteral("a\nb"));
    const QString carriageReturn = chosen.filePath(QStringLiteral("a\rb"));
    ASSERT_TRUE(QDir().mkpath(lineFeed) && QDir().mkpath(carriageReturn));

    struct Case {
        const char* what;
        QString chosenFile;
        QByteArray settingsFile; // empty: a link to a file that is gone
    };
    const Case cases[] = {
        {"a line feed in the folder's name", QDir(lineFeed).filePath("x.r40"), kept},
        {"a carriage return in the folder's name", QDir(carriageReturn).filePath("x.r40"), kept},
        {"no file chosen", QString(), kept},
        {"the folder is kept already", chosen.filePath("lights.r40"), kept},
        {"a settings file too large to read", chosen.filePath("lights.r40"),
         "[Folders]\r\n" + QByteArray(maxSettingsFileBytes, ';')},
        {"a link to a settings file that is gone", chosen.filePath("lights.r40"), {}},
    };
    for (const Case& c : cases) {
        QFile::remove(v40);
        if (c.settingsFile.isEmpty()) {
            ASSERT_TRUE(QFile::link(gone, v40)) << c.what;
        } else {
            QFile file(v40);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
            file.write(c.settingsFile);
        }
        const ino_t before = inodeOf(v40);
        rememberDialogFolder(settings.path(), Generation::V40, DialogFileKind::Presets, c.chosenFile);
        // A replacement is a new file, even with the same bytes.
        EXPECT_EQ(inodeOf(v40), before) << c.what;
        EXPECT_EQ(fileBytes(v40), c.settingsFile) << c.what;
        EXPECT_FALSE(QFile::exists(gone)) << c.what;
    }
}

// The start path of a save that follows an earlier one: the earlier name, in the start folder.
TEST(DialogFolders, StartPathProposesTheNameInTheFolder) {
    EXPECT_EQ(dialogStartPath(QStringLiteral("/home/u"), QString()), QStringLiteral("/home/u"));
    EXPECT_EQ(dialogStartPath(QStringLiteral("/home/u"), QStringLiteral("zaloha.e40")),
              QStringLiteral("/home/u/zaloha.e40"));
}

} // namespace
} // namespace kolvex
