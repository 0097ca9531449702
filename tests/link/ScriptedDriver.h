/*
 * Stands in for the converter driver and its ports in tests. ScriptedDriver serves a device list
 * and open results that the test sets in its public fields, and it records which indexes and
 * descriptions reached it. Each successful open hands out a ScriptedPort over the driver's one
 * shared PortScript. Every port call goes through PortScript::answer, which logs it as
 * "name(arguments)" and returns the status set for that name in failures, or FtOk. Because the
 * script outlives the ports, a test can set failures before an open and read the calls after the
 * port is gone.
 */
#pragma once

#include "link/Port.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kolvex::test {

// What the scripted port answers and every call it received, in order ("setBaudRate(9600)").
struct PortScript {
    // Keyed by the bare call name, such as "close"; a name not present answers FtOk.
    std::map<std::string, FtStatus> failures; // call name -> status it answers
    std::vector<std::string> calls;
    std::string readData;
    std::uint32_t driverVersion = 0x20812;
    std::uint32_t queued = 0;

    // Logs before looking up the failure, so a failing call still appears in calls.
    FtStatus answer(const std::string& call, const std::string& arguments = {}) {
        calls.push_back(call + "(" + arguments + ")");
        const auto failure = failures.find(call);
        return failure == failures.end() ? FtOk : failure->second;
    }
};

class ScriptedPort final : public Port {
public:
    explicit ScriptedPort(std::shared_ptr<PortScript> script)
        : script_(std::move(script)) {}

    FtStatus setBaudRate(std::uint32_t baud) override {
        return script_->answer("setBaudRate", std::to_string(baud));
    }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return script_->answer("setTimeouts", std::to_string(readMs) + "," + std::to_string(writeMs));
    }
    FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override {
        return script_->answer("setDataCharacteristics", std::to_string(wordLength) + "," +
                                                             std::to_string(stopBits) + "," +
                                                             std::to_string(parity));
    }
    FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xon, std::uint8_t xoff) override {
        return script_->answer("setFlowControl", std::to_string(flowControl) + "," + std::to_string(xon) +
                                                     "," + std::to_string(xoff));
    }
    // Logs the written bytes themselves as the argument, and reports every byte as written even
    // when the scripted status is a failure.
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        const FtStatus status =
            script_->answer("write", std::string(reinterpret_cast<const char*>(data), count));
        written = count;
        return status;
    }
    // rxBytes is filled from queued whatever status the script answers.
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        rxBytes = script_->queued;
        return script_->answer("getQueueStatus");
    }
    // Copies from the start of readData without consuming it, so each read returns the same
    // leading bytes. got is min(count, readData size), for example 3 when count is 16 and readData
    // holds three bytes.
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = static_cast<std::uint32_t>(std::min<std::size_t>(count, script_->readData.size()));
        std::copy_n(script_->readData.begin(), got, buffer);
        return script_->answer("read", std::to_string(count));
    }
    FtStatus getDriverVersion(std::uint32_t& version) override {
        version = script_->driverVersion;
        return script_->answer("getDriverVersion");
    }
    FtStatus close() override { return script_->answer("close"); }

private:
    std::shared_ptr<PortScript> script_;
};

// A device list whose texts and statuses the test writes; records what reached it.
class ScriptedDriver final : public ConverterDriver {
public:
    struct Device {
        std::string description;
        std::string serial;
        FtStatus descriptionStatus = FtOk;
        FtStatus serialStatus = FtOk;
    };

    std::string name() const override { return "scripted"; }
    FtStatus deviceCount(std::uint32_t& count) override {
        count = static_cast<std::uint32_t>(devices.size());
        return countStatus;
    }
    // The index is recorded even when it is out of range. text is written only when the device's
    // status is FtOk, so a failure leaves the caller's text as it was.
    FtStatus description(std::uint32_t index, std::string& text) override {
        listedIndexes.push_back(index);
        if (index >= devices.size()) return FtDeviceNotFound;
        if (devices[index].descriptionStatus == FtOk) text = devices[index].description;
        return devices[index].descriptionStatus;
    }
    FtStatus serialNumber(std::uint32_t index, std::string& text) override {
        listedIndexes.push_back(index);
        if (index >= devices.size()) return FtDeviceNotFound;
        if (devices[index].serialStatus == FtOk) text = devices[index].serial;
        return devices[index].serialStatus;
    }
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override {
        openNames.push_back(description);
        // A port is made only on FtOk, and every port shares script, so two opens feed one call
        // log.
        if (openStatus == FtOk) port = std::make_unique<ScriptedPort>(script);
        return openStatus;
    }
    FtStatus libraryVersion(std::uint32_t& version) override {
        version = library;
        return libraryStatus;
    }

    std::vector<Device> devices;
    FtStatus countStatus = FtOk;
    FtStatus openStatus = FtOk;
    FtStatus libraryStatus = FtOk;
    std::uint32_t library = 0x30206;
    std::shared_ptr<PortScript> script = std::make_shared<PortScript>();

    std::vector<std::uint32_t> listedIndexes;
    std::vector<std::string> openNames;
};

} // namespace kolvex::test
