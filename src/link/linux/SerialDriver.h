#pragma once

#include "link/Port.h"
#include "link/linux/SerialDiscovery.h"
#include "link/linux/SerialPort.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kolvex {

// The converter through the kernel's FTDI driver (/dev/ttyUSBn). The device list comes from sysfs
// only, so listing opens nothing; only the converter asked for by its description is opened.
// Statuses follow D2XX: 2 not found, 3 not opened, 4 IO error, 6 invalid parameter, 7 invalid
// baud rate, 1 for calls on a closed port. Shows no boxes: a failed open leaves a plain text in
// lastOpenError() for the caller to show.
class SerialDriver final : public ConverterDriver {
public:
    static constexpr const char* udevRuleFile = serialUdevRuleFile;
    static constexpr std::size_t descriptionChars = serialDescriptionChars;
    static constexpr std::size_t serialChars = serialNumberChars;
    static constexpr std::uint32_t minWriteWaitMs = serialMinWriteWaitMs;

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
    bool openRefusedInUse() const override;
    std::string watchedPath() const override { return port_; }

private:
    const SerialDevice* listedLocked(std::uint32_t index);

    std::string sysfsRoot_;
    std::string devRoot_;
    std::string port_; // empty: every ttyUSB device
    mutable std::mutex mutex_;
    std::vector<SerialDevice> listed_;
    bool listRead_ = false;
    std::string lastOpenError_;
    bool lastOpenInUse_ = false;
    std::shared_ptr<SerialLineMemory> memory_;
};

} // namespace kolvex
