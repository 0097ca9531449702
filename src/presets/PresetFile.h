#pragma once

#include "language/Language.h"
#include "presets/PresetGrid.h"
#include "settings/FileAccess.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace kolvex {

// Preset files (.r30, .r40, .r50): records of 11 bytes, a header and one per cell 1..N.
inline constexpr int presetRecordSize = 11;
// The one-byte time step field holds at most this many milliseconds.
inline constexpr int presetFileTimeAxeLimit = 255;
// Far larger than any valid file (1771 bytes at most): refused before it is read.
inline constexpr qint64 presetFileSizeLimit = 64 * 1024;

// Shown through messageText().
inline constexpr std::string_view presetSaveFailedText =
    QT_TRANSLATE_NOOP("Messages", "Soubor se nepodařilo uložit !!!");

// (N + 1) * 11 bytes. The header's cell byte is 0; byte 8 is PWM on v4.0 and 0 elsewhere; a list
// without a selection is 255; a time step above 255 ms is written as 255.
std::string presetFileBytes(const PresetGrid& grid);

enum class PresetFileStatus {
    Loaded,       // cells 1..cellsRead set, the header values applied (cells beyond keep theirs)
    NoData,       // empty, shorter than one record, or not readable
    TooLarge,     // far larger than any preset file: not read
    WrongVersion, // record 1 is not 4 followed by the generation's version text
};

struct PresetFileLoad {
    PresetFileStatus status = PresetFileStatus::NoData;
    int cellsRead = 0;
};

// Applies file bytes to grid as an open does: record 1 must carry the version; records 2.. set cells
// 1.. until N or the end (a trailing partial record is not a record); the last record read gives the
// time step (clamped), OnOff and on v4.0 PWM (255 or an unknown index: no selection). PWM_Min and
// PWM_Max are not touched. A refused file leaves grid unchanged.
PresetFileLoad applyPresetFile(std::string_view bytes, PresetGrid& grid);

// The name the save uses: the extension is appended unless the name holds it anywhere.
QString presetFileName(const QString& chosen, Generation generation);
// What follows the last '/' or '\'.
QString fileNameWithoutPath(const QString& path);

// Texts of the open and the save, with the path as given.
std::string overwriteQuestion(const QString& path);
std::string fileHoldsNoDataText(const QString& path);
std::string fileWrongVersionText(const QString& path);
std::string fileTooLargeText(const QString& path);
// A time step the file cannot hold: what it will keep instead, and whether to save so.
std::string timeAxeTooLongQuestion(int timeAxe);

// Reads a preset file from disk and applies it; a file larger than presetFileSizeLimit is refused
// before it is read.
struct PresetFileOpen {
    bool notFound = false;
    FileResult read; // a file that exists but cannot be read: why
    PresetFileLoad load;
};
PresetFileOpen openPresetFile(const QString& path, PresetGrid& grid);
// The text of a refused open (a warning for the wrong version, else an error); empty when loaded.
std::string presetOpenRefusal(const QString& path, const PresetFileOpen& open);

// Written to a temporary file beside it and renamed over it: a failed save never destroys the old file.
FileResult savePresetFile(const QString& path, const PresetGrid& grid);

} // namespace kolvex
