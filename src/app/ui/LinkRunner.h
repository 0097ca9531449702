#pragma once

#include <QObject>
#include <QThread>

#include <functional>

namespace kolvex {

// The link thread: every exchange with the converter runs here, one piece of work at a time in the
// order posted, so the UI thread never waits for the converter. The completion runs on the thread
// that owns the runner.
class LinkRunner final : public QObject {
    Q_OBJECT
public:
    explicit LinkRunner(QObject* parent = nullptr);
    // Waits for the work that is running; release its prompter first.
    ~LinkRunner() override;

    // work runs on the link thread; an exception it lets out is swallowed there. done then runs on
    // the owner's thread, unless the runner is gone by then.
    void post(std::function<void()> work, std::function<void()> done);

private:
    QThread thread_;
    QObject* worker_;
};

} // namespace kolvex
