/*
 * Forwards each prompt to the wrapped prompter on the thread this object lives on. A call from
 * another thread queues the box onto that thread, then blocks on a condition variable until the
 * box has answered or cancel() has run. The shared Pending record carries the answer back. Once
 * cancelled, calls from other threads return false without queuing anything, and queued boxes that
 * have not run yet are skipped.
 */
#include "app/ui/QtPrompter.h"

#include <QThread>

#include <memory>

namespace kolvex {

QtPrompter::QtPrompter(Prompter& uiBoxes, QObject* parent)
    : QObject(parent)
    , boxes_(uiBoxes) {}

void QtPrompter::showMessage(BoxKind kind, const std::string& text) {
    onUiThread([this, kind, text] {
        boxes_.showMessage(kind, text);
        return true;
    });
}

bool QtPrompter::askYesNo(BoxKind kind, const std::string& text) {
    return onUiThread([this, kind, text] { return boxes_.askYesNo(kind, text); });
}

bool QtPrompter::askYesNoDefaultNo(BoxKind kind, const std::string& text) {
    return onUiThread([this, kind, text] { return boxes_.askYesNoDefaultNo(kind, text); });
}

void QtPrompter::withdrawQuestion(const std::string& text) {
    onUiThread([this, text] {
        boxes_.withdrawQuestion(text);
        return true;
    });
}

void QtPrompter::cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    answered_.notify_all();
}

bool QtPrompter::onUiThread(std::function<bool()> box) {
    // On the owner thread the box runs directly, because waiting here would block the very thread
    // that must run the queued call.
    if (QThread::currentThread() == thread()) return box();

    struct Pending {
        bool done = false;
        bool answer = false;
    };
    // The record is shared, so the queued lambda can still write to it after a cancelled caller
    // has returned.
    auto pending = std::make_shared<Pending>();
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return false;
    }
    QMetaObject::invokeMethod(
        this,
        [this, pending, box = std::move(box)] {
            {
                std::lock_guard lock(mutex_);
                if (cancelled_) return;
            }
            const bool answer = box();
            {
                std::lock_guard lock(mutex_);
                pending->answer = answer;
                pending->done = true;
            }
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    // When cancelled before an answer, the call returns false, as if answered No.
    answered_.wait(lock, [&] { return pending->done || cancelled_; });
    return pending->done && pending->answer;
}

} // namespace kolvex
