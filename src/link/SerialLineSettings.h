#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace kolvex {

// Line settings as the D2XX calls give them. The chip keeps them between opens, so a serial driver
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

// The line settings of every device a driver opened; shared with open ports, which may outlive it.
class SerialLineMemory {
public:
    // The settings the next open of this device applies (the defaults for an unknown one).
    SerialLineSettings recall(const std::string& device) {
        std::lock_guard lock(mutex_);
        const auto found = settings_.find(device);
        return found == settings_.end() ? SerialLineSettings{} : found->second;
    }
    void remember(const std::string& device, const SerialLineSettings& settings) {
        std::lock_guard lock(mutex_);
        settings_[device] = settings;
    }

private:
    std::mutex mutex_;
    std::map<std::string, SerialLineSettings> settings_;
};

} // namespace kolvex
