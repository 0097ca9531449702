#pragma once

#include "link/FtStatus.h"
#include "link/Prompter.h"

#include <string>
#include <string_view>

namespace kolvex {

// The error-box text for a failed converter call: the call's name followed directly by the
// status's suffix; empty for a status above 19.
std::string d2xxStatusText(std::string_view callName, FtStatus status);

// Shows the error box for a failed call (nothing for status 0).
void D2xxReportStatus(Prompter& prompter, std::string_view callName, FtStatus status);

} // namespace kolvex
