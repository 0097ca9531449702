#pragma once

#include "link/FrameExchange.h"
#include "link/TUsbClass.h"

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace kolvex {

// When the window searches for its converter. One USB arrival raises several events (on Linux the
// device's and its interface's): a burst runs one search, settleMs after its last event. No search
// runs beside an operation, so the converter is never opened twice: one wanted meanwhile runs once,
// when the operation ends. A removal is noticed at once, so that a running operation asks whether its
// converter is still there before its next request.
class ConverterWatch final : public QObject {
    Q_OBJECT
public:
    // operationRunning: whether the window runs an operation (or a search) now.
    ConverterWatch(int settleMs, std::function<bool()> operationRunning, QObject* parent = nullptr);
    ~ConverterWatch() override;

    // The system's hot-plug notices count as arrivals and removals from now on.
    void listen(const TUsbClass::Options& options);
    TUsbClass* notifier() const { return notifier_.get(); }
    // No search from now on: the notices stop and the settling is dropped.
    void stop();

    void arrival();
    void removal();
    // A search is wanted: due at once when no operation runs, else once the operation ends.
    // startup: the start-up search, whose notices follow it; kept when it has to wait.
    void searchWanted(bool startup);
    // The running operation has ended: the search wanted meanwhile is due.
    void operationEnded();
    bool searchQueued() const { return queued_; }

    // The removals seen so far, for the operations on the link thread.
    const RemovalNotices& removals() const { return removals_; }

signals:
    void searchDue(bool startup);

private:
    std::function<bool()> operationRunning_;
    QTimer* settle_ = nullptr;
    std::unique_ptr<TUsbClass> notifier_;
    RemovalNotices removals_;
    bool queued_ = false;
    bool startupQueued_ = false;
};

} // namespace kolvex
