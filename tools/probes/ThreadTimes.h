#pragma once

#include <ctime>
#include <fstream>

namespace kolvex {

// The calling thread's own CPU time, in milliseconds: what it did, whatever the load.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// How long the calling thread waited runnable for a core, in milliseconds (the second field of its
// schedstat).
inline double threadRunQueueMs() {
    std::ifstream stat("/proc/thread-self/schedstat");
    double running = 0, waiting = 0;
    stat >> running >> waiting;
    return waiting / 1e6;
}

} // namespace kolvex
