#include "link/TUsbClass.h"

#include "link/LinkLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <libudev.h>
#endif

#ifdef Q_OS_WIN
#include <windows.h>

#include <dbt.h>
#endif

namespace kolvex {

#ifdef Q_OS_LINUX
struct TUsbClass::Monitor {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    ~Monitor() {
        if (monitor) udev_monitor_unref(monitor);
        if (context) udev_unref(context);
    }
};
#else
struct TUsbClass::Monitor {};
#endif

#ifdef Q_OS_WIN
// A hidden message-only window registered for the arrival and removal of any USB device interface.
// The device-change message is sent, not posted, so it reaches only the window procedure.
struct TUsbClass::WindowsNotification {
    explicit WindowsNotification(TUsbClass* owner) {
        static const wchar_t* className = L"KolvexUsbNotifier";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &WindowsNotification::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass); // fails harmlessly when already registered
        window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
        if (!window) return;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        static const GUID usbDeviceInterface = {
            0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof(filter);
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = usbDeviceInterface;
        registration = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    ~WindowsNotification() {
        if (registration) UnregisterDeviceNotification(registration);
        if (window) DestroyWindow(window);
    }
    bool ok() const { return window && registration; }

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DEVICECHANGE) {
            auto* owner = reinterpret_cast<TUsbClass*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            const bool arrival = wParam == DBT_DEVICEARRIVAL;
            const bool removal = wParam == DBT_DEVICEREMOVECOMPLETE;
            if (owner && header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
                if (arrival) emit owner->OnArrival({}, {}, {});
                if (removal) emit owner->OnRemoval({}, {}, {});
            }
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND window = nullptr;
    HDEVNOTIFY registration = nullptr;
};
#else
struct TUsbClass::WindowsNotification {};
#endif

TUsbClass::TUsbClass(QObject* parent)
    : TUsbClass(Options{}, parent) {}

TUsbClass::TUsbClass(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options)) {
#ifdef Q_OS_WIN
    windows_ = std::make_unique<WindowsNotification>(this);
    if (windows_->ok()) source_ = Source::Windows;
#else
    startLinuxSources();
#endif
    // No system notice tells of a watched node that is no USB device.
    if (!options_.watchedPaths.isEmpty() && !pollTimer_) startPoll();
}

void TUsbClass::startLinuxSources() {
    const bool daemonRuns = QFileInfo::exists(options_.udevControlPath);
    if (options_.useNetlink && daemonRuns && openMonitor("udev")) {
        source_ = Source::Udev;
        qCDebug(linkLog, "USB notices from the udev daemon");
        return;
    }
    if (options_.useNetlink && openMonitor("kernel")) source_ = Source::Kernel;
    if (!QFileInfo(options_.usbDevicesDir).isDir()) {
        qCDebug(linkLog, "USB notices %s; %s is no folder to poll",
                source_ == Source::Kernel ? "from the kernel" : "none", qPrintable(options_.usbDevicesDir));
        return;
    }
    startPoll();
    if (source_ == Source::None) source_ = Source::Poll;
    qCDebug(linkLog, "USB notices %s, and %s polled every %d ms",
            source_ == Source::Kernel ? "from the kernel" : "none", qPrintable(options_.usbDevicesDir),
            options_.pollIntervalMs);
}

void TUsbClass::startPoll() {
    devices_ = listDevices();
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(options_.pollIntervalMs);
    connect(pollTimer_, &QTimer::timeout, this, &TUsbClass::pollNow);
    pollTimer_->start();
}

TUsbClass::~TUsbClass() = default;

bool TUsbClass::polling() const {
    return pollTimer_ != nullptr;
}

bool TUsbClass::openMonitor(const char* netlinkName) {
#ifdef Q_OS_LINUX
    auto monitor = std::make_unique<Monitor>();
    monitor->context = udev_new();
    if (!monitor->context) return false;
    monitor->monitor = udev_monitor_new_from_netlink(monitor->context, netlinkName);
    if (!monitor->monitor) return false;
    udev_monitor_filter_add_match_subsystem_devtype(monitor->monitor, "usb", nullptr);
    if (udev_monitor_enable_receiving(monitor->monitor) < 0) return false;
    const int fd = udev_monitor_get_fd(monitor->monitor);
    if (fd < 0) return false;
    monitor_ = std::move(monitor);
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TUsbClass::monitorReadable);
    return true;
#else
    Q_UNUSED(netlinkName);
    return false;
#endif
}

void TUsbClass::monitorReadable() {
#ifdef Q_OS_LINUX
    // Drain what is there; a wake-up may also bring nothing at all.
    while (udev_device* device = udev_monitor_receive_device(monitor_->monitor)) {
        const QString action = QString::fromUtf8(udev_device_get_action(device));
        const QString type = QString::fromUtf8(udev_device_get_devtype(device));
        const QString product = QString::fromUtf8(udev_device_get_sysattr_value(device, "product"));
        udev_device_unref(device);
        devices_ = listDevices(); // the poll must not report this change a second time
        // A driver binding to an interface comes after its device node (a ttyUSB, say) exists.
        if ((action == u"add" && type == u"usb_device") || (action == u"bind" && type == u"usb_interface"))
            emit OnArrival(product, {}, {});
        else if (action == u"remove" && type == u"usb_device")
            emit OnRemoval(product, {}, {});
    }
#endif
}

QSet<QString> TUsbClass::listDevices() const {
    constexpr QDir::Filters entries = QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot;
    const QStringList names = QDir(options_.usbDevicesDir).entryList(entries);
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
    if (left) emit OnRemoval({}, {}, {});
    if (arrived) emit OnArrival({}, {}, {});
}

} // namespace kolvex
