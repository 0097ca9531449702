/*
 * Runs a precise timer every intervalMs and measures each tick against the one before it:
 * lateness, run-queue wait and CPU time are all differences between consecutive ticks, so the
 * first tick after start only sets the baseline. start clears the figures and opens the thread's
 * schedstat descriptor if it is not open, stop closes it, and the destructor calls stop.
 */
#include "probes/StallProbe.h"

#include "probes/ThreadTimes.h"

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace kolvex {

StallProbe::StallProbe(EventTrail* trail, StallReport report)
    : trail_(trail)
    , report_(std::move(report)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

StallProbe::~StallProbe() {
    stop();
}

void StallProbe::start() {
    longest_ = 0;
    longestOwn_ = 0;
    recent_ = 0;
    busiest_ = 0;
    over16_ = 0;
    ticks_ = 0;
    if (schedstat_ < 0) schedstat_ = openThreadSchedstat();
    timer_.start();
}

void StallProbe::stop() {
    timer_.stop();
    // The exchange marks the descriptor closed, so a second stop or the destructor never closes it
    // twice.
    if (schedstat_ >= 0) ::close(std::exchange(schedstat_, -1));
}

double StallProbe::takeRecentMs() {
    return std::exchange(recent_, 0.0);
}

void StallProbe::tick() {
    const auto now = std::chrono::steady_clock::now();
    const double waited = runQueueMs(schedstat_);
    const double cpu = threadCpuMs();
    // Example: ticks 24 ms apart give late 20; if the thread waited 6 ms more for a core in
    // between, the own figure is 14, and since 20 is over 16 the stall is counted and reported.
    if (ticks_++ > 0) {
        const double late = std::chrono::duration<double, std::milli>(now - last_).count() - intervalMs;
        longest_ = std::max(longest_, late);
        longestOwn_ = std::max(longestOwn_, late - (waited - lastWaited_));
        recent_ = std::max(recent_, late);
        busiest_ = std::max(busiest_, cpu - lastCpu_);
        if (late > reportedOverMs) ++over16_;
        if (trail_) {
            // Called on every tick after the first, even for short gaps, so the trail drops the
            // starts before the current piece and stays small.
            const EventTrail::Piece piece = trail_->longestSince(last_, now);
            if (late > reportedOverMs && report_) report_(late, cpu - lastCpu_, piece);
        }
    } else if (trail_) {
        // The first tick clears the trail up to now without reporting anything.
        trail_->longestSince(now, now); // what came before the first tick is no stall
    }
    last_ = now;
    lastWaited_ = waited;
    lastCpu_ = cpu;
}

} // namespace kolvex
