#pragma once

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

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

// The same from the calling thread's schedstat opened once (openThreadSchedstat): a probe ticking
// every 4 ms spent more on opening the file each time than the window it measured.
inline int openThreadSchedstat() {
    return ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
}

inline double runQueueMs(int schedstat) {
    char text[128];
    const ssize_t n = schedstat < 0 ? -1 : ::pread(schedstat, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    char* waiting = nullptr;
    std::strtod(text, &waiting); // the time it ran
    return std::strtod(waiting, nullptr) / 1e6;
}

} // namespace kolvex
