#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kolvex {

// One ttyUSB device as sysfs lists it.
struct SerialDevice {
    std::string ttyName;     // "ttyUSB0"
    std::string devicePath;  // the /dev folder joined with ttyName
    std::string description; // the USB product string as the chip reports it, at most 64 characters
    std::string serial;      // the USB serial string, at most 16 characters
};

inline constexpr std::size_t serialDescriptionChars = 64;
inline constexpr std::size_t serialNumberChars = 16;

// Every ttyUSB device under sysfsRoot (a folder holding class/tty) with a USB parent that reports a
// product string, by number, with its node in devRoot. Reads sysfs only: nothing is opened.
std::vector<SerialDevice> listUsbSerialDevices(const std::string& sysfsRoot, const std::string& devRoot);

// The tty a user named, listed even when it does not exist (yet): its USB parent's product and serial
// strings where sysfs knows them, else fallbackDescription with the path as serial number.
SerialDevice namedSerialDevice(const std::string& devicePath, const std::string& sysfsRoot,
                               const std::string& fallbackDescription);

} // namespace kolvex
