/*
 * Serves the converter-driver calls from sysfs listings. deviceCount replaces a mutex-guarded
 * cached list; description and serialNumber index into that list, reading it first if it was never
 * read. openByDescription instead searches a fresh list and records the failure text and in-use
 * flag for later queries. One settings memory is shared with every opened port, so line settings
 * carry over to the next open of the same tty.
 */
#include "link/linux/SerialDriver.h"

#include "language/Language.h"

#include <algorithm>

namespace kolvex {

SerialDriver::SerialDriver(std::string sysfsRoot, std::string devRoot)
    : sysfsRoot_(std::move(sysfsRoot))
    , devRoot_(std::move(devRoot))
    , memory_(std::make_shared<SerialLineMemory>()) {}

std::unique_ptr<SerialDriver> SerialDriver::forPort(std::string devicePath, std::string sysfsRoot) {
    // Only sysfsRoot is passed: with port_ set, listDevices never consults devRoot_.
    auto driver = std::make_unique<SerialDriver>(std::move(sysfsRoot));
    driver->port_ = std::move(devicePath);
    return driver;
}

std::vector<SerialDevice> SerialDriver::listDevices() const {
    // Exactly one entry, whether or not the path exists.
    if (!port_.empty()) return {namedSerialDevice(port_, sysfsRoot_, portDescription)};
    return listUsbSerialDevices(sysfsRoot_, devRoot_);
}

std::string SerialDriver::lastOpenError() const {
    std::lock_guard lock(mutex_);
    return lastOpenError_;
}

SerialLineSettings SerialDriver::rememberedSettings(const std::string& ttyName) const {
    return memory_->recall(ttyName);
}

FtStatus SerialDriver::deviceCount(std::uint32_t& count) {
    // Sysfs is read before the lock is taken; the cache is then replaced whole, so indexes refer
    // to this listing until the next count.
    std::vector<SerialDevice> devices = listDevices();
    std::lock_guard lock(mutex_);
    listed_ = std::move(devices);
    listRead_ = true;
    count = static_cast<std::uint32_t>(listed_.size());
    return FtOk;
}

// Callers hold mutex_. An index at or past the list size gives null, which callers report as not
// found.
const SerialDevice* SerialDriver::listedLocked(std::uint32_t index) {
    if (!listRead_) {
        listed_ = listDevices();
        listRead_ = true;
    }
    return index < listed_.size() ? &listed_[index] : nullptr;
}

FtStatus SerialDriver::description(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    const SerialDevice* device = listedLocked(index);
    if (!device) return FtDeviceNotFound;
    text = device->description;
    return FtOk;
}

FtStatus SerialDriver::serialNumber(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    const SerialDevice* device = listedLocked(index);
    if (!device) return FtDeviceNotFound;
    text = device->serial;
    return FtOk;
}

FtStatus SerialDriver::openByDescription(const std::string& description, std::unique_ptr<Port>& port) {
    const std::vector<SerialDevice> devices = listDevices();
    std::lock_guard lock(mutex_);
    // Both are reset first, so a description with no match leaves an empty error text and no
    // in-use flag.
    lastOpenError_.clear();
    lastOpenInUse_ = false;
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const SerialDevice& d) { return d.description == description; });
    if (device == devices.end()) return FtDeviceNotFound;
    // The first match wins, in tty-number order: two converters with this description on ttyUSB0
    // and ttyUSB3 open ttyUSB0.
    return openSerialPort(*device, memory_, port, lastOpenError_, &lastOpenInUse_);
}

bool SerialDriver::openRefusedInUse() const {
    std::lock_guard lock(mutex_);
    return lastOpenInUse_;
}

std::string SerialDriver::describe(const std::string& converterDescription) const {
    std::string text = messageText(QT_TRANSLATE_NOOP("Messages", "sériový ovladač Linuxu"));
    for (const SerialDevice& device : listDevices()) {
        if (device.description != converterDescription) continue;
        const std::string& path = device.devicePath;
        // rfind at 0 tests the prefix; outside /dev only the part after the last slash is kept, so
        // /tmp/pty7 shows as pty7.
        text += ", " + (path.rfind("/dev/", 0) == 0 ? path : path.substr(path.find_last_of('/') + 1));
        break;
    }
    return text;
}

FtStatus SerialDriver::libraryVersion(std::uint32_t& version) {
    version = 0;
    return FtOk;
}

} // namespace kolvex
