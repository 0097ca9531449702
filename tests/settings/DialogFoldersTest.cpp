#include "settings/DialogFolders.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The start path of a save that follows an earlier one: the earlier name, in the start folder.
TEST(DialogFolders, StartPathProposesTheNameInTheFolder) {
    EXPECT_EQ(dialogStartPath(QStringLiteral("/home/u"), QString()), QStringLiteral("/home/u"));
    EXPECT_EQ(dialogStartPath(QStringLiteral("/home/u"), QStringLiteral("zaloha.e40")),
              QStringLiteral("/home/u/zaloha.e40"));
}

} // namespace
} // namespace kolvex
