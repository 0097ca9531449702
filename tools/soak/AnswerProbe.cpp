/*
 * Measures how long the event loop takes to answer a posted event, and how late a sleeping thread
 * wakes. A poster thread sleeps 4 ms at a time and records its own oversleep. When no event is
 * outstanding, it stores the post time in posted_ and queues answered() on receiver_'s thread.
 * answered() measures the wait, keeps the longest and recent maxima, reports waits over 16 ms with
 * the trail's longest piece, then clears posted_ so the next post can go. start() must run on the
 * window thread, which it records as the target of the stack signal.
 */
#include "AnswerProbe.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <unistd.h>
#include <utility>

namespace kolvex {

namespace {

using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

AnswerProbe::AnswerProbe(EventTrail& trail)
    : trail_(trail) {
    // An unset or empty variable leaves stack dumps off.
    stacks_ = !qEnvironmentVariableIsEmpty("KOLVEX_SOAK_STACKS");
    if (stacks_) {
        void* warm[2];
        backtrace(warm, 2); // loads what backtrace needs, outside the signal handler
        struct sigaction action {};
        action.sa_handler = [](int) {
            void* frames[64];
            const int n = backtrace(frames, 64);
            static const char header[] = "soak: the window's thread, stalled:\n";
            [[maybe_unused]] const auto written = ::write(2, header, sizeof header - 1);
            backtrace_symbols_fd(frames, n, 2);
        };
        // The window thread's interrupted system calls resume after the handler instead of failing
        // with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR2, &action, nullptr);
    }
}

AnswerProbe::~AnswerProbe() {
    stop();
}

void AnswerProbe::start() {
    window_ = pthread_self();
    poster_ = std::thread([this] { postLoop(); });
}

void AnswerProbe::stop() {
    stop_.store(true);
    if (poster_.joinable()) poster_.join();
    // Drops an answered() still queued, so no answer is counted after the stop.
    QCoreApplication::removePostedEvents(&receiver_);
}

double AnswerProbe::takeRecentMs() {
    return std::exchange(recent_, 0.0);
}

void AnswerProbe::postLoop() {
    int dumped = 0;
    while (!stop_.load()) {
        const auto asleep = Steady::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        // This thread does nothing but sleep: how late it wakes is the machine's doing.
        const double overslept = msBetween(asleep, Steady::now()) - intervalMs;
        if (overslept > machineLongest_.load()) machineLongest_.store(overslept);
        if (overslept > 16) machineOver16_.fetch_add(1);
        const long long posted = posted_.load();
        const long long now = Steady::now().time_since_epoch().count();
        // Zero means nothing is outstanding, so only one event is ever in flight.
        if (posted == 0) {
            posted_.store(now);
            QMetaObject::invokeMethod(
                &receiver_, [this] { answered(); }, Qt::QueuedConnection);
        } else if (stacks_ && posted != dumpedFor_ && now - posted > stackAfterMs * 1'000'000LL &&
                   dumped < mostStacks) {
            dumpedFor_ = posted;
            ++dumped;
            pthread_kill(window_, SIGUSR2);
        }
    }
}

void AnswerProbe::answered() {
    const auto now = Steady::now();
    const Steady::time_point posted{Steady::duration(posted_.load())};
    const double latency = msBetween(posted, now);
    longest_ = std::max(longest_, latency);
    recent_ = std::max(recent_, latency);
    if (latency > 16) {
        ++over16_;
        const EventTrail::Piece piece = trail_.longestSince(posted, now, false);
        std::fprintf(stderr, "soak: answered after %.1f ms: %.1f ms of it (CPU %.1f ms) in %s\n", latency,
                     piece.wallMs, piece.cpuMs, piece.what.c_str());
    }
    // Clearing last lets the poster post anew after its next sleep.
    posted_.store(0);
}

} // namespace kolvex
