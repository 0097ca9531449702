#pragma once

#include <chrono>
#include <cstdint>

namespace kolvex {

// Time as the protocol sees it. Waits always sleep; tests use a virtual clock that jumps.
class Clock {
public:
    using Duration = std::chrono::microseconds;

    virtual ~Clock() = default;
    virtual Duration now() const = 0;
    virtual void sleep(Duration duration) = 0;

    void sleepMs(std::uint32_t ms) { sleep(std::chrono::milliseconds(ms)); }
    std::int64_t nowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now()).count();
    }
};

class SystemClock final : public Clock {
public:
    SystemClock();
    Duration now() const override;
    void sleep(Duration duration) override;

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace kolvex
