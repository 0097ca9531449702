/*
 * Builds the text of a support report and the name of its file. supportReportText writes its
 * headings through messageText, so they follow the run's language. Values are appended as given or
 * passed through escapeBytes. The wire entries go through formatEntry from WireLogFormat, so the
 * report shows them exactly as the trace does. Times are wall-clock milliseconds since the epoch,
 * as wallClockMs returns them.
 */
#include "diagnostics/SupportReport.h"

#include "language/Language.h"

#include "diagnostics/WireLogFormat.h"

#include <QString>
#include <QSysInfo>
#include <QtGlobal>

#include <chrono>
#include <ctime>

namespace kolvex {

std::int64_t wallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string qtVersionText() {
    return qVersion();
}

std::string systemText() {
    return QSysInfo::prettyProductName().toStdString() + ", " + QSysInfo::kernelType().toStdString() + " " +
           QSysInfo::kernelVersion().toStdString() + ", " + QSysInfo::currentCpuArchitecture().toStdString();
}

std::string supportReportFileName(std::int64_t wallMs) {
    // Milliseconds are truncated to whole seconds, so the name carries no fraction: 123 ms past a
    // second are dropped.
    const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[64];
    // With a four-digit year the pattern expands to 33 characters, which fit the 64-byte buffer.
    std::strftime(name, sizeof name, "kolvex-report-%Y%m%d-%H%M%S.txt", &local);
    return name;
}

std::string supportReportText(const SupportReportInput& input) {
    // The headings speak the run's language; the values (versions, names, the wire lines) are data.
    const auto heading = [](const char* sourceText) { return messageText(sourceText); };
    std::string text = heading(QT_TRANSLATE_NOOP("Messages", "Zpráva pro podporu RC Kolvex")) + "\n";
    text += heading(QT_TRANSLATE_NOOP("Messages", "Vytvořena:")) + " " + formatWallTime(input.createdWallMs) +
            "\n";
    text += "Program: " + input.program + "\n";
    text += "Qt: " + qtVersionText() + "\n";
    text += heading(QT_TRANSLATE_NOOP("Messages", "Systém:")) + " " + systemText() + "\n";
    text += heading(QT_TRANSLATE_NOOP("Messages", "Ovladač:")) + " " + input.driver + "\n";
    text += "\n" + heading(QT_TRANSLATE_NOOP("Messages", "Převodník:")) + "\n";
    const auto& c = input.converter;
    // A converter with no shown name counts as not found, whether or not a search outcome exists.
    // The missing-library note is added only when an outcome exists and its state says so.
    if (!c || c->shownName.empty()) {
        text += "  " + heading(QT_TRANSLATE_NOOP("Messages", "nenalezen"));
        if (c && c->state == ConverterState::LibraryMissing)
            text += " (" + heading(QT_TRANSLATE_NOOP("Messages", "knihovna ovladače chybí")) + ")";
        text += "\n";
    } else {
        // Text read from the converter goes through escapeBytes, so control and non-ASCII bytes
        // show as \xHH. The chip type and the versions are appended as they are.
        text +=
            "  " + heading(QT_TRANSLATE_NOOP("Messages", "název:")) + " " + escapeBytes(c->shownName) + "\n";
        text += "  " + heading(QT_TRANSLATE_NOOP("Messages", "popis:")) + " " + escapeBytes(c->description) +
                "\n";
        text += "  " + heading(QT_TRANSLATE_NOOP("Messages", "sériové číslo:")) + " " +
                escapeBytes(c->serial) + "\n";
        text += "  firmware: " + escapeBytes(c->fwVersion);
        if (!c->fwSupported) text += " (" + heading(QT_TRANSLATE_NOOP("Messages", "nepodporovaný")) + ")";
        text += "\n";
        text += "  " + heading(QT_TRANSLATE_NOOP("Messages", "čip:")) + " " + c->chipType + "\n";
        text +=
            "  " + heading(QT_TRANSLATE_NOOP("Messages", "verze ovladače:")) + " " + c->driverVersion + "\n";
        text +=
            "  " + heading(QT_TRANSLATE_NOOP("Messages", "verze knihovny:")) + " " + c->libraryVersion + "\n";
    }
    text += "\n" + heading(QT_TRANSLATE_NOOP("Messages", "Poslední identifikovaný modul:")) + " ";
    // Either version alone is enough to print both; the empty one then shows as nothing after HW
    // or FW.
    if (input.hwVersion.empty() && input.fwVersion.empty())
        text += heading(QT_TRANSLATE_NOOP("Messages", "žádný")) + "\n";
    else
        text += "HW " + escapeBytes(input.hwVersion) + " FW " + escapeBytes(input.fwVersion) + "\n";
    // The count is of entries, that is operations, not of wire lines; each entry follows after a
    // blank line.
    text += "\n" + heading(QT_TRANSLATE_NOOP("Messages", "Záznam komunikace, operací:")) + " " +
            std::to_string(input.entries.size()) + "\n";
    for (const WireEntry& entry : input.entries)
        text += "\n" + formatEntry(entry);
    return text;
}

} // namespace kolvex
