#pragma once

#include "link/ConverterSearch.h"
#include "link/Port.h"
#include "link/WireRecorder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolvex {

// What a support report holds, and nothing else from the user's machine: no environment, no paths
// outside the program's own files, no user or host names.
struct SupportReportInput {
    std::string program;                             // "kolvex-konfigurator 1.0.0"
    std::string driver;                              // the driver in use, see ConverterDriver::describe()
    std::optional<ConverterSearchOutcome> converter; // the last search's outcome
    std::string hwVersion;                           // the last identified module's versions
    std::string fwVersion;
    std::vector<WireEntry> entries;
    std::int64_t createdWallMs = 0;
};

// The run-time Qt version and the operating system (its name, kernel and architecture).
std::string qtVersionText();
std::string systemText();

// The whole report as UTF-8 text.
std::string supportReportText(const SupportReportInput& input);

// "kolvex-report-YYYYMMDD-HHMMSS.txt" in local time.
std::string supportReportFileName(std::int64_t wallMs);

std::int64_t wallClockMs();

} // namespace kolvex
