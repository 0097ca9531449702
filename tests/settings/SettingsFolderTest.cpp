#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kolvex {
namespace {

// Where a program keeps its settings files: beside itself when it was copied somewhere writable,
// in the user's folder when it runs from the folder it was installed in (even as root, who could
// write there) or from a folder nobody may write to.
TEST(SettingsFolder, ProgramFolderOnlyWhenWritableAndNotInstalled) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString config = root.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString userFolder = QDir(config).filePath(QStringLiteral("rc-kolvex-konfigurator"));

    const QString portable = root.filePath(QStringLiteral("portable"));
    const QString installed = root.filePath(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QDir().mkpath(portable));
    ASSERT_TRUE(QDir().mkpath(installed));
    // The same folder spelt another way, as a link: /bin and /usr/bin on merged-/usr systems.
    const QString installedLink = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QFile::link(installed, installedLink));

    struct Case {
        const char* what;
        QString program;
        QString installedFolder;
        QString expected;
    };
    const Case cases[] = {
        {"copied beside its files", portable, installed, portable},
        {"built without an install folder", portable, QString(), portable},
        {"installed", installed, installed, userFolder},
        {"installed, started through a link", installedLink, installed, userFolder},
        {"installed, install folder named through a link", installed, installedLink, userFolder},
        {"no program folder known", QString(), QString(), userFolder},
        {"program folder gone", root.filePath(QStringLiteral("gone")), QString(), userFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsFolderFor(c.program, c.installedFolder), c.expected) << c.what;

    // Permission bits do not stop root, so this case means something only for other users.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(portable, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_EQ(settingsFolderFor(portable, installed), userFolder) << "read-only folder";
        QFile::setPermissions(portable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace kolvex
