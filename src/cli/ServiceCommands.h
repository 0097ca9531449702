#pragma once

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "link/Clock.h"

#include <istream>

namespace kolvex {

// `kolvex eeprom read|write` and `kolvex firmware info|upload`.
// Return the exit status; report.finish is the caller's.
int runEepromCommand(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal);
int runFirmwareCommand(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal);

} // namespace kolvex
