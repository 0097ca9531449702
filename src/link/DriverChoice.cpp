#include "link/DriverChoice.h"

#include "link/D2xxDriver.h"
#include "link/LinkLog.h"
#include "link/RecordingDriver.h"
#include "link/SerialDriver.h"

#include <cstdlib>

namespace kolvex {

std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name, std::string port) {
#ifdef __linux__
    if (port.empty() && name != "d2xx")
        if (const char* chosen = std::getenv(serialPortVariable)) port = chosen;
    if (!port.empty() && name != "d2xx") {
        qCDebug(linkLog, "serial driver on the given port %s", port.c_str());
        return SerialDriver::forPort(std::move(port));
    }
    if (name == "serial" || (name.empty() && !D2xxDriver::libraryLoads())) {
        qCDebug(linkLog, "serial driver: %s", name.empty() ? "the D2XX library does not load" : "chosen");
        return std::make_unique<SerialDriver>();
    }
#endif
    qCDebug(linkLog, "D2XX driver");
    return std::make_unique<D2xxDriver>();
}

std::string converterOpenHint(const ConverterDriver& driver) {
    if (const auto* recording = dynamic_cast<const RecordingDriver*>(&driver))
        return converterOpenHint(recording->inner());
#ifdef __linux__
    if (const auto* serial = dynamic_cast<const SerialDriver*>(&driver)) return serial->lastOpenError();
#endif
    return {};
}

std::string watchedDevicePath(const ConverterDriver& driver) {
#ifdef __linux__
    if (const auto* serial = dynamic_cast<const SerialDriver*>(&driver)) return serial->port();
#endif
    return {};
}

} // namespace kolvex
