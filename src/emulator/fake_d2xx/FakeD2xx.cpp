// A stand-in for the vendor's D2XX driver library, built for tests only: the twelve calls, served
// by whatever ConverterDriver the test attaches. It uses only the driver and port interfaces, so it
// links nothing of ours and shares the test process's objects. Variants leave calls out
// (KOLVEX_FAKE_WITHOUT_LIBRARY_VERSION, KOLVEX_FAKE_WITHOUT_IO) to exercise the missing-function path.

#include "link/D2xxApi.h"
#include "link/Port.h"

#ifdef KOLVEX_FAKE_OWN_MODULE
#include "emulator/DemoWorld.h"
#include "link/Clock.h"
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#ifdef _WIN32
#define KOLVEX_FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define KOLVEX_FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using namespace kolvex;

struct FakeState {
    std::mutex mutex;
    ConverterDriver* driver = nullptr;
    std::unique_ptr<Port> port; // behind the one open handle
    d2xx::Handle handle = nullptr;
    std::uintptr_t opens = 0;
};

#ifdef KOLVEX_FAKE_OWN_MODULE
// A program that attaches nothing (kolvex.exe in the Wine tests) gets a converter with a v4.0
// module of the fake's own, on the real clock.
ConverterDriver* ownDriver() {
    static SystemClock clock;
    static DemoWorld world(clock, DemoVersions{});
    return &world.driver();
}
#endif

FakeState& state() {
    static FakeState instance;
#ifdef KOLVEX_FAKE_OWN_MODULE
    static const bool attached = [] {
        instance.driver = ownDriver();
        return true;
    }();
    (void)attached;
#endif
    return instance;
}

// The port behind a handle, or null when it is not the open one.
Port* portFor(d2xx::Handle handle) {
    FakeState& fake = state();
    return fake.port && handle == fake.handle ? fake.port.get() : nullptr;
}

// Copies a listed text as the library does: at most capacity bytes, a NUL only when it fits.
void copyListed(const std::string& text, void* buffer, std::size_t capacity) {
    const std::size_t length = std::min(text.size(), capacity);
    std::memcpy(buffer, text.data(), length);
    if (length < capacity) static_cast<char*>(buffer)[length] = '\0';
}

template <typename Call> FtStatus withPort(d2xx::Handle handle, Call call) {
    std::lock_guard lock(state().mutex);
    Port* port = portFor(handle);
    return port ? call(*port) : FtInvalidHandle;
}

} // namespace

// The test hands the fake its driver; null detaches it and drops an open handle.
KOLVEX_FAKE_EXPORT void kolvexFakeD2xxAttach(kolvex::ConverterDriver* driver) {
    FakeState& fake = state();
    std::lock_guard lock(fake.mutex);
    fake.port.reset();
    fake.driver = driver;
}

KOLVEX_FAKE_EXPORT FtStatus FT_ListDevices(void* arg1, void* arg2, std::uint32_t flags) {
    FakeState& fake = state();
    std::lock_guard lock(fake.mutex);
    if (flags == d2xx::listNumberOnly) {
        std::uint32_t count = 0;
        const FtStatus status = fake.driver ? fake.driver->deviceCount(count) : FtOk;
        if (status == FtOk) *static_cast<std::uint32_t*>(arg1) = count;
        return status;
    }
    if (!fake.driver) return FtDeviceNotFound;
    const auto index = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(arg1));
    std::string text;
    if (flags == (d2xx::listByIndex | d2xx::openByDescription)) {
        const FtStatus status = fake.driver->description(index, text);
        if (status == FtOk) copyListed(text, arg2, d2xx::descriptionChars);
        return status;
    }
    if (flags == (d2xx::listByIndex | d2xx::openBySerialNumber)) {
        const FtStatus status = fake.driver->serialNumber(index, text);
        if (status == FtOk) copyListed(text, arg2, d2xx::serialChars);
        return status;
    }
    return FtInvalidParameter;
}

KOLVEX_FAKE_EXPORT FtStatus FT_OpenEx(void* arg1, std::uint32_t flags, d2xx::Handle* handle) {
    FakeState& fake = state();
    std::lock_guard lock(fake.mutex);
    if (flags != d2xx::openByDescription) return FtInvalidParameter;
    if (!fake.driver) return FtDeviceNotFound;
    if (fake.port) return FtDeviceNotOpened;
    const FtStatus status = fake.driver->openByDescription(static_cast<const char*>(arg1), fake.port);
    if (status != FtOk) {
        fake.port.reset();
        return status;
    }
    // A fresh value per open, so a handle kept past its close is refused.
    fake.handle = reinterpret_cast<d2xx::Handle>(++fake.opens << 4);
    *handle = fake.handle;
    return FtOk;
}

KOLVEX_FAKE_EXPORT FtStatus FT_Close(d2xx::Handle handle) {
    FakeState& fake = state();
    std::lock_guard lock(fake.mutex);
    Port* port = portFor(handle);
    if (!port) return FtInvalidHandle;
    const FtStatus status = port->close();
    if (status == FtOk) fake.port.reset();
    return status;
}

#ifndef KOLVEX_FAKE_WITHOUT_IO
KOLVEX_FAKE_EXPORT FtStatus FT_Read(d2xx::Handle handle, void* buffer, std::uint32_t bytesToRead,
                                    std::uint32_t* bytesRead) {
    return withPort(handle, [&](Port& port) {
        std::uint32_t got = 0;
        const FtStatus status = port.read(static_cast<std::uint8_t*>(buffer), bytesToRead, got);
        *bytesRead = got;
        return status;
    });
}

KOLVEX_FAKE_EXPORT FtStatus FT_Write(d2xx::Handle handle, void* buffer, std::uint32_t bytesToWrite,
                                     std::uint32_t* bytesWritten) {
    return withPort(handle, [&](Port& port) {
        std::uint32_t written = 0;
        const FtStatus status = port.write(static_cast<const std::uint8_t*>(buffer), bytesToWrite, written);
        *bytesWritten = written;
        return status;
    });
}

KOLVEX_FAKE_EXPORT FtStatus FT_GetQueueStatus(d2xx::Handle handle, std::uint32_t* rxBytes) {
    return withPort(handle, [&](Port& port) { return port.getQueueStatus(*rxBytes); });
}
#endif

KOLVEX_FAKE_EXPORT FtStatus FT_SetBaudRate(d2xx::Handle handle, std::uint32_t baudRate) {
    return withPort(handle, [&](Port& port) { return port.setBaudRate(baudRate); });
}

KOLVEX_FAKE_EXPORT FtStatus FT_SetDataCharacteristics(d2xx::Handle handle, std::uint8_t wordLength,
                                                      std::uint8_t stopBits, std::uint8_t parity) {
    return withPort(handle,
                    [&](Port& port) { return port.setDataCharacteristics(wordLength, stopBits, parity); });
}

KOLVEX_FAKE_EXPORT FtStatus FT_SetFlowControl(d2xx::Handle handle, std::uint16_t flowControl,
                                              std::uint8_t xon, std::uint8_t xoff) {
    return withPort(handle, [&](Port& port) { return port.setFlowControl(flowControl, xon, xoff); });
}

KOLVEX_FAKE_EXPORT FtStatus FT_SetTimeouts(d2xx::Handle handle, std::uint32_t readTimeout,
                                           std::uint32_t writeTimeout) {
    return withPort(handle, [&](Port& port) { return port.setTimeouts(readTimeout, writeTimeout); });
}

KOLVEX_FAKE_EXPORT FtStatus FT_GetDriverVersion(d2xx::Handle handle, std::uint32_t* version) {
    return withPort(handle, [&](Port& port) { return port.getDriverVersion(*version); });
}

#ifndef KOLVEX_FAKE_WITHOUT_LIBRARY_VERSION
KOLVEX_FAKE_EXPORT FtStatus FT_GetLibraryVersion(std::uint32_t* version) {
    FakeState& fake = state();
    std::lock_guard lock(fake.mutex);
    if (!fake.driver) return FtOtherError;
    return fake.driver->libraryVersion(*version);
}
#endif

// Our declarations of the calls and these definitions must agree.
static_assert(std::is_same_v<decltype(&FT_ListDevices), d2xx::ListDevicesFn>);
static_assert(std::is_same_v<decltype(&FT_OpenEx), d2xx::OpenExFn>);
static_assert(std::is_same_v<decltype(&FT_Close), d2xx::CloseFn>);
static_assert(std::is_same_v<decltype(&FT_SetBaudRate), d2xx::SetBaudRateFn>);
static_assert(std::is_same_v<decltype(&FT_SetDataCharacteristics), d2xx::SetDataCharacteristicsFn>);
static_assert(std::is_same_v<decltype(&FT_SetFlowControl), d2xx::SetFlowControlFn>);
static_assert(std::is_same_v<decltype(&FT_SetTimeouts), d2xx::SetTimeoutsFn>);
static_assert(std::is_same_v<decltype(&FT_GetDriverVersion), d2xx::GetDriverVersionFn>);
#ifndef KOLVEX_FAKE_WITHOUT_IO
static_assert(std::is_same_v<decltype(&FT_Read), d2xx::ReadFn>);
static_assert(std::is_same_v<decltype(&FT_Write), d2xx::WriteFn>);
static_assert(std::is_same_v<decltype(&FT_GetQueueStatus), d2xx::GetQueueStatusFn>);
#endif
#ifndef KOLVEX_FAKE_WITHOUT_LIBRARY_VERSION
static_assert(std::is_same_v<decltype(&FT_GetLibraryVersion), d2xx::GetLibraryVersionFn>);
#endif
