#pragma once

#include "link/Port.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kolvex {

// Line settings as the D2XX calls give them. The chip keeps them between opens, so the driver
// remembers them per device and puts them back on every open.
struct SerialLineSettings {
    std::uint32_t baudRate = 9600; // the chip's own defaults: 9600 Bd 8N1, no flow control
    std::uint8_t wordLength = 8;
    std::uint8_t stopBits = 0;
    std::uint8_t parity = 0;
    std::uint16_t flowControl = 0;
    std::uint8_t xon = 0x11;
    std::uint8_t xoff = 0x13;
    std::uint32_t readTimeoutMs = 0;  // 0: a read returns at once with what is queued
    std::uint32_t writeTimeoutMs = 0; // the wait for room is never shorter than minWriteWaitMs
};

// One ttyUSB device as sysfs lists it.
struct SerialDevice {
    std::string ttyName;     // "ttyUSB0"
    std::string devicePath;  // the /dev folder joined with ttyName
    std::string description; // the USB product string as the chip reports it, at most 64 characters
    std::string serial;      // the USB serial string, at most 16 characters
};

// The converter through the kernel's FTDI driver (/dev/ttyUSBn). The device list comes from sysfs
// only, so listing opens nothing; only the converter asked for by its description is opened.
// Statuses follow D2XX: 2 not found, 3 not opened, 4 IO error, 6 invalid parameter, 7 invalid
// baud rate, 1 for calls on a closed port. Shows no boxes: a failed open leaves a plain text in
// lastOpenError() for the caller to show.
class SerialDriver final : public ConverterDriver {
public:
    static constexpr const char* udevRuleFile = "70-kolvex-usblnk.rules";
    static constexpr std::size_t descriptionChars = 64;
    static constexpr std::size_t serialChars = 16;
    static constexpr std::uint32_t minWriteWaitMs = 1000;

    // The roots are folders that hold class/tty (sysfs) and the device nodes; tests pass a fake tree.
    explicit SerialDriver(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");

    // Only this tty, which the user named as the converter (a pseudo-terminal, say). Where sysfs knows
    // its USB parent, its product and serial strings are used; otherwise it is listed as
    // portDescription with its path as serial number, so that the search takes it.
    static constexpr const char* portDescription = "KX_USBLNK v2.? (--port)";
    static std::unique_ptr<SerialDriver> forPort(std::string devicePath, std::string sysfsRoot = "/sys");

    // The tty given to forPort(); empty for a driver that lists every ttyUSB device.
    const std::string& port() const { return port_; }

    // Every ttyUSB device with a USB parent that reports a product string, by number.
    std::vector<SerialDevice> listDevices() const;

    // The reason the last openByDescription failed, in Czech; empty after a successful open or when
    // no device had the description.
    std::string lastOpenError() const;

    // The settings the next open of this device applies (the defaults for an unknown one).
    SerialLineSettings rememberedSettings(const std::string& ttyName) const;

    std::string name() const override { return "serial"; }
    // Reads the list afresh; description and serialNumber answer from that list.
    FtStatus deviceCount(std::uint32_t& count) override;
    FtStatus description(std::uint32_t index, std::string& text) override;
    FtStatus serialNumber(std::uint32_t index, std::string& text) override;
    // Opens the first listed device whose description is exactly this one.
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override;
    // There is no driver library on this path: 0, with success.
    FtStatus libraryVersion(std::uint32_t& version) override;
    // "Linux serial driver, /dev/ttyUSB0": the tty that has the converter's description, a path outside
    // /dev by its file name only.
    std::string describe(const std::string& converterDescription) const override;
    std::string openHint() const override { return lastOpenError(); }
    std::string watchedPath() const override { return port_; }

    // Shared with open ports, which may outlive the driver.
    struct Memory {
        std::mutex mutex;
        std::map<std::string, SerialLineSettings> settings;
    };

private:
    const SerialDevice* listedLocked(std::uint32_t index);

    std::string sysfsRoot_;
    std::string devRoot_;
    std::string port_; // empty: every ttyUSB device
    mutable std::mutex mutex_;
    std::vector<SerialDevice> listed_;
    bool listRead_ = false;
    std::string lastOpenError_;
    std::shared_ptr<Memory> memory_;
};

} // namespace kolvex
