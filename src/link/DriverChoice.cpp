#include "link/DriverChoice.h"

#include "link/D2xxDriver.h"
#include "link/LinkLog.h"
#include "link/Platform.h"

#include <cstdlib>

namespace kolvex {

std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name, std::string port) {
    if (name != "d2xx") {
        if (port.empty())
            if (const char* chosen = std::getenv(serialPortVariable)) port = chosen;
        if (!port.empty()) {
            qCDebug(linkLog, "serial driver on the given port %s", port.c_str());
            if (auto serial = platform::createSerialDriver(std::move(port))) return serial;
        }
        if (name == "serial" || (name.empty() && !D2xxDriver::libraryLoads())) {
            qCDebug(linkLog, "serial driver: %s", name.empty() ? "the D2XX library does not load" : "chosen");
            if (auto serial = platform::createSerialDriver({})) return serial;
        }
    }
    qCDebug(linkLog, "D2XX driver");
    return std::make_unique<D2xxDriver>();
}

} // namespace kolvex
