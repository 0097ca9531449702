#pragma once

#include <QObject>

#include <chrono>
#include <string>
#include <vector>

class QEvent;

namespace kolvex {

// Every event the application's thread handles, with when it started and the thread's CPU time then:
// a stall is put down to the piece of work that filled most of it (from one event's start to the
// next's), named by the event's kind and its receiver.
class EventTrail final : public QObject {
public:
    using Steady = std::chrono::steady_clock;

    struct Piece {
        double wallMs = 0;
        double cpuMs = 0;
        std::string what;
    };

    EventTrail();
    ~EventTrail() override;

    // The longest piece that began after since and ended by now (the one under way ends now); with
    // forget, the pieces before the one under way are dropped.
    Piece longestSince(Steady::time_point since, Steady::time_point now, bool forget = true);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct Start {
        Steady::time_point at;
        double cpuMs;
        std::string what;
    };
    std::vector<Start> starts_;
};

} // namespace kolvex
