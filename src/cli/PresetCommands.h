#pragma once

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "link/Clock.h"

#include <istream>

namespace kolvex {

// `kolvex presets read|write|show`.
// Returns the exit status; report.finish is the caller's.
int runPresetsCommand(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal);

} // namespace kolvex
