#pragma once

#include "link/Port.h"

#include <memory>
#include <string>

namespace kolvex {

// "d2xx" or "serial"; empty chooses D2XX where its library loads, else the Linux serial driver.
// port names the serial driver's tty (KOLVEX_SERIAL_PORT when empty); it chooses the serial driver.
inline constexpr const char* serialPortVariable = "KOLVEX_SERIAL_PORT";
std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name = {}, std::string port = {});

// Why the converter that the search matched could not be opened, where the driver knows it
// (missing rights on the serial device, say); empty otherwise.
std::string converterOpenHint(const ConverterDriver& driver);

// The device node the driver was told to use (a --port tty), to be watched for coming and going;
// empty when the driver finds its converter in the device list.
std::string watchedDevicePath(const ConverterDriver& driver);

} // namespace kolvex
