/*
 * Assembles the plain-text support report: the program, Qt and system versions, the converter
 * driver, the converter found, the last identified module and every recorded wire operation.
 * describeDriver looks through a recording wrapper so that the report names the driver that does
 * the work. supportReportFileName derives a file name from wall time. supportReportText joins the
 * input's fields line by line and ends with each entry formatted by formatEntry.
 */
#include "link/SupportReport.h"

#include "link/D2xxDriver.h"
#include "link/RecordingDriver.h"
#include "link/SerialDriver.h"
#include "link/WireLogFormat.h"

#include <QString>
#include <QSysInfo>
#include <QtGlobal>

#include <chrono>
#include <ctime>

namespace kolvex {

namespace {

// Gives the text after the last '/', or the whole path when it has none: "/a/b/lib.so" gives
// "lib.so".
std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Unwraps only one level: a RecordingDriver's inner driver is returned as it is.
const ConverterDriver& unwrapped(const ConverterDriver& driver) {
    if (const auto* recording = dynamic_cast<const RecordingDriver*>(&driver)) return recording->inner();
    return driver;
}

} // namespace

// Milliseconds since the epoch, by the system clock.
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

std::string describeDriver(const ConverterDriver& wrapped, const std::string& converterDescription) {
    const ConverterDriver& driver = unwrapped(wrapped);
    if (const auto* d2xx = dynamic_cast<const D2xxDriver*>(&driver))
        return "D2XX, knihovna " + fileNameOf(d2xx->libraryPath());
#ifdef __linux__
    // Adds the path of the first listed device whose description equals converterDescription. With
    // no match, only the driver's name is written.
    if (const auto* serial = dynamic_cast<const SerialDriver*>(&driver)) {
        std::string text = "sériový ovladač Linuxu";
        for (const SerialDevice& device : serial->listDevices()) {
            if (device.description != converterDescription) continue;
            const std::string& path = device.devicePath;
            // A path under /dev/ is kept whole; any other path is cut to its file name.
            text += ", " + (path.rfind("/dev/", 0) == 0 ? path : fileNameOf(path));
            break;
        }
        return text;
    }
#endif
    // Any other driver reports its own name.
    return driver.name();
}

std::string supportReportFileName(std::int64_t wallMs) {
    // The milliseconds are truncated to whole seconds in local time, so two reports made within
    // the same second get the same name.
    const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[64];
    std::strftime(name, sizeof name, "kolvex-report-%Y%m%d-%H%M%S.txt", &local);
    return name;
}

std::string supportReportText(const SupportReportInput& input) {
    std::string text = "Zpráva pro podporu RC Kolvex\n";
    text += "Vytvořena: " + formatWallTime(input.createdWallMs) + "\n";
    text += "Program: " + input.program + "\n";
    text += "Qt: " + qtVersionText() + "\n";
    text += "Systém: " + systemText() + "\n";
    text += "Ovladač: " + input.driver + "\n";
    text += "\nPřevodník:\n";
    const auto& c = input.converter;
    // A missing converter and one with an empty shown name both print as not found. The library
    // note needs a converter record in the LibraryMissing state.
    if (!c || c->shownName.empty()) {
        text += "  nenalezen";
        if (c && c->state == ConverterState::LibraryMissing) text += " (knihovna ovladače chybí)";
        text += "\n";
    } else {
        // Strings that come from the converter pass through escapeBytes; the chip and version
        // fields go in unchanged.
        text += "  název: " + escapeBytes(c->shownName) + "\n";
        text += "  popis: " + escapeBytes(c->description) + "\n";
        text += "  sériové číslo: " + escapeBytes(c->serial) + "\n";
        text +=
            "  firmware: " + escapeBytes(c->fwVersion) + (c->fwSupported ? "" : " (nepodporovaný)") + "\n";
        text += "  čip: " + c->chipType + "\n";
        text += "  verze ovladače: " + c->driverVersion + "\n";
        text += "  verze knihovny: " + c->libraryVersion + "\n";
    }
    text += "\nPoslední identifikovaný modul: ";
    // "None" is written only when both versions are empty.
    if (input.hwVersion.empty() && input.fwVersion.empty())
        text += "žádný\n";
    else
        text += "HW " + escapeBytes(input.hwVersion) + " FW " + escapeBytes(input.fwVersion) + "\n";
    // Counts the entries the input holds, which may be fewer than the operations run once the
    // recorder has trimmed.
    text += "\nZáznam komunikace, operací: " + std::to_string(input.entries.size()) + "\n";
    for (const WireEntry& entry : input.entries)
        text += "\n" + formatEntry(entry);
    return text;
}

} // namespace kolvex
