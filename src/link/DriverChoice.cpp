#include "link/DriverChoice.h"

#include "link/D2xxDriver.h"
#include "link/SerialDriver.h"

namespace kolvex {

std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name) {
#ifdef __linux__
    if (name == "serial" || (name.empty() && !D2xxDriver::libraryLoads()))
        return std::make_unique<SerialDriver>();
#endif
    return std::make_unique<D2xxDriver>();
}

std::string converterOpenHint(const ConverterDriver& driver) {
#ifdef __linux__
    if (const auto* serial = dynamic_cast<const SerialDriver*>(&driver)) return serial->lastOpenError();
#endif
    return {};
}

} // namespace kolvex
