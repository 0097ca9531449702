/*
 * Builds the error-box text for a failed converter call and shows it. A status selects a
 * translatable suffix from a table indexed by status, and the suffix is appended to the call's
 * name. The reporting function shows that text as an error box and does nothing on success. Other
 * code treats an empty text as the sign that a status has no box.
 */
#include "link/D2xxStatus.h"

#include "language/Language.h"

#include <QtGlobal>

#include <array>

namespace kolvex {

namespace {

// Indexed by the status value 0..19. Entry 0 is empty, so a success status would give only the
// call's name.
constexpr std::array<std::string_view, 20> statusSuffixes{
    "",
    QT_TRANSLATE_NOOP("Messages", " - Invalid handle..."),
    QT_TRANSLATE_NOOP("Messages", " - Device not found..."),
    QT_TRANSLATE_NOOP("Messages", " - Device not opened..."),
    QT_TRANSLATE_NOOP("Messages", " - General IO error..."),
    QT_TRANSLATE_NOOP("Messages", " - Insufficient resources..."),
    QT_TRANSLATE_NOOP("Messages", " - Invalid parameter..."),
    QT_TRANSLATE_NOOP("Messages", " - Invalid baud rate..."),
    QT_TRANSLATE_NOOP("Messages", " Device not opened for erase..."),
    QT_TRANSLATE_NOOP("Messages", " Device not opened for write..."),
    QT_TRANSLATE_NOOP("Messages", " - Failed to write..."),
    QT_TRANSLATE_NOOP("Messages", " - EEPROM read failed..."),
    QT_TRANSLATE_NOOP("Messages", " - EEPROM write failed..."),
    QT_TRANSLATE_NOOP("Messages", " - EEPROM erase failed..."),
    QT_TRANSLATE_NOOP("Messages", " - EEPROM not present..."),
    QT_TRANSLATE_NOOP("Messages", " - EEPROM not programmed..."),
    QT_TRANSLATE_NOOP("Messages", " - Invalid arguments..."),
    QT_TRANSLATE_NOOP("Messages", " - Other error ..."),
    QT_TRANSLATE_NOOP("Messages", " - Knihovna \"FTD2XX.DLL\" nebyla nalezena !!!"),
    QT_TRANSLATE_NOOP("Messages", " - Funkce v \"FTD2XX.DLL\" nebyla nalezena !!!"),
};

} // namespace

// Suffixes 1 to 17 are the driver's status names and read the same in both languages; an English run
// gets 18 and 19 in English.
std::string d2xxStatusText(std::string_view callName, FtStatus status) {
    // A status of 20 or more gives an empty text rather than the bare call name. The guide's
    // status list stops counting at that point.
    if (status >= statusSuffixes.size()) return {};
    // For example, "FT_Write" with status 4 gives "FT_Write - General IO error...".
    return std::string(callName) + messageText(statusSuffixes[status]);
}

void D2xxReportStatus(Prompter& prompter, std::string_view callName, FtStatus status) {
    if (status == FtOk) return;
    prompter.showMessage(BoxKind::Error, d2xxStatusText(callName, status));
}

} // namespace kolvex
