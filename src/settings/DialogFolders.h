#pragma once

#include "language/Generation.h"

#include <QString>

#include <string_view>

namespace kolvex {

// The kinds of file the window's dialogs open and save; each remembers its own folder.
enum class DialogFileKind { Presets, EepromDump, Firmware };

// The remembered folders live in a section of their own in the generation's settings file.
inline constexpr std::string_view dialogFoldersSection = "Folders";
// "PresetFiles", "EepromFiles", "FirmwareFiles".
std::string_view dialogFolderKey(DialogFileKind kind);

// The folder a file dialog starts in: programFolder where the program may keep files beside itself
// (the settings files' rule: writable, and not installedFolder); else remembered, where that still
// is a writable folder; else documents, or the home folder where documents is no folder.
QString dialogStartFolderFor(const QString& programFolder, const QString& installedFolder,
                             const QString& remembered, const QString& documents);

// The same for the running program, remembered in the generation's file in settingsFolder.
QString dialogStartFolder(const QString& settingsFolder, Generation generation, DialogFileKind kind);

// Keeps the folder of a file the user chose for the next dialog of its kind. Nothing is said when
// the settings file cannot be written: the next dialog then starts in the next fallback.
void rememberDialogFolder(const QString& settingsFolder, Generation generation, DialogFileKind kind,
                          const QString& chosenFile);

// What a dialog is given to start with: folder, and in it proposedName when there is one.
QString dialogStartPath(const QString& folder, const QString& proposedName);

} // namespace kolvex
