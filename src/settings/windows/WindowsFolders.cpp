/*
 * On Windows, decides whether the running copy is installed: it is when its folder lies under a
 * program-files folder named by an environment variable. Also gives the user's settings base, from
 * APPDATA or else Qt's configuration location.
 */
#include "settings/windows/WindowsFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace kolvex {

namespace {

// Both paths are cleaned, given forward slashes and a trailing slash, then compared case-blind. So
// "C:\Program Files\x" lies inside "c:/program files" but not inside "C:/Program Files2". An unset
// variable gives an empty root, which holds nothing.
bool isInside(const QString& folder, const QString& root) {
    if (root.isEmpty()) return false;
    const QString a = QDir::cleanPath(QDir::fromNativeSeparators(folder)) + u'/';
    const QString b = QDir::cleanPath(QDir::fromNativeSeparators(root)) + u'/';
    return a.startsWith(b, Qt::CaseInsensitive);
}

} // namespace

QString windowsInstalledProgramFolder(const QString& runningFolder) {
    // Both views of a 64-bit system, whichever one the installer chose.
    static constexpr std::array<const char*, 3> variables{"ProgramW6432", "ProgramFiles",
                                                          "ProgramFiles(x86)"};
    for (const char* variable : variables)
        if (isInside(runningFolder, qEnvironmentVariable(variable))) return runningFolder;
    return {};
}

QString windowsUserSettingsBase() {
    const QString roaming = qEnvironmentVariable("APPDATA");
    if (!roaming.isEmpty()) return QDir::fromNativeSeparators(roaming);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace kolvex
