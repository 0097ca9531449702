/*
 * Finds the first listed device whose description contains the converter's name, opens it, reads
 * its driver and library versions, sets up its line, and gathers everything into one outcome for
 * the window. The state is LibraryMissing when the count call cannot reach the library, None when
 * nothing matched or the open failed, and otherwise LineSetupFailed, Unsupported or Ready. Failed
 * driver calls go to the prompter through D2xxReportStatus, and once the port has opened it is
 * closed on every path. The waits between description polls go through the Clock that is passed
 * in.
 */
#include "link/ConverterSearch.h"

#include "language/Language.h"

#include "link/D2xxStatus.h"
#include "link/LinkLog.h"

#include <array>
#include <cstdio>
#include <functional>

namespace kolvex {

namespace {

constexpr std::uint8_t converterWordLength = 8;
constexpr std::uint8_t converterStopBits = 0;
constexpr std::uint8_t converterParity = 0;
constexpr std::uint16_t converterFlowControl = 0;
constexpr std::uint8_t converterXon = 0x11;
constexpr std::uint8_t converterXoff = 0x13;
constexpr std::size_t fwVersionStart = 11; // characters 12..14 of the description
constexpr std::size_t fwVersionLength = 3;
constexpr std::size_t shownNameLength = 9;

constexpr const char* unsupportedFirmwareText =
    QT_TRANSLATE_NOOP("Messages", "    Nepodporovaná verze firmware převodníku KX_USBLNK !!!\r\n\r\n"
                                  "Prosím, nechte aktualizovat firmware převodníku na aktuální verzi.");

// The line set-up in its fixed order: the call's box name, the error text after it, the call.
struct LineStep {
    const char* callName;
    const char* errorText;
    std::function<FtStatus(Port&)> apply;
};

// Built on the first call and reused; FindConverter runs the steps in this array's order and stops
// at the first one that fails.
const std::array<LineStep, 4>& lineSteps() {
    static const std::array<LineStep, 4> steps{{
        {"FT_SetBaudRate",
         QT_TRANSLATE_NOOP("Messages", "Nepodařilo se nastavit komunikační rychlost na 9600Bd !!!"),
         [](Port& port) { return port.setBaudRate(converterBaudRate); }},
        {"FT_SetTimeouts",
         QT_TRANSLATE_NOOP("Messages", "Nepodařilo se nastavit \"TimeOuts\" pro USB komunikaci !!!"),
         [](Port& port) { return port.setTimeouts(converterReadTimeoutMs, converterWriteTimeoutMs); }},
        {"FT_SetDataCharacteristics",
         QT_TRANSLATE_NOOP("Messages",
                           "Nepodařilo se nastavit \"DataCharacteristic\" pro USB komunikaci !!!"),
         [](Port& port) {
             return port.setDataCharacteristics(converterWordLength, converterStopBits, converterParity);
         }},
        {"FT_SetFlowControl",
         QT_TRANSLATE_NOOP("Messages", "Nepodařilo se nastavit \"FlowControl\" pro USB komunikaci !!!"),
         [](Port& port) { return port.setFlowControl(converterFlowControl, converterXon, converterXoff); }},
    }};
    return steps;
}

// Polls one device's description until it arrives, 1 ms apart; empty when it never does.
std::string pollDescription(ConverterDriver& driver, Clock& clock, std::uint32_t index) {
    std::string listed;
    // Up to descriptionPolls tries; an OK answer with an empty text counts as not yet arrived, so
    // polling goes on.
    for (int poll = 0; poll < descriptionPolls && listed.empty(); ++poll) {
        std::string text;
        if (driver.description(index, text) == FtOk) listed = text;
        // The 1 ms wait also follows a successful poll, so a description found on the first try
        // still costs 1 ms.
        clock.sleepMs(1);
    }
    return listed;
}

void closeConverter(Port& port, Prompter& prompter) {
    D2xxReportStatus(prompter, "FT_Close", port.close());
}

// A failed version query shows its box and reads as 0.
template <typename Query> std::string queryVersion(Prompter& prompter, const char* callName, Query query) {
    std::uint32_t version = 0;
    const FtStatus status = query(version);
    if (status != FtOk) {
        D2xxReportStatus(prompter, callName, status);
        // Reset so that nothing the failed query left in version is shown; formatDriverVersion
        // then gives 0.00.00.
        version = 0;
    }
    return formatDriverVersion(version);
}

} // namespace

std::string converterStateText(ConverterState state) {
    switch (state) {
    case ConverterState::LibraryMissing:
        return messageText(QT_TRANSLATE_NOOP("Messages", "knihovna ovladače chybí"));
    case ConverterState::None:
        return messageText(QT_TRANSLATE_NOOP("Messages", "převodník nenalezen"));
    case ConverterState::LineSetupFailed:
        return messageText(QT_TRANSLATE_NOOP("Messages", "linku převodníku se nepodařilo nastavit"));
    case ConverterState::Unsupported:
        return messageText(QT_TRANSLATE_NOOP("Messages", "nepodporovaný firmware převodníku"));
    case ConverterState::Ready:
        return messageText(QT_TRANSLATE_NOOP("Messages", "převodník připraven"));
    }
    // Reached only for a value outside the enumerators; it gives an empty text.
    return "";
}

std::string formatDriverVersion(std::uint32_t version) {
    char hex[16];
    // At least five hex digits, so both inserts below land inside the text: 0x20812 gives 20812,
    // then 2.0812, then 2.08.12; 0x123456 gives 1.23.456.
    std::snprintf(hex, sizeof hex, "%05X", static_cast<unsigned>(version));
    std::string text = hex;
    text.insert(1, ".");
    text.insert(4, ".");
    return text;
}

ConverterSearchOutcome FindConverter(ConverterDriver& driver, Clock& clock, Prompter& prompter,
                                     bool windowVisible) {
    ConverterSearchOutcome outcome;
    std::uint32_t count = 0;
    const FtStatus countStatus = driver.deviceCount(count);
    // Without the library nothing further is tried, so there are no polls and no open, and -2
    // marks this case for the caller.
    if (countStatus == FtLibraryMissing) {
        outcome.state = ConverterState::LibraryMissing;
        outcome.converterIndex = -2;
        return outcome;
    }
    // A failed count lists nothing rather than a stale number of devices.
    if (countStatus != FtOk) count = 0;
    qCDebug(linkLog, "converter search: %u devices listed (status %d)", count, static_cast<int>(countStatus));

    for (std::uint32_t index = 0; index < count; ++index) {
        std::string listed = pollDescription(driver, clock, index);
        // The name may appear anywhere in the description; the break below makes the first
        // matching index win.
        if (listed.find(converterName) == std::string::npos) continue;

        outcome.converterIndex = static_cast<int>(index);
        outcome.description = listed;
        // A description of 11 characters or fewer gives an empty version, which counts as
        // unsupported; one of exactly 12 characters gives a single character.
        outcome.fwVersion =
            listed.size() > fwVersionStart ? listed.substr(fwVersionStart, fwVersionLength) : "";
        outcome.fwSupported = !outcome.fwVersion.empty() && outcome.fwVersion.front() == '2';
        outcome.chipType = converterChipType;
        // The serial and the description share one listed text: a failed query leaves the description.
        std::string serial = listed;
        // serialNumber receives the description text as its starting value.
        const FtStatus serialStatus = driver.serialNumber(index, serial);
        if (serialStatus != FtOk) {
            D2xxReportStatus(prompter, "GetFTDeviceSerialNo", serialStatus);
            // Reset in case the failed query changed serial, so the serial falls back to the
            // description text.
            serial = listed;
        }
        outcome.serial = serial;
        break;
    }

    std::unique_ptr<Port> port;
    // Either no device matched, or the open failed or gave no port; the result is then a fresh
    // None outcome with every text empty.
    if (outcome.description.empty() || driver.openByDescription(outcome.description, port) != FtOk || !port) {
        qCDebug(linkLog, outcome.description.empty() ? "converter search: no converter listed"
                                                     : "converter search: the converter did not open");
        ConverterSearchOutcome empty;
        empty.converterIndex = outcome.converterIndex; // stays the index of a converter that failed to open
        return empty;
    }

    // substr copies the whole description when it is shorter than nine characters.
    outcome.shownName = outcome.description.substr(0, shownNameLength);
    outcome.driverVersion = queryVersion(prompter, "FT_GetDriverVersion", [&](std::uint32_t& version) {
        return port->getDriverVersion(version);
    });
    outcome.libraryVersion = queryVersion(prompter, "FT_GetLibraryVersion", [&](std::uint32_t& version) {
        return driver.libraryVersion(version);
    });

    // Each failure shows two boxes: first the library status under the call's name, then the
    // step's own error text.
    for (const LineStep& step : lineSteps()) {
        const FtStatus status = step.apply(*port);
        if (status == FtOk) continue;
        D2xxReportStatus(prompter, step.callName, status);
        prompter.showMessage(BoxKind::Error, messageText(step.errorText));
        closeConverter(*port, prompter);
        outcome.state = ConverterState::LineSetupFailed;
        // The labels filled so far (name, serial, versions) are returned, and the remaining steps
        // are not attempted.
        return outcome;
    }

    if (outcome.fwSupported) {
        outcome.state = ConverterState::Ready;
    } else {
        // Only the warning depends on the window being visible; the state is Unsupported either
        // way.
        if (windowVisible) prompter.showMessage(BoxKind::Warning, messageText(unsupportedFirmwareText));
        outcome.state = ConverterState::Unsupported;
    }
    // The port is closed after a successful set-up too, so every search that opened the converter
    // leaves it closed.
    closeConverter(*port, prompter);
    return outcome;
}

} // namespace kolvex
