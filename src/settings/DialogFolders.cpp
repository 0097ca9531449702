/*
 * Picks the folder each file dialog starts in and remembers the folder of the file last chosen,
 * one key per file kind in the Folders section of the generation's settings file. The start folder
 * is the program folder where that may be used, else the remembered folder while it is still
 * writable, else the documents folder, and else home. Remembering reads the settings file first
 * and writes it back only when the read succeeded and the stored folder actually changes.
 */
#include "settings/DialogFolders.h"

#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kolvex {

std::string_view dialogFolderKey(DialogFileKind kind) {
    switch (kind) {
    case DialogFileKind::Presets:
        return "PresetFiles";
    case DialogFileKind::EepromDump:
        return "EepromFiles";
    case DialogFileKind::Firmware:
        return "FirmwareFiles";
    }
    // Reached only for a value outside the enum, which gets an empty key.
    return {};
}

QString dialogStartFolderFor(const QString& programFolder, const QString& installedFolder,
                             const QString& remembered, const QString& documents) {
    if (programFolderUsable(programFolder, installedFolder)) return programFolder;
    // A remembered folder may have vanished or become read-only since.
    if (folderIsWritable(remembered)) return remembered;
    if (QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString dialogStartFolder(const QString& settingsFolder, Generation generation, DialogFileKind kind) {
    IniText ini;
    readIniFile(settingsFilePath(settingsFolder, generation), ini); // unreadable: nothing remembered
    const std::string remembered = ini.value(dialogFoldersSection, dialogFolderKey(kind)).value_or("");
    return dialogStartFolderFor(runningProgramFolder(), installedProgramFolder(),
                                QString::fromStdString(remembered),
                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void rememberDialogFolder(const QString& settingsFolder, Generation generation, DialogFileKind kind,
                          const QString& chosenFile) {
    // The file's folder, e.g. /home/u/dumps/a.e40 gives /home/u/dumps.
    const QString folder = QFileInfo(chosenFile).absolutePath();
    // A line break would end the key's line early.
    if (folder.isEmpty() || folder.contains(u'\n') || folder.contains(u'\r')) return;
    const QString path = settingsFilePath(settingsFolder, generation);
    IniText ini;
    if (!readIniFile(path, ini)) return; // never replace a file that could not be read
    const std::string text = folder.toStdString();
    // An unchanged folder leaves the file unwritten.
    if (ini.value(dialogFoldersSection, dialogFolderKey(kind)) == text) return;
    ini.setValue(dialogFoldersSection, dialogFolderKey(kind), text);
    writeIniFile(path, ini);
}

QString dialogStartPath(const QString& folder, const QString& proposedName) {
    if (proposedName.isEmpty()) return folder;
    // Only the proposed name's file part is kept, e.g. folder /d with x/zaloha.e40 gives
    // /d/zaloha.e40.
    return QDir(folder).filePath(QFileInfo(proposedName).fileName());
}

} // namespace kolvex
