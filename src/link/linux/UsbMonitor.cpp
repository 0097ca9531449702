#include "link/TUsbClass.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

namespace kolvex {

// A udev monitor of USB devices, from the udev daemon or straight from the kernel.
struct TUsbClass::PlatformSource {
    explicit PlatformSource(TUsbClass& owner)
        : owner(owner) {}
    ~PlatformSource() {
        if (monitor) udev_monitor_unref(monitor);
        if (context) udev_unref(context);
    }

    static PlatformSourcePtr open(TUsbClass& owner, const char* netlinkName) {
        PlatformSourcePtr source(new PlatformSource(owner));
        source->context = udev_new();
        if (!source->context) return nullptr;
        source->monitor = udev_monitor_new_from_netlink(source->context, netlinkName);
        if (!source->monitor) return nullptr;
        udev_monitor_filter_add_match_subsystem_devtype(source->monitor, "usb", nullptr);
        if (udev_monitor_enable_receiving(source->monitor) < 0) return nullptr;
        const int fd = udev_monitor_get_fd(source->monitor);
        if (fd < 0) return nullptr;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &owner);
        QObject::connect(notifier, &QSocketNotifier::activated, &owner,
                         [raw = source.get()] { raw->readable(); });
        return source;
    }

    void readable() {
        // Drain what is there; a wake-up may also bring nothing at all.
        while (udev_device* device = udev_monitor_receive_device(monitor)) {
            const QString action = QString::fromUtf8(udev_device_get_action(device));
            const QString type = QString::fromUtf8(udev_device_get_devtype(device));
            const QString product = QString::fromUtf8(udev_device_get_sysattr_value(device, "product"));
            udev_device_unref(device);
            owner.devices_ = owner.listDevices(); // the poll must not report this change a second time
            // A driver binding to an interface comes after its device node (a ttyUSB, say) exists.
            if ((action == u"add" && type == u"usb_device") ||
                (action == u"bind" && type == u"usb_interface"))
                emit owner.OnArrival(product, {}, {});
            else if (action == u"remove" && type == u"usb_device")
                emit owner.OnRemoval(product, {}, {});
        }
    }

    TUsbClass& owner;
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
};

void TUsbClass::PlatformSourceDeleter::operator()(PlatformSource* source) const {
    delete source;
}

void TUsbClass::startPlatformSources() {
    const bool daemonRuns = QFileInfo::exists(options_.udevControlPath);
    if (options_.useNetlink && daemonRuns && (platform_ = PlatformSource::open(*this, "udev"))) {
        source_ = Source::Udev;
        return;
    }
    if (options_.useNetlink && (platform_ = PlatformSource::open(*this, "kernel"))) source_ = Source::Kernel;
    if (!QFileInfo(options_.usbDevicesDir).isDir()) return;
    startPoll();
    if (source_ == Source::None) source_ = Source::Poll;
}

} // namespace kolvex
