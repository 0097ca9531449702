#pragma once

#include "cli/CliOptions.h"
#include "link/Clock.h"

#include <ostream>

namespace kolvex {

// `kolvex presets read|write|show`.
int runPresetsCommand(const CliOptions& options, std::ostream& out, std::ostream& err, Clock* clock);

// A preset file that could not be saved.
inline constexpr int exitCannotSave = 73;

} // namespace kolvex
