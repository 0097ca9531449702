#pragma once

#include "link/Port.h"

#include <memory>
#include <string>

namespace kolvex {

// "d2xx" or "serial"; empty chooses D2XX where its library loads, else the Linux serial driver.
// port names the serial driver's tty (KOLVEX_SERIAL_PORT when empty); it chooses the serial driver.
inline constexpr const char* serialPortVariable = "KOLVEX_SERIAL_PORT";
std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name = {}, std::string port = {});

} // namespace kolvex
