#pragma once

#include "probes/EventTrail.h"

#include <QObject>

#include <atomic>
#include <pthread.h>
#include <thread>

namespace kolvex {

// How long the window's loop takes to answer an event, as it would answer input: a thread posts one
// event at a time (a new one 4 ms after the last was answered) and the loop's handling of it marks
// the time. Unlike a timer's lateness this does not count time the loop spends idle waiting: a
// posted event, as input, wakes it. With KOLVEX_SOAK_STACKS set, an event left unanswered for
// stackAfterMs makes the window thread print its stack on standard error, to show what it is in.
class AnswerProbe {
public:
    static constexpr int intervalMs = 4;
    static constexpr int stackAfterMs = 40;
    static constexpr int mostStacks = 40;

    explicit AnswerProbe(EventTrail& trail);
    ~AnswerProbe();

    void start();
    void stop();
    double longestMs() const { return longest_; }
    long over16() const { return over16_; }
    double takeRecentMs();
    // The longest a thread that only sleeps 4 ms at a time woke late: what a shared or virtual machine
    // adds to every stall, whatever the program does.
    double machineLongestMs() const { return machineLongest_.load(); }
    long machineOver16() const { return machineOver16_.load(); }

private:
    void postLoop();
    void answered();

    EventTrail& trail_;
    QObject receiver_;
    std::thread poster_;
    pthread_t window_{};
    bool stacks_ = false;
    long long dumpedFor_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> posted_{0}; // when the unanswered event was posted; 0: none is
    double longest_ = 0;
    double recent_ = 0;
    long over16_ = 0;
    std::atomic<double> machineLongest_{0};
    std::atomic<long> machineOver16_{0};
};

} // namespace kolvex
