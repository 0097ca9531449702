/*
 * Simulates a USB serial converter in virtual time. VirtualConverter keeps the line settings, the
 * plug state and a receive queue of bytes, each stamped with the moment it arrives. write() hands
 * each byte to the module and queues its echo and the module's answers at computed moments. read()
 * sleeps on the Clock until enough bytes have arrived or the time-out ends. VirtualPort is the
 * handle open() gives out and forwards each call to its converter, and VirtualDriver lists
 * devices, hides unplugged converters and opens them by description. Converter state is guarded by
 * mutex_, and a call on an unplugged converter fails with FtIoError and is counted.
 */
#include "emulator/VirtualConverter.h"

#include <algorithm>

namespace kolvex {

namespace {

// One open of a virtual converter.
class VirtualPort final : public Port {
public:
    explicit VirtualPort(std::shared_ptr<VirtualConverter> converter)
        : converter_(std::move(converter)) {}
    // A port destroyed without close() still clears the converter's open flag, so the next open()
    // can succeed.
    ~VirtualPort() override {
        if (!closed_) converter_->close();
    }

    FtStatus setBaudRate(std::uint32_t baud) override { return converter_->setBaudRate(baud); }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return converter_->setTimeouts(readMs, writeMs);
    }
    FtStatus setDataCharacteristics(std::uint8_t w, std::uint8_t s, std::uint8_t p) override {
        return converter_->setDataCharacteristics(w, s, p);
    }
    FtStatus setFlowControl(std::uint16_t f, std::uint8_t xon, std::uint8_t xoff) override {
        return converter_->setFlowControl(f, xon, xoff);
    }
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        return converter_->write(data, count, written);
    }
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override { return converter_->getQueueStatus(rxBytes); }
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        return converter_->read(buffer, count, got);
    }
    FtStatus getDriverVersion(std::uint32_t& version) override {
        version = converter_->identity().driverVersion;
        return FtOk;
    }
    // A second close gives FtInvalidHandle and leaves the converter alone.
    FtStatus close() override {
        if (closed_) return FtInvalidHandle;
        closed_ = true;
        return converter_->close();
    }
    // Follows the converter's plug state, including a scheduled unplug moment that has passed.
    bool present() override { return converter_->plugged(); }

private:
    std::shared_ptr<VirtualConverter> converter_;
    bool closed_ = false;
};

} // namespace

VirtualConverter::VirtualConverter(Clock& clock, std::shared_ptr<VirtualModule> module,
                                   ConverterIdentity identity)
    : clock_(clock)
    , module_(std::move(module))
    , identity_(std::move(identity)) {}

void VirtualConverter::setModule(std::shared_ptr<VirtualModule> module) {
    std::lock_guard lock(mutex_);
    module_ = std::move(module);
}

void VirtualConverter::setEcho(bool on) {
    std::lock_guard lock(mutex_);
    echo_ = on;
}

void VirtualConverter::setByteTime(Clock::Duration perByte) {
    std::lock_guard lock(mutex_);
    byteTime_ = perByte;
}

// Present means plugged and, if an unplug moment is set, that moment not yet reached. The caller
// holds mutex_.
bool VirtualConverter::presentLocked() const {
    return plugged_ && !(unplugAt_ && clock_.now() >= *unplugAt_);
}

// Counted for callsWhileUnplugged(); the caller holds mutex_.
FtStatus VirtualConverter::refuseWhileUnplugged() {
    ++callsWhileUnplugged_;
    return FtIoError;
}

int VirtualConverter::callsWhileUnplugged() const {
    std::lock_guard lock(mutex_);
    return callsWhileUnplugged_;
}

bool VirtualConverter::plugged() const {
    std::lock_guard lock(mutex_);
    return presentLocked();
}

// Also clears a scheduled unplug; the open flag is left as it was.
void VirtualConverter::plug() {
    std::lock_guard lock(mutex_);
    plugged_ = true;
    unplugAt_.reset();
    settings_ = {}; // a fresh chip starts with its own defaults
}

// Bytes not yet read are dropped. open_ stays set, so the old port must still be closed or
// destroyed before a new open succeeds.
void VirtualConverter::unplug() {
    std::lock_guard lock(mutex_);
    plugged_ = false;
    rx_.clear();
}

void VirtualConverter::unplugAt(Clock::Duration when) {
    std::lock_guard lock(mutex_);
    unplugAt_ = when;
}

LineSettings VirtualConverter::lineSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

bool VirtualConverter::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

int VirtualConverter::openCount() const {
    std::lock_guard lock(mutex_);
    return openCount_;
}

// Only one port at a time: a second open while one is open, or any open while unplugged, reports
// FtDeviceNotFound.
FtStatus VirtualConverter::open(std::unique_ptr<Port>& port) {
    {
        std::lock_guard lock(mutex_);
        if (!presentLocked() || open_) return FtDeviceNotFound;
        open_ = true;
        ++openCount_;
        // Bytes left over from an earlier open are dropped.
        rx_.clear();
    }
    // shared_from_this requires the converter itself to be owned by a shared_ptr; the port keeps
    // it alive.
    port = std::make_unique<VirtualPort>(shared_from_this());
    return FtOk;
}

FtStatus VirtualConverter::close() {
    std::lock_guard lock(mutex_);
    if (!open_) return FtInvalidHandle;
    open_ = false;
    return FtOk;
}

FtStatus VirtualConverter::setBaudRate(std::uint32_t baud) {
    std::lock_guard lock(mutex_);
    if (!presentLocked()) return refuseWhileUnplugged();
    settings_.baudRate = baud;
    return FtOk;
}

FtStatus VirtualConverter::setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    std::lock_guard lock(mutex_);
    if (!presentLocked()) return refuseWhileUnplugged();
    settings_.readTimeoutMs = readMs;
    settings_.writeTimeoutMs = writeMs;
    return FtOk;
}

FtStatus VirtualConverter::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                                  std::uint8_t parity) {
    std::lock_guard lock(mutex_);
    if (!presentLocked()) return refuseWhileUnplugged();
    settings_.wordLength = wordLength;
    settings_.stopBits = stopBits;
    settings_.parity = parity;
    return FtOk;
}

FtStatus VirtualConverter::setFlowControl(std::uint16_t flowControl, std::uint8_t xon, std::uint8_t xoff) {
    std::lock_guard lock(mutex_);
    if (!presentLocked()) return refuseWhileUnplugged();
    settings_.flowControl = flowControl;
    settings_.xon = xon;
    settings_.xoff = xoff;
    return FtOk;
}

FtStatus VirtualConverter::write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    std::lock_guard lock(mutex_);
    if (!presentLocked()) return refuseWhileUnplugged();
    const Clock::Duration now = clock_.now();
    // Writes follow each other on the line: this one starts when the previous write's last byte
    // has left, or now if the line is idle.
    Clock::Duration at = std::max(now, lineFreeAt_);
    auto enqueue = [this](Clock::Duration when, std::uint8_t byte) {
        // The queue stays ordered by arrival time.
        auto it = std::upper_bound(rx_.begin(), rx_.end(), when,
                                   [](Clock::Duration t, const Arrival& a) { return t < a.at; });
        // Inserting after equal times keeps bytes with the same moment in the order they were
        // queued.
        rx_.insert(it, Arrival{when, byte});
    };
    // One wire: the module answers once the bytes of this write are off the line (an XMODEM block's
    // two trailing bytes, say), so its answer follows their echo.
    const Clock::Duration writeEnd = at + byteTime_ * static_cast<long long>(count);
    // Keeps a later answer in the same write from overlapping an earlier one.
    Clock::Duration answerFreeAt{0};
    for (std::uint32_t i = 0; i < count; ++i) {
        at += byteTime_;
        if (echo_) enqueue(at, data[i]);
        // Without a module the bytes are only echoed, and only when echo is on.
        const std::string answer = module_ ? module_->receive(data[i]) : std::string();
        if (answer.empty()) continue;
        const auto delay = std::chrono::milliseconds(module_->faults().answerDelayMs);
        // An answer starts after the byte's own moment plus answerLatency and the fault delay, but
        // not before the previous answer ends or the whole write is off the line. With byte time 1
        // and answerLatency 2, an answer to byte 2 of a 3-byte write starts at max(4, 0, 3) = 4,
        // so its bytes land at 5, 6 and so on.
        Clock::Duration answerAt = std::max({at + answerLatency + delay, answerFreeAt, writeEnd});
        for (char c : answer) {
            answerAt += byteTime_;
            enqueue(answerAt, static_cast<std::uint8_t>(c));
        }
        answerFreeAt = answerAt;
    }
    // Only the sent bytes occupy the line for the next write, so a later write may start before
    // this one's answers have arrived.
    lineFreeAt_ = at;
    // While plugged, a write is never partial.
    written = count;
    return FtOk;
}

// Counts the bytes at the front of the ordered queue whose arrival moment is at or before now.
std::size_t VirtualConverter::arrivedLocked(Clock::Duration now) const {
    return static_cast<std::size_t>(
        std::upper_bound(rx_.begin(), rx_.end(), now,
                         [](Clock::Duration t, const Arrival& a) { return t < a.at; }) -
        rx_.begin());
}

FtStatus VirtualConverter::getQueueStatus(std::uint32_t& rxBytes) {
    std::lock_guard lock(mutex_);
    rxBytes = 0;
    if (!presentLocked()) return refuseWhileUnplugged();
    rxBytes = static_cast<std::uint32_t>(arrivedLocked(clock_.now()));
    return FtOk;
}

FtStatus VirtualConverter::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    Clock::Duration wakeAt{0};
    {
        std::lock_guard lock(mutex_);
        if (!presentLocked()) return refuseWhileUnplugged();
        const Clock::Duration now = clock_.now();
        // A read time-out of 0 would wait for ever on a real chip; here it returns what is there.
        const Clock::Duration deadline = now + std::chrono::milliseconds(settings_.readTimeoutMs);
        // When too few bytes arrive by the deadline, the read sleeps through the whole time-out.
        wakeAt = deadline;
        // When the count-th byte arrives in time, the read wakes at its arrival, or at once if it
        // is already there. With now 0, a time-out of 350, bytes queued at 10 and 20 and a count
        // of 2, it wakes at 20 and returns both.
        if (count > 0 && rx_.size() >= count && rx_[count - 1].at <= deadline)
            wakeAt = std::max(now, rx_[count - 1].at);
    }
    // The sleep happens outside the lock, so an action the clock runs during it, such as an
    // unplug, or another thread can take mutex_.
    clock_.sleep(wakeAt - clock_.now());

    std::lock_guard lock(mutex_);
    if (!presentLocked()) return refuseWhileUnplugged(); // pulled out during the read
    // Returns what has arrived by the wake moment, up to count; after a time-out that can be fewer
    // bytes or none.
    const std::size_t available = std::min<std::size_t>(arrivedLocked(clock_.now()), count);
    for (std::size_t i = 0; i < available; ++i)
        buffer[i] = rx_[i].byte;
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(available));
    got = static_cast<std::uint32_t>(available);
    return FtOk;
}

// The arrival moment of the first byte not yet arrived; nullopt when unplugged or when nothing
// more is queued.
std::optional<Clock::Duration> VirtualConverter::nextArrival() const {
    std::lock_guard lock(mutex_);
    const std::size_t arrived = arrivedLocked(clock_.now());
    if (!presentLocked() || arrived >= rx_.size()) return std::nullopt;
    return rx_[arrived].at;
}

// --- VirtualDriver ---

bool VirtualDriver::Device::present() const {
    // A device without a converter is always listed; a converter only while plugged.
    return !converter || converter->plugged();
}

VirtualDriver::VirtualDriver(Clock& clock)
    : clock_(clock) {}

std::shared_ptr<VirtualConverter> VirtualDriver::addConverter(std::shared_ptr<VirtualModule> module,
                                                              ConverterIdentity identity) {
    // The driver keeps its own copy of the description and serial for listing.
    auto converter = std::make_shared<VirtualConverter>(clock_, std::move(module), identity);
    std::lock_guard lock(mutex_);
    devices_.push_back(Device{converter, identity.description, identity.serial});
    return converter;
}

void VirtualDriver::addOtherDevice(std::string description, std::string serial) {
    std::lock_guard lock(mutex_);
    devices_.push_back(Device{nullptr, std::move(description), std::move(serial)});
}

// n counts converters only, skipping other devices but not unplugged converters: with another
// device, converter A and converter B, n=1 gives B.
std::shared_ptr<VirtualConverter> VirtualDriver::converter(std::size_t n) const {
    std::lock_guard lock(mutex_);
    for (const Device& device : devices_)
        if (device.converter && n-- == 0) return device.converter;
    return nullptr;
}

// Callers' indexes are positions in this list, so they shift when a converter is unplugged.
std::vector<const VirtualDriver::Device*> VirtualDriver::listedLocked() const {
    std::vector<const Device*> listed;
    for (const Device& device : devices_)
        if (device.present()) listed.push_back(&device);
    return listed;
}

FtStatus VirtualDriver::deviceCount(std::uint32_t& count) {
    std::lock_guard lock(mutex_);
    count = static_cast<std::uint32_t>(listedLocked().size());
    return FtOk;
}

FtStatus VirtualDriver::description(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    ++descriptionQueries_;
    const auto listed = listedLocked();
    if (index >= listed.size()) return FtDeviceNotFound;
    // Grows with devices added since the last query.
    if (queriesSeen_.size() < devices_.size()) queriesSeen_.resize(devices_.size(), 0);
    // The slot is the device's position in devices_, so its query count survives list indexes
    // shifting.
    const auto slot = static_cast<std::size_t>(listed[index] - devices_.data());
    // Each device answers its first descriptionDelay_ queries with FtDeviceNotFound: with a delay
    // of 2 the third query succeeds.
    if (queriesSeen_[slot]++ < descriptionDelay_) return FtDeviceNotFound;
    // Descriptions are cut to 64 characters, serials below to 16.
    text = listed[index]->description.substr(0, 64);
    return FtOk;
}

FtStatus VirtualDriver::serialNumber(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    const auto listed = listedLocked();
    if (index >= listed.size()) return FtDeviceNotFound;
    // The index is checked first, so a bad index still reports FtDeviceNotFound.
    if (serialFails_) return FtOtherError;
    text = listed[index]->serial.substr(0, 16);
    return FtOk;
}

// The first listed device whose description matches exactly decides. If that is another device
// rather than a converter, or the converter is unplugged, the result is FtDeviceNotFound.
FtStatus VirtualDriver::openByDescription(const std::string& description, std::unique_ptr<Port>& port) {
    std::shared_ptr<VirtualConverter> target;
    {
        std::lock_guard lock(mutex_);
        for (const Device* device : listedLocked()) {
            if (device->description == description) {
                target = device->converter;
                break;
            }
        }
    }
    if (!target) return FtDeviceNotFound;
    return target->open(port);
}

FtStatus VirtualDriver::libraryVersion(std::uint32_t& version) {
    version = libraryVersion_;
    return FtOk;
}

// Opens the converter and sets 9600 Bd, a 350 ms read and 1 ms write time-out, characteristics 8,
// 0, 0 and flow control 0 with 0x11 and 0x13, then closes it. Because close does not reset the
// settings, they stay on the converter. Nothing happens if the open fails, as when another port is
// already open.
void setUpLineAsSearched(VirtualDriver& driver, const VirtualConverter& converter) {
    std::unique_ptr<Port> setup;
    if (driver.openByDescription(converter.identity().description, setup) != FtOk || !setup) return;
    setup->setBaudRate(9600);
    setup->setTimeouts(350, 1);
    setup->setDataCharacteristics(8, 0, 0);
    setup->setFlowControl(0, 0x11, 0x13);
    setup->close();
}

} // namespace kolvex
