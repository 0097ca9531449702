/*
 * Picks the converter driver. A port given or set in the environment, an explicit "serial", or an
 * empty name when the D2XX library does not load all lead to the serial driver. Every other case
 * leads to D2XX.
 */
#include "link/DriverChoice.h"

#include "link/D2xxDriver.h"
#include "link/Platform.h"

#include <cstdlib>

namespace kolvex {

std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name, std::string port) {
    // Any name other than "d2xx", unknown ones included, goes through the serial checks.
    if (name != "d2xx") {
        if (port.empty())
            if (const char* chosen = std::getenv(serialPortVariable)) port = chosen;
        if (!port.empty())
            if (auto serial = platform::createSerialDriver(std::move(port))) return serial;
        if (name == "serial" || (name.empty() && !D2xxDriver::libraryLoads()))
            if (auto serial = platform::createSerialDriver({})) return serial;
    }
    // Also reached when the serial driver cannot be created for the port or without one.
    return std::make_unique<D2xxDriver>();
}

} // namespace kolvex
