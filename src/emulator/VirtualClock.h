#pragma once

#include "link/Clock.h"

#include <atomic>

namespace kolvex {

// A clock that only moves when someone sleeps on it: every pause and time-out is exact and instant.
class VirtualClock final : public Clock {
public:
    Duration now() const override { return Duration(now_.load()); }
    void sleep(Duration duration) override {
        if (duration.count() > 0) now_ += duration.count();
        sleeps_ += 1;
    }
    void advance(Duration duration) { now_ += duration.count(); }
    long long sleepCount() const { return sleeps_.load(); }

private:
    std::atomic<long long> now_{0};
    std::atomic<long long> sleeps_{0};
};

} // namespace kolvex
