/*
 * Runs posted work one piece at a time on its own thread, through a worker object moved there, and
 * queues each completion back to the runner's thread.
 */
#include "app/ui/LinkRunner.h"

namespace kolvex {

LinkRunner::LinkRunner(QObject* parent)
    : QObject(parent)
    , worker_(new QObject) {
    thread_.setObjectName(QStringLiteral("link"));
    worker_->moveToThread(&thread_);
    thread_.start();
}

LinkRunner::~LinkRunner() {
    thread_.quit();
    thread_.wait();
    delete worker_;
}

void LinkRunner::post(std::function<void()> work, std::function<void()> done) {
    QMetaObject::invokeMethod(
        worker_,
        [this, work = std::move(work), done = std::move(done)]() mutable {
            try {
                work();
            } catch (...) {
                // nothing crosses the thread; the completion sees the work's unfinished outcome
            }
            // Queued to the runner itself, so Qt drops the completion if the runner is deleted
            // first.
            QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace kolvex
