#include "link/DriverChoice.h"

#include "link/D2xxDriver.h"
#include "link/RecordingDriver.h"
#include "link/SerialDriver.h"

#ifdef _WIN32
#include "link/windows/ComPortDriver.h"
#endif

#include <cstdlib>

namespace kolvex {

std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name, std::string port) {
#ifdef __linux__
    if (port.empty() && name != "d2xx")
        if (const char* chosen = std::getenv(serialPortVariable)) port = chosen;
    if (!port.empty() && name != "d2xx") return SerialDriver::forPort(std::move(port));
    if (name == "serial" || (name.empty() && !D2xxDriver::libraryLoads()))
        return std::make_unique<SerialDriver>();
#elif defined(_WIN32)
    if (port.empty() && name != "d2xx")
        if (const char* chosen = std::getenv(serialPortVariable)) port = chosen;
    if (!port.empty() && name != "d2xx") return ComPortDriver::forPort(std::move(port));
    if (name == "serial" || (name.empty() && !D2xxDriver::libraryLoads()))
        return std::make_unique<ComPortDriver>();
#endif
    return std::make_unique<D2xxDriver>();
}

std::string converterOpenHint(const ConverterDriver& driver) {
    if (const auto* recording = dynamic_cast<const RecordingDriver*>(&driver))
        return converterOpenHint(recording->inner());
#ifdef __linux__
    if (const auto* serial = dynamic_cast<const SerialDriver*>(&driver)) return serial->lastOpenError();
#elif defined(_WIN32)
    if (const auto* serial = dynamic_cast<const ComPortDriver*>(&driver)) return serial->lastOpenError();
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
