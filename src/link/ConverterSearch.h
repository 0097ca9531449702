#pragma once

#include "language/Language.h"
#include "link/Clock.h"
#include "link/Port.h"
#include "link/Prompter.h"

#include <cstdint>
#include <string>

namespace kolvex {

inline constexpr const char* converterName = "KX_USBLNK";
inline constexpr const char* converterChipType = "FT232R";
inline constexpr std::uint32_t converterBaudRate = 9600;
inline constexpr std::uint32_t converterReadTimeoutMs = 350;
inline constexpr std::uint32_t converterWriteTimeoutMs = 1;
inline constexpr int descriptionPolls = 2000;

// The notice when the driver library cannot be loaded.
// Shown through messageText().
inline constexpr const char* libraryMissingNotice =
    QT_TRANSLATE_NOOP("Messages", "V systému se nepodařilo najít potřebnou knihovnu \"FTD2XX.DLL\".\r\r"
                                  "         Nainstalujte prosím potřebné ovládače FTDI.");

enum class ConverterState {
    LibraryMissing,  // the driver library cannot be loaded: nothing is touched
    None,            // no converter, or it could not be opened: the empty state
    LineSetupFailed, // a line setting failed: its box was shown, labels filled, buttons unchanged
    Unsupported,     // converter firmware not 2.x: labels filled, firmware red, buttons disabled
    Ready,           // labels filled, firmware green, buttons enabled
};

// The outcome of one converter search; the window applies it to its labels and buttons.
struct ConverterSearchOutcome {
    ConverterState state = ConverterState::None;
    int converterIndex = -1; // -1 none, -2 library missing
    std::string description; // full description; empty unless the converter opened
    std::string serial;
    std::string fwVersion;     // characters 12..14 of the description
    bool fwSupported = false;  // fwVersion starts with "2"
    std::string shownName;     // first 9 characters of the description
    std::string chipType;      // "FT232R" once a converter matched
    std::string driverVersion; // "2.08.12"
    std::string libraryVersion;
};

// The search's outcome in a few words, for the wire log.
std::string converterStateText(ConverterState state);

// "2.08.12" for 0x20812: upper-case hex of at least five digits with dots before the 2nd and 5th.
std::string formatDriverVersion(std::uint32_t version);

// The search: device count, description polls, the "KX_USBLNK" match, serial number, open, versions
// and the 9600 Bd 8N1 line set-up. windowVisible decides whether the unsupported-firmware warning
// is shown. Leaves the converter closed.
ConverterSearchOutcome FindConverter(ConverterDriver& driver, Clock& clock, Prompter& prompter,
                                     bool windowVisible);

} // namespace kolvex
