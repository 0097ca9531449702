#pragma once

#include "probes/EventTrail.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace kolvex {

// The event loop's longest stall: a precise timer on the window's thread ticks every few ms, and the
// longest gap between two ticks, less the interval, is the longest time the loop could not answer
// input or paint. On a loaded machine part of a gap is the thread waiting for a core (the kernel's
// run-queue delay), so each gap is also kept with that delay taken out, and the most CPU time the
// thread spent between two ticks: that is the window's own work. The timer wakes the loop itself, so
// CPU figures are best taken in runs without it.
class StallProbe {
public:
    static constexpr int intervalMs = 4;
    static constexpr double reportedOverMs = 16;

    // A stall over reportedOverMs: how late the tick was, the thread's CPU time between the two ticks
    // and the piece of work that filled most of the gap.
    using StallReport = std::function<void(double lateMs, double cpuMs, const EventTrail::Piece& filledBy)>;

    // With a trail, each stall over reportedOverMs goes to report with the event that filled it.
    explicit StallProbe(EventTrail* trail = nullptr, StallReport report = {});
    ~StallProbe();

    // Starts afresh: the figures count from here.
    void start();
    void stop();
    double longestMs() const { return longest_; }
    // The longest, less the time the thread waited for a core.
    double longestOwnMs() const { return longestOwn_; }
    // The most CPU time the window's thread spent between two ticks: its own work, whatever the load.
    double busiestMs() const { return busiest_; }
    long over16() const { return over16_; }
    // The longest stall since the last call.
    double takeRecentMs();

private:
    void tick();

    EventTrail* trail_ = nullptr;
    StallReport report_;
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    double lastWaited_ = 0;
    double lastCpu_ = 0;
    int schedstat_ = -1; // the ticking thread's, open while the probe runs
    double longest_ = 0;
    double longestOwn_ = 0;
    double recent_ = 0;
    double busiest_ = 0;
    long over16_ = 0;
    long ticks_ = 0;
};

} // namespace kolvex
