#pragma once

#include "link/FtStatus.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kolvex {

// One opened converter. The calls map one to one onto the driver library's per-device calls.
class Port {
public:
    virtual ~Port() = default;

    virtual FtStatus setBaudRate(std::uint32_t baud) = 0;
    virtual FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                            std::uint8_t parity) = 0;
    virtual FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xonChar,
                                    std::uint8_t xoffChar) = 0;
    virtual FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) = 0;
    virtual FtStatus getQueueStatus(std::uint32_t& rxBytes) = 0;
    // Returns when count bytes have arrived or the read time-out has run out, with what came by then.
    virtual FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) = 0;
    virtual FtStatus getDriverVersion(std::uint32_t& version) = 0;
    virtual FtStatus close() = 0;
    // False once the converter behind this handle is gone (pulled out, its tty hung up): nothing more
    // is sent to it. Shows no box. A port that cannot tell answers true.
    virtual bool present() { return true; }
};

// The list of attached converters and the way to open one: D2XX, the Linux serial driver or the
// virtual converter.
class ConverterDriver {
public:
    virtual ~ConverterDriver() = default;

    virtual std::string name() const = 0;
    virtual FtStatus deviceCount(std::uint32_t& count) = 0;
    // On success text holds the description (up to its first NUL, at most 64 characters);
    // on failure text is left as it was.
    virtual FtStatus description(std::uint32_t index, std::string& text) = 0;
    // As description(), at most 16 characters.
    virtual FtStatus serialNumber(std::uint32_t index, std::string& text) = 0;
    virtual FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) = 0;
    virtual FtStatus libraryVersion(std::uint32_t& version) = 0;

    // The driver for the support report, in the run's language: its library by file name, or the
    // device that has converterDescription. Never a path outside the program's own files.
    virtual std::string describe(const std::string& converterDescription) const { return name(); }
    // Why the last open failed, where the driver knows more than its status; empty otherwise.
    virtual std::string openHint() const { return {}; }
    // The last open failed because another program holds the converter, where the driver can tell.
    virtual bool openRefusedInUse() const { return false; }
    // The device node the driver was told to use, to be watched for coming and going; empty when the
    // driver finds its converter in the device list.
    virtual std::string watchedPath() const { return {}; }
};

} // namespace kolvex
