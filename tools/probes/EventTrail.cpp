/*
 * Records the start of each event the application filter sees, together with the thread's CPU time
 * at that moment. longestSince turns consecutive starts into pieces of work and picks the one with
 * the most wall time inside the given window. The filter is installed in the constructor and
 * removed in the destructor, so a QCoreApplication must exist for the object's whole life.
 */
#include "probes/EventTrail.h"

#include "probes/ThreadTimes.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <utility>

namespace kolvex {

namespace {

double msBetween(EventTrail::Steady::time_point from, EventTrail::Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

EventTrail::EventTrail() {
    QCoreApplication::instance()->installEventFilter(this);
}

EventTrail::~EventTrail() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// Each piece ends at the next start, or at now for the last one. Pieces ending by since are
// skipped, and one begun earlier is clipped to since, though its CPU time still covers the whole
// piece. Example: starts at 0, 10 and 30, since 5 and now 32 give pieces of 5, 20 and 2 ms.
EventTrail::Piece EventTrail::longestSince(Steady::time_point since, Steady::time_point now, bool forget) {
    Piece longest;
    const double cpuNow = threadCpuMs();
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const Start& start = starts_[i];
        const bool last = i + 1 == starts_.size();
        const Steady::time_point end = last ? now : starts_[i + 1].at;
        if (end <= since) continue;
        const double wall = msBetween(std::max(start.at, since), end);
        if (wall > longest.wallMs)
            longest = {wall, (last ? cpuNow : starts_[i + 1].cpuMs) - start.cpuMs, start.what};
    }
    // Only the last one can reach into the next interval.
    if (forget && starts_.size() > 1) starts_.erase(starts_.begin(), starts_.end() - 1);
    return longest;
}

// Returns false, so every event still reaches its receiver. Past 4096 starts nothing more is
// recorded, and the last recorded piece then stretches to now.
bool EventTrail::eventFilter(QObject* receiver, QEvent* event) {
    if (starts_.size() < 4096) {
        std::string what =
            std::to_string(static_cast<int>(event->type())) + " " + receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty()) what += " " + receiver->objectName().toStdString();
        if (const QObject* parent = receiver->parent(); parent && receiver->objectName().isEmpty())
            what += std::string(" in ") + parent->metaObject()->className() + " " +
                    parent->objectName().toStdString();
        starts_.push_back({Steady::now(), threadCpuMs(), std::move(what)});
    }
    return false;
}

} // namespace kolvex
