#pragma once

#include <string>

namespace kolvex {

// This process as /proc shows it, for the soak and the benchmarks.

// A number field of /proc/self/status ("VmRSS" in KiB, "Threads"); -1 when it is missing.
long statusField(const char* name);

// Resident memory, in KiB.
inline long residentKiB() {
    return statusField("VmRSS");
}

// Open file descriptors, the count's own listing left out.
int openDescriptors();

// The names of the process's threads, comma separated, so that a count that moves can be told apart.
std::string threadNames();

// Milliseconds since the process started (the kernel counts in clock ticks, 10 ms on Linux), so that
// loading the libraries before main counts too.
double msSinceProcessStart();

} // namespace kolvex
