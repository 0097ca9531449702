#pragma once

namespace kolvex {

class CliReport;
struct CliOptions;

// kolvex explain CODE: the guide's troubleshooting entry for a result code or converter status.
int runExplain(const CliOptions& options, CliReport& report);

} // namespace kolvex
