/*
 * Turns Windows USB arrivals and removals into TUsbClass's OnArrival and OnRemoval signals.
 * startPlatformSources builds a PlatformSource. That source makes a message-only window, stores
 * the owning TUsbClass in the window's user data and registers the window for device-interface
 * notifications. The static window procedure reads the owner back and emits the signals. The
 * source counts as Windows only when both the window and the registration exist. Destroying it
 * through the deleter unregisters the notification before the window is destroyed.
 */
#include "link/TUsbClass.h"

#include <windows.h>

#include <dbt.h>

namespace kolvex {

// A hidden message-only window registered for the arrival and removal of any USB device interface.
// The device-change message is sent, not posted, so it reaches only the window procedure.
struct TUsbClass::PlatformSource {
    explicit PlatformSource(TUsbClass* owner) {
        static const wchar_t* className = L"KolvexUsbNotifier";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PlatformSource::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass); // fails harmlessly when already registered
        window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
        if (!window) return;
        // This is stored before the registration so that the static windowProc can find its owner.
        // A device-change message that finds no owner here is answered without a signal.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        static const GUID usbDeviceInterface = {
            0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
        DEV_BROADCAST_DEVICEINTERFACE_W filter{};
        filter.dbcc_size = sizeof(filter);
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = usbDeviceInterface;
        registration = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    ~PlatformSource() {
        // Each handle is released only if it was created, and the registration goes before the
        // window it was made for.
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
                // The signals carry empty arguments: which device came or went is not read from
                // the broadcast.
                if (arrival) emit owner->OnArrival({}, {}, {});
                if (removal) emit owner->OnRemoval({}, {}, {});
            }
            // Every device-change message is answered TRUE, whether or not it led to a signal.
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND window = nullptr;
    HDEVNOTIFY registration = nullptr;
};

void TUsbClass::PlatformSourceDeleter::operator()(PlatformSource* source) const {
    delete source;
}

void TUsbClass::startPlatformSources() {
    platform_.reset(new PlatformSource(this));
    // When the window or the registration failed, platform_ is still kept, but source_ keeps its
    // earlier value.
    if (platform_->ok()) source_ = Source::Windows;
}

} // namespace kolvex
