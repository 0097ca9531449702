#pragma once

#include "link/Port.h"
#include "link/linux/SerialDiscovery.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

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

// The line settings of every tty this driver opened; shared with open ports, which may outlive it.
struct SerialLineMemory {
    std::mutex mutex;
    std::map<std::string, SerialLineSettings> settings;

    // The settings the next open of this tty applies (the defaults for an unknown one).
    SerialLineSettings recall(const std::string& ttyName);
};

inline constexpr const char* serialUdevRuleFile = "70-kolvex-usblnk.rules";
inline constexpr std::uint32_t serialMinWriteWaitMs = 1000;

// Opens the device as D2XX opens its converter: exclusively (TIOCEXCL and flock), raw, with the
// settings the memory holds for it, input from before the open dropped. On failure reason holds the
// reason in the run's language and the status is the one D2XX would give; inUse, where given, tells
// whether another program holds the device.
FtStatus openSerialPort(const SerialDevice& device, std::shared_ptr<SerialLineMemory> memory,
                        std::unique_ptr<Port>& port, std::string& reason, bool* inUse = nullptr);

} // namespace kolvex
