/*
 * Debounces USB hot-plug notices into searches for the converter and holds a search back while an
 * operation runs. Arrivals and removals restart one single-shot timer, whose timeout asks for a
 * non-startup search. searchWanted either emits searchDue at once or queues it, and operationEnded
 * releases the queued one.
 */
#include "app/ConverterWatch.h"

#include <QTimer>

#include <utility>

namespace kolvex {

ConverterWatch::ConverterWatch(int settleMs, std::function<bool()> operationRunning, QObject* parent)
    : QObject(parent)
    , operationRunning_(std::move(operationRunning)) {
    settle_ = new QTimer(this);
    settle_->setObjectName(QStringLiteral("usbSettleTimer"));
    settle_->setSingleShot(true);
    settle_->setTimerType(Qt::PreciseTimer);
    settle_->setInterval(settleMs);
    connect(settle_, &QTimer::timeout, this, [this] { searchWanted(false); });
}

ConverterWatch::~ConverterWatch() = default;

void ConverterWatch::listen(const TUsbClass::Options& options) {
    notifier_ = std::make_unique<TUsbClass>(options);
    connect(notifier_.get(), &TUsbClass::OnArrival, this, &ConverterWatch::arrival);
    connect(notifier_.get(), &TUsbClass::OnRemoval, this, &ConverterWatch::removal);
}

void ConverterWatch::stop() {
    notifier_.reset();
    settle_->stop();
}

void ConverterWatch::arrival() {
    settle_->start(); // restarted by every event of a burst
}

void ConverterWatch::removal() {
    removals_.notice(); // at once: the running operation must not wait for the settling
    settle_->start();
}

void ConverterWatch::searchWanted(bool startup) {
    if (operationRunning_()) {
        // Several searches wanted during one operation collapse into one; a startup request among
        // them makes the queued one a startup search.
        queued_ = true;
        startupQueued_ |= startup;
        return;
    }
    emit searchDue(startup);
}

void ConverterWatch::operationEnded() {
    // exchange clears both flags before emitting, so a handler that starts a new operation queues
    // afresh.
    if (!std::exchange(queued_, false)) return;
    emit searchDue(std::exchange(startupQueued_, false));
}

} // namespace kolvex
