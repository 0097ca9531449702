#pragma once

#include "emulator/VirtualModule.h"
#include "link/Clock.h"
#include "link/Port.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kolvex {

struct ConverterIdentity {
    std::string description = "KX_USBLNK v2.0";
    std::string serial = "KX000001";
    std::uint32_t driverVersion = 0x20812;
};

// Line settings last applied through a port, for tests.
struct LineSettings {
    std::uint32_t baudRate = 0;
    std::uint32_t readTimeoutMs = 0;
    std::uint32_t writeTimeoutMs = 0;
    std::uint8_t wordLength = 0, stopBits = 0, parity = 0;
    std::uint16_t flowControl = 0xFFFF;
    std::uint8_t xon = 0, xoff = 0;
};

// The KX_USBLNK converter with a module on its single-wire line: every byte sent comes back as an
// echo, bytes are paced at 9600 Bd, the module answers after a short latency. Thread-safe, so the
// window may plug and unplug it while the link thread waits on a read.
class VirtualConverter : public std::enable_shared_from_this<VirtualConverter> {
public:
    static constexpr Clock::Duration byteTime{1042}; // 10 bits at 9600 Bd
    static constexpr Clock::Duration answerLatency{1000};

    VirtualConverter(Clock& clock, std::shared_ptr<VirtualModule> module, ConverterIdentity identity = {});

    const ConverterIdentity& identity() const { return identity_; }
    VirtualModule& module() { return *module_; }
    std::shared_ptr<VirtualModule> modulePtr() { return module_; }
    void setModule(std::shared_ptr<VirtualModule> module);

    void setEcho(bool on);
    // Time a byte takes on the line; zero delivers at once.
    void setByteTime(Clock::Duration perByte);
    bool plugged() const;
    void plug();
    void unplug();
    // The converter disappears when the clock reaches this time.
    void unplugAt(Clock::Duration when);

    LineSettings lineSettings() const;
    bool isOpen() const;
    int openCount() const;
    // Calls on an open handle refused because the converter was not there: a program that sees the
    // first such failure for what it is makes no second one.
    int callsWhileUnplugged() const;

    // A handle for one open; fails (status 2) while unplugged or already open.
    FtStatus open(std::unique_ptr<Port>& port);

    // The port calls, one to one.
    FtStatus setBaudRate(std::uint32_t baud);
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs);
    FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity);
    FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xon, std::uint8_t xoff);
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written);
    FtStatus getQueueStatus(std::uint32_t& rxBytes);
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got);
    FtStatus close();

    // When the next byte still on its way reaches the reader; nothing when none is.
    std::optional<Clock::Duration> nextArrival() const;

private:
    struct Arrival {
        Clock::Duration at;
        std::uint8_t byte;
    };
    bool presentLocked() const;
    FtStatus refuseWhileUnplugged();
    std::size_t arrivedLocked(Clock::Duration now) const;

    Clock& clock_;
    std::shared_ptr<VirtualModule> module_;
    ConverterIdentity identity_;
    mutable std::mutex mutex_;
    std::deque<Arrival> rx_;
    Clock::Duration lineFreeAt_{0};
    LineSettings settings_;
    bool echo_ = true;
    Clock::Duration byteTime_ = byteTime;
    bool plugged_ = true;
    std::optional<Clock::Duration> unplugAt_;
    bool open_ = false;
    int openCount_ = 0;
    int callsWhileUnplugged_ = 0;
};

// The device list of the virtual world: any number of converters, of which only the plugged ones
// are listed, in the order they were added.
class VirtualDriver final : public ConverterDriver {
public:
    explicit VirtualDriver(Clock& clock);

    std::shared_ptr<VirtualConverter> addConverter(std::shared_ptr<VirtualModule> module,
                                                   ConverterIdentity identity = {});
    // A non-converter device in the list (another FTDI chip, say).
    void addOtherDevice(std::string description, std::string serial);
    std::shared_ptr<VirtualConverter> converter(std::size_t n = 0) const;

    // Description queries that fail before the description arrives, per device.
    void setDescriptionDelay(int failedQueries) { descriptionDelay_ = failedQueries; }
    void setSerialFailure(bool fail) { serialFails_ = fail; }
    void setLibraryVersion(std::uint32_t version) { libraryVersion_ = version; }

    std::string name() const override { return "demo"; }
    FtStatus deviceCount(std::uint32_t& count) override;
    FtStatus description(std::uint32_t index, std::string& text) override;
    FtStatus serialNumber(std::uint32_t index, std::string& text) override;
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override;
    FtStatus libraryVersion(std::uint32_t& version) override;

    int descriptionQueries() const { return descriptionQueries_; }

private:
    struct Device {
        std::shared_ptr<VirtualConverter> converter; // null for another device
        std::string description;
        std::string serial;
        bool present() const;
    };
    std::vector<const Device*> listedLocked() const;

    Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<Device> devices_;
    int descriptionDelay_ = 0;
    std::vector<int> queriesSeen_;
    bool serialFails_ = false;
    std::uint32_t libraryVersion_ = 0x30206;
    int descriptionQueries_ = 0;
};

// Puts the converter's line as the converter search leaves it (9600 Bd 8N1, no flow control, 350 ms
// read time-out), for runs that go straight to a module operation.
void setUpLineAsSearched(VirtualDriver& driver, const VirtualConverter& converter);

} // namespace kolvex
