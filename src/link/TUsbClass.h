#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;

namespace kolvex {

// Tells the window that some USB device arrived or left; the window then searches for the
// converter again. Linux: a udev monitor of USB devices. Without a udev daemon (containers, minimal
// systems) a udev monitor opens fine and never delivers, so the kernel's own uevents are used, with
// a one-second look at the device list behind them, since a container may not get uevents at all.
// Windows: the device-interface notification of all USB devices.
class TUsbClass : public QObject {
    Q_OBJECT
public:
    enum class Source { None, Udev, Kernel, Poll, Windows };

    struct Options {
        QString udevControlPath = QStringLiteral("/run/udev/control"); // exists while the daemon runs
        QString usbDevicesDir = QStringLiteral("/sys/bus/usb/devices");
        // The converter's serial node comes a moment after its USB device: the poll watches both.
        QString ttyDir = QStringLiteral("/sys/class/tty");
        // Device nodes watched by the poll besides (a tty named by the user, which may be no USB
        // device at all): each one's appearing or vanishing counts as an arrival or a removal.
        QStringList watchedPaths;
        int pollIntervalMs = 1000;
        bool useNetlink = true; // false: only the device-list poll (tests)
    };

    explicit TUsbClass(QObject* parent = nullptr);
    explicit TUsbClass(Options options, QObject* parent = nullptr);
    ~TUsbClass() override;

    // The event source in use; polling() tells whether the device-list poll runs besides it.
    Source source() const { return source_; }
    bool polling() const;

    // One look at the device list: raises OnArrival and/or OnRemoval for what changed since the last.
    void pollNow();

signals:
    // The strings describe the device where the platform tells them; they may stay empty.
    void OnArrival(const QString& deviceDescription, const QString& storageDescription,
                   const QString& storageFriendlyName);
    void OnRemoval(const QString& deviceDescription, const QString& storageDescription,
                   const QString& storageFriendlyName);

private:
    // The platform's own notice of USB devices (link/<platform>/UsbMonitor.cpp).
    struct PlatformSource;
    // Defined beside PlatformSource, so that this header never needs its size.
    struct PlatformSourceDeleter {
        void operator()(PlatformSource* source) const;
    };
    using PlatformSourcePtr = std::unique_ptr<PlatformSource, PlatformSourceDeleter>;

    // Opens the platform's source and sets source_; may start the poll.
    void startPlatformSources();
    void startPoll();
    QSet<QString> listDevices() const;

    Options options_;
    Source source_ = Source::None;
    PlatformSourcePtr platform_;
    QTimer* pollTimer_ = nullptr;
    QSet<QString> devices_;
};

} // namespace kolvex
