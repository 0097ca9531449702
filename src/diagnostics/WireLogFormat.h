#pragma once

#include "link/WireRecorder.h"

#include <string>
#include <string_view>

namespace kolvex {

// The one way the wire log is printed: kolvex --trace, the window's log and the support report.

// Bytes as printable text: \r, \n, \\ and \xHH for everything outside printable ASCII.
std::string escapeBytes(std::string_view bytes);

// "    100.0 ms > :\r": the time from the operation's start, the direction ("> " sent, "< " received,
// "x " read and dropped, "= " the link itself) and the bytes escaped.
std::string formatWireLine(const WireLine& line);

// "2026-12-13 06:21:30.123" in local time.
std::string formatWallTime(std::int64_t wallMs);

// The result as the list shows it: "1", "ERROR#22", "probíhá" while it runs, "—" without one.
std::string formatResult(const WireEntrySummary& entry);

// The entry's header line: wall-clock start, name, generation, module versions, result code and
// message (on one line), duration.
std::string formatEntryHeader(const WireEntrySummary& entry);

// The header, then every kept line, each ending in a line feed.
std::string formatEntry(const WireEntry& entry);

} // namespace kolvex
