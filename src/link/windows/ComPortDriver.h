#pragma once

#include "link/Port.h"
#include "link/SerialLineSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kolvex {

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

private:
    const ComDevice* listedLocked(std::uint32_t index);

    std::string port_; // empty: every listed COM port
    mutable std::mutex mutex_;
    std::vector<ComDevice> listed_;
    bool listRead_ = false;
    std::string lastOpenError_;
    std::shared_ptr<SerialLineMemory> memory_;
};

} // namespace kolvex
