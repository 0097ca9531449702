/*
 * Watches USB devices arriving and leaving, and raises OnArrival or OnRemoval. The constructor
 * starts the platform source first. When there are watched paths and no poll runs yet, it also
 * starts a timer. On each tick the timer takes a snapshot of the USB and tty directory entries and
 * of the watched paths, and compares it with the previous one. Signals from the poll carry empty
 * strings.
 */
#include "link/TUsbClass.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace kolvex {

TUsbClass::TUsbClass(QObject* parent)
    : TUsbClass(Options{}, parent) {}

TUsbClass::TUsbClass(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options)) {
    // startPlatformSources may already have started the poll, and the pollTimer_ check keeps a
    // second timer from starting.
    startPlatformSources();
    // No system notice tells of a watched node that is no USB device.
    if (!options_.watchedPaths.isEmpty() && !pollTimer_) startPoll();
}

TUsbClass::~TUsbClass() = default;

void TUsbClass::startPoll() {
    // The first snapshot is taken before the timer runs, so a tick reports only what changed after
    // it.
    devices_ = listDevices();
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(options_.pollIntervalMs);
    connect(pollTimer_, &QTimer::timeout, this, &TUsbClass::pollNow);
    pollTimer_->start();
}

bool TUsbClass::polling() const {
    return pollTimer_ != nullptr;
}

QSet<QString> TUsbClass::listDevices() const {
    constexpr QDir::Filters entries = QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot;
    const QStringList names = QDir(options_.usbDevicesDir).entryList(entries);
    // The prefixes "tty/" and "watched:" keep tty nodes and watched paths from matching a name in
    // the USB directory.
    QSet<QString> devices(names.begin(), names.end());
    // A look between the USB device's arrival and its driver's binding would miss the serial node.
    for (const QString& tty : QDir(options_.ttyDir).entryList({QStringLiteral("ttyUSB*")}, entries))
        devices.insert(QStringLiteral("tty/") + tty);
    for (const QString& path : options_.watchedPaths)
        if (QFileInfo::exists(path)) devices.insert(QStringLiteral("watched:") + path);
    return devices;
}

void TUsbClass::pollNow() {
    const QSet<QString> now = listDevices();
    const bool arrived = !(now - devices_).isEmpty();
    const bool left = !(devices_ - now).isEmpty();
    devices_ = now;
    // Removal is emitted before arrival, so a device swapped within one interval raises both
    // signals, in that order.
    if (left) emit OnRemoval({}, {}, {});
    if (arrived) emit OnArrival({}, {}, {});
}

} // namespace kolvex
