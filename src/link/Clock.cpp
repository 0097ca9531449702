/*
 * Measures time from this clock's construction on the steady clock and sleeps the real thread; a
 * zero or negative wait returns at once.
 */
#include "link/Clock.h"

#include <thread>

namespace kolvex {

SystemClock::SystemClock()
    : start_(std::chrono::steady_clock::now()) {}

Clock::Duration SystemClock::now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start_);
}

void SystemClock::sleep(Duration duration) {
    if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

} // namespace kolvex
