#include "link/D2xxStatus.h"

#include <array>

namespace kolvex {

namespace {

constexpr std::array<std::string_view, 20> statusSuffixes{
    "",
    " - Invalid handle...",
    " - Device not found...",
    " - Device not opened...",
    " - General IO error...",
    " - Insufficient resources...",
    " - Invalid parameter...",
    " - Invalid baud rate...",
    " Device not opened for erase...",
    " Device not opened for write...",
    " - Failed to write...",
    " - EEPROM read failed...",
    " - EEPROM write failed...",
    " - EEPROM erase failed...",
    " - EEPROM not present...",
    " - EEPROM not programmed...",
    " - Invalid arguments...",
    " - Other error ...",
    " - Knihovna \"FTD2XX.DLL\" nebyla nalezena !!!",
    " - Funkce v \"FTD2XX.DLL\" nebyla nalezena !!!",
};

} // namespace

std::string d2xxStatusText(std::string_view callName, FtStatus status) {
    if (status >= statusSuffixes.size()) return {};
    return std::string(callName) + std::string(statusSuffixes[status]);
}

void D2xxReportStatus(Prompter& prompter, std::string_view callName, FtStatus status) {
    if (status == FtOk) return;
    prompter.showMessage(BoxKind::Error, d2xxStatusText(callName, status));
}

} // namespace kolvex
