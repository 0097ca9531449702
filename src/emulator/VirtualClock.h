#pragma once

#include "link/Clock.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace kolvex {

// A clock that only moves when someone sleeps on it: every pause and time-out is exact and instant.
class VirtualClock final : public Clock {
public:
    Duration now() const override { return Duration(now_.load()); }
    void sleep(Duration duration) override {
        if (duration.count() > 0) now_ += duration.count();
        sleeps_ += 1;
        ringAlarm();
    }
    void advance(Duration duration) {
        now_ += duration.count();
        ringAlarm();
    }
    long long sleepCount() const { return sleeps_.load(); }

    // Runs action once, on the thread whose sleep reaches the moment: something that happens in the
    // middle of an exchange (a user pulling the converter out, say) at an exact point of it.
    void at(Duration moment, std::function<void()> action) {
        std::lock_guard lock(alarmMutex_);
        alarmAt_ = moment;
        alarm_ = std::move(action);
    }

private:
    void ringAlarm() {
        std::function<void()> action;
        {
            std::lock_guard lock(alarmMutex_);
            if (!alarmAt_ || now() < *alarmAt_) return;
            alarmAt_.reset();
            action = std::move(alarm_);
        }
        if (action) action();
    }

    std::atomic<long long> now_{0};
    std::atomic<long long> sleeps_{0};
    std::mutex alarmMutex_;
    std::optional<Duration> alarmAt_;
    std::function<void()> alarm_;
};

} // namespace kolvex
