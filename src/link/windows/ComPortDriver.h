#pragma once

#include "link/Port.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kolvex {

// Line settings as the D2XX calls give them; the chip keeps them between opens, so the driver
// remembers them per port and puts them back on every open.
struct ComLineSettings {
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

// One COM port as the device manager lists it.
struct ComDevice {
    std::string portName;    // "COM5"
    std::string devicePath;  // "\\.\COM5"
    std::string description; // the USB product string as the chip reports it, at most 64 characters
    std::string serial;      // the USB serial string, at most 16 characters
};

// The converter through the virtual COM port of the driver Windows installs for it. The list
// comes from the device manager (SetupAPI) only, so listing opens nothing; only the port asked for
// by its description is opened, without sharing (one user at a time, as a D2XX open).
// Written on the Win32 comm calls rather than a serial-port library: Qt's serial module is not in
// the Qt we build for Windows, and its reads wait for "ready read" signals of an event loop, while
// an operation needs one blocking read that ends exactly at its own time-out on the link thread.
// Statuses follow D2XX as the Linux serial driver's do.
class ComPortDriver final : public ConverterDriver {
public:
    static constexpr std::size_t descriptionChars = 64;
    static constexpr std::size_t serialChars = 16;
    static constexpr std::uint32_t minWriteWaitMs = 1000;
    static constexpr const char* portDescription = "KX_USBLNK v2.? (--port)";

    ComPortDriver();

    // Only this port (COM5 or \\.\COM5), which the user named as the converter. Where the device
    // manager knows it, its product and serial strings are used; otherwise it is listed as
    // portDescription with its name as serial number, so that the search takes it.
    static std::unique_ptr<ComPortDriver> forPort(std::string port);

    // "\\.\COM5" for "COM5"; a name that already is a device path stays as it is.
    static std::string devicePathOf(const std::string& port);

    const std::string& port() const { return port_; }

    // Every COM port whose USB device reports a description, by port number.
    std::vector<ComDevice> listDevices() const;

    // The reason the last openByDescription failed, in the run's language; empty after a
    // successful open or when no device had the description.
    std::string lastOpenError() const;

    std::string name() const override { return "serial"; }
    std::string describe(const std::string& converterDescription) const override;
    std::string openHint() const override { return lastOpenError(); }
    // Nothing to watch: a COM port that goes away is told by the device-change notices.
    std::string watchedPath() const override { return {}; }
    FtStatus deviceCount(std::uint32_t& count) override;
    FtStatus description(std::uint32_t index, std::string& text) override;
    FtStatus serialNumber(std::uint32_t index, std::string& text) override;
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override;
    FtStatus libraryVersion(std::uint32_t& version) override;

    // Shared with open ports, which may outlive the driver.
    struct Memory {
        std::mutex mutex;
        std::map<std::string, ComLineSettings> settings;
    };

private:
    const ComDevice* listedLocked(std::uint32_t index);

    std::string port_; // empty: every listed COM port
    mutable std::mutex mutex_;
    std::vector<ComDevice> listed_;
    bool listRead_ = false;
    std::string lastOpenError_;
    std::shared_ptr<Memory> memory_;
};

} // namespace kolvex
