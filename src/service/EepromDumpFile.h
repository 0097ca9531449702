#pragma once

#include "language/Generation.h"
#include "service/EepromTable.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

namespace kolvex {

// EEPROM dump files: 256 records of 3 bytes (count of valid characters 0..2, two characters), one
// per address, no header. The extension alone names the generation.
inline constexpr std::size_t dumpRecordSize = 3;
inline constexpr std::size_t dumpFileSize = EepromTable::size * dumpRecordSize;
// Far larger than any dump: refused before it is read.
inline constexpr qint64 dumpFileSizeLimit = 64 * 1024;

// ".e30", ".e40", ".e50" and the dialog filter "EEPROM data (*.e40)".
std::string dumpExtension(Generation generation);
std::string dumpFilter(Generation generation);
// The chosen name with the extension appended unless it holds it anywhere already.
std::string dumpFileName(std::string_view chosen, Generation generation);

inline constexpr std::string_view dumpSaveFailedText =
    QT_TRANSLATE_NOOP("Messages", "Soubor se nepodařilo uložit !!!");

struct DumpLoad {
    std::optional<EepromTable> table; // set when the whole file was read
    std::string error;                // the message for the user otherwise
};

// Reads a dump whole or not at all: a file that cannot be opened or holds no record (0..2 bytes), one
// shorter than 256 records and one far too large are refused with a message naming it before anything
// is read. A longer file gives its first 256 records, as the window always read them.
DumpLoad loadEepromDump(const std::string& path);

// Replaces the file atomically: a failed save leaves what was there. Empty on success, else the
// message for the user, the file and the reason on its second line.
std::string saveEepromDump(const std::string& path, const EepromTable& table);

// The bytes of a dump: cell text, count, zeros after a short text.
std::string dumpContent(const EepromTable& table);

} // namespace kolvex
