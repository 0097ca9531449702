#pragma once

#include "cli/CliOptions.h"
#include "link/Clock.h"

#include <ostream>

namespace kolvex {

// `kolvex presets read|write|show`.
int runPresetsCommand(const CliOptions& options, std::ostream& out, std::ostream& err, Clock* clock);

// The status of a write whose read-back differs from what was sent.
inline constexpr int exitVerifyMismatch = 65;
// A preset file that could not be saved.
inline constexpr int exitCannotSave = 73;

} // namespace kolvex
