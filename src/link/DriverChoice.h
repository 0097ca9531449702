#pragma once

#include "link/Port.h"

#include <memory>
#include <string>

namespace kolvex {

// "d2xx" or "serial"; empty chooses D2XX where its library loads, else the Linux serial driver.
std::unique_ptr<ConverterDriver> createConverterDriver(const std::string& name = {});

// Why the converter that the search matched could not be opened, where the driver knows it
// (missing rights on the serial device, say); empty otherwise.
std::string converterOpenHint(const ConverterDriver& driver);

} // namespace kolvex
