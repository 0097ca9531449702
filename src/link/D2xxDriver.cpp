#include "link/D2xxDriver.h"

#include "language/Language.h"
#include "link/D2xxApi.h"
#include "link/Platform.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace kolvex {

namespace {

// One loaded driver library with its entry points, looked up once; a missing one stays null.
// Never unloaded: ports and drivers may hold it for the process's life.
class D2xxLibrary {
public:
    // Null when the library cannot be loaded; the next call tries again.
    static const D2xxLibrary* load(const std::string& path) {
        static std::mutex mutex;
        static auto* loaded = new std::map<std::string, const D2xxLibrary*>;
        std::lock_guard lock(mutex);
        if (auto found = loaded->find(path); found != loaded->end()) return found->second;
        void* handle = platform::loadLibrary(path);
        if (!handle) return nullptr;
        auto* library = new D2xxLibrary;
        for (std::size_t i = 0; i < d2xx::functionCount; ++i)
            library->entries_[i] = platform::libraryFunction(handle, d2xx::functionNames[i]);
        loaded->emplace(path, library);
        return library;
    }

    template <typename Fn> Fn entry(d2xx::Function function) const {
        return reinterpret_cast<Fn>(entries_[static_cast<std::size_t>(function)]);
    }

private:
    std::array<void*, d2xx::functionCount> entries_{};
};

// Binds one call: the status is 18 or 19 without a call, else what the library answers.
template <typename Fn, typename... Args>
FtStatus callLibrary(const D2xxLibrary* library, d2xx::Function function, Args... args) {
    if (!library) return FtLibraryMissing;
    const auto fn = library->entry<Fn>(function);
    if (!fn) return FtFunctionMissing;
    return fn(args...);
}

class D2xxPort final : public Port {
public:
    D2xxPort(const D2xxLibrary* library, d2xx::Handle handle)
        : library_(library)
        , handle_(handle) {}
    // A port dropped without a close must not keep the converter open for the next operation.
    ~D2xxPort() override {
        if (!closed_) close();
    }

    FtStatus setBaudRate(std::uint32_t baud) override {
        return call<d2xx::SetBaudRateFn>(d2xx::Function::SetBaudRate, baud);
    }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return call<d2xx::SetTimeoutsFn>(d2xx::Function::SetTimeouts, readMs, writeMs);
    }
    FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override {
        return call<d2xx::SetDataCharacteristicsFn>(d2xx::Function::SetDataCharacteristics, wordLength,
                                                    stopBits, parity);
    }
    FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xonChar, std::uint8_t xoffChar) override {
        return call<d2xx::SetFlowControlFn>(d2xx::Function::SetFlowControl, flowControl, xonChar, xoffChar);
    }
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        // The library's argument is not const, but it only reads the bytes.
        return transfer<d2xx::WriteFn>(d2xx::Function::Write, const_cast<std::uint8_t*>(data), count,
                                       written);
    }
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        std::uint32_t queued = 0;
        const FtStatus status = call<d2xx::GetQueueStatusFn>(d2xx::Function::GetQueueStatus, &queued);
        if (status == FtOk) rxBytes = queued;
        return status;
    }
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        return transfer<d2xx::ReadFn>(d2xx::Function::Read, buffer, count, got);
    }
    FtStatus getDriverVersion(std::uint32_t& version) override {
        std::uint32_t value = 0;
        const FtStatus status = call<d2xx::GetDriverVersionFn>(d2xx::Function::GetDriverVersion, &value);
        if (status == FtOk) version = value;
        return status;
    }
    FtStatus close() override {
        const FtStatus status = call<d2xx::CloseFn>(d2xx::Function::Close);
        if (status == FtOk) closed_ = true;
        return status;
    }
    // The library has no call for it: the cheapest per-device call answers IO error or not found
    // once the device has been pulled out.
    bool present() override {
        std::uint32_t queued = 0;
        const FtStatus status = call<d2xx::GetQueueStatusFn>(d2xx::Function::GetQueueStatus, &queued);
        return status != FtIoError && status != FtDeviceNotFound;
    }

private:
    // After a successful close the handle is stale; the library is not handed it again.
    template <typename Fn, typename... Args> FtStatus call(d2xx::Function function, Args... args) {
        if (closed_) return FtInvalidHandle;
        return callLibrary<Fn>(library_, function, handle_, args...);
    }

    // Read and write answer a byte count, taken from the library only when it was called.
    template <typename Fn>
    FtStatus transfer(d2xx::Function function, std::uint8_t* buffer, std::uint32_t count,
                      std::uint32_t& done) {
        done = 0;
        if (closed_) return FtInvalidHandle;
        if (!library_) return FtLibraryMissing;
        const auto fn = library_->entry<Fn>(function);
        if (!fn) return FtFunctionMissing;
        std::uint32_t counter = 0;
        const FtStatus status = fn(handle_, buffer, count, &counter);
        // A count beyond the request would send callers past their buffer.
        done = std::min(counter, count);
        return status;
    }

    const D2xxLibrary* library_;
    d2xx::Handle handle_;
    bool closed_ = false;
};

} // namespace

D2xxDriver::D2xxDriver(std::string libraryPath)
    : path_(resolveLibraryPath(libraryPath)) {}

std::string D2xxDriver::defaultLibraryPath() {
    return platform::d2xxLibraryName();
}

std::string D2xxDriver::resolveLibraryPath(const std::string& libraryPath) {
    if (!libraryPath.empty()) return libraryPath;
    if (const char* fromEnvironment = std::getenv(libraryEnvironmentVariable);
        fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return defaultLibraryPath();
}

bool D2xxDriver::libraryLoads(const std::string& libraryPath) {
    return D2xxLibrary::load(resolveLibraryPath(libraryPath)) != nullptr;
}

FtStatus D2xxDriver::deviceCount(std::uint32_t& count) {
    std::uint32_t listed = 0;
    const FtStatus status =
        callLibrary<d2xx::ListDevicesFn>(D2xxLibrary::load(path_), d2xx::Function::ListDevices,
                                         static_cast<void*>(&listed), nullptr, d2xx::listNumberOnly);
    if (status == FtOk) count = listed;
    return status;
}

FtStatus D2xxDriver::listedText(std::uint32_t index, std::uint32_t flags, std::size_t capacity,
                                std::string& text) {
    // Room past the capacity: a library that puts a NUL after a full-length text must not overrun.
    std::array<char, d2xx::descriptionChars + 1> buffer{};
    const FtStatus status =
        callLibrary<d2xx::ListDevicesFn>(D2xxLibrary::load(path_), d2xx::Function::ListDevices,
                                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)),
                                         static_cast<void*>(buffer.data()), d2xx::listByIndex | flags);
    if (status == FtOk) text.assign(buffer.data(), strnlen(buffer.data(), capacity));
    return status;
}

FtStatus D2xxDriver::description(std::uint32_t index, std::string& text) {
    return listedText(index, d2xx::openByDescription, d2xx::descriptionChars, text);
}

FtStatus D2xxDriver::serialNumber(std::uint32_t index, std::string& text) {
    return listedText(index, d2xx::openBySerialNumber, d2xx::serialChars, text);
}

FtStatus D2xxDriver::openByDescription(const std::string& description, std::unique_ptr<Port>& port) {
    std::array<char, d2xx::openNameChars + 1> openName{};
    description.copy(openName.data(), d2xx::openNameChars);
    d2xx::Handle handle = nullptr;
    const D2xxLibrary* library = D2xxLibrary::load(path_);
    const FtStatus status =
        callLibrary<d2xx::OpenExFn>(library, d2xx::Function::OpenEx, static_cast<void*>(openName.data()),
                                    d2xx::openByDescription, &handle);
    // The library stays loaded, so the port may keep its entry points.
    if (status == FtOk) port = std::make_unique<D2xxPort>(library, handle);
    return status;
}

std::string D2xxDriver::describe(const std::string&) const {
    const std::string fileName = path_.substr(path_.find_last_of('/') + 1);
    return messageText(QT_TRANSLATE_NOOP("Messages", "D2XX, knihovna %1"),
                       {QString::fromStdString(fileName)});
}

FtStatus D2xxDriver::libraryVersion(std::uint32_t& version) {
    std::uint32_t value = 0;
    const FtStatus status = callLibrary<d2xx::GetLibraryVersionFn>(D2xxLibrary::load(path_),
                                                                   d2xx::Function::GetLibraryVersion, &value);
    if (status == FtOk) version = value;
    return status;
}

} // namespace kolvex
