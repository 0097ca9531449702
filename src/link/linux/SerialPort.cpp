#include "link/linux/SerialPort.h"

#include "language/Language.h"
#include "link/Interruption.h"
#include "link/LinkLog.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kolvex {

namespace {

// D2XX codes of the data characteristics and flow control.
constexpr std::uint16_t flowNone = 0x0000;
constexpr std::uint16_t flowRtsCts = 0x0100;
constexpr std::uint16_t flowXonXoff = 0x0400;

constexpr FtStatus FtInvalidBaudRate = 7;

struct BaudEntry {
    std::uint32_t baud;
    speed_t speed;
};

constexpr std::array<BaudEntry, 21> baudTable{{
    {300, B300},         {600, B600},         {1200, B1200},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},   {921600, B921600},
    {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000},
    {3000000, B3000000},
}};

struct CodeEntry {
    std::uint32_t code;
    tcflag_t flags;
};

constexpr std::array<CodeEntry, 2> wordLengthTable{{{7, CS7}, {8, CS8}}};
constexpr std::array<CodeEntry, 2> stopBitsTable{{{0, 0}, {2, CSTOPB}}};
constexpr std::array<CodeEntry, 5> parityTable{{
    {0, 0},                        // none
    {1, PARENB | PARODD},          // odd
    {2, PARENB},                   // even
    {3, PARENB | CMSPAR | PARODD}, // mark
    {4, PARENB | CMSPAR},          // space
}};
// Flow control is split over the control and input flags; DTR/DSR has no termios form.
struct FlowEntry {
    std::uint16_t code;
    tcflag_t controlFlags;
    tcflag_t inputFlags;
};
constexpr std::array<FlowEntry, 3> flowTable{{
    {flowNone, 0, 0},
    {flowRtsCts, CRTSCTS, 0},
    {flowXonXoff, 0, IXON | IXOFF},
}};

constexpr tcflag_t formatFlags = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;

template <typename Table> auto findCode(const Table& table, std::uint32_t code) {
    const auto found =
        std::find_if(table.begin(), table.end(), [code](const auto& entry) { return entry.code == code; });
    return found == table.end() ? std::nullopt : std::optional(*found);
}

std::optional<speed_t> speedFor(std::uint32_t baud) {
    for (const BaudEntry& entry : baudTable)
        if (entry.baud == baud) return entry.speed;
    return std::nullopt;
}

FtStatus checkDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) {
    if (!findCode(wordLengthTable, wordLength) || !findCode(stopBitsTable, stopBits) ||
        !findCode(parityTable, parity))
        return FtInvalidParameter;
    return FtOk;
}

// Raw bytes both ways: no echo, no line editing, no CR/NL translation. VMIN 1 makes an empty
// non-blocking read answer EAGAIN, so a read of 0 bytes can only mean the device went away.
FtStatus applySettings(int fd, const SerialLineSettings& settings) {
    const auto speed = speedFor(settings.baudRate);
    if (!speed) return FtInvalidBaudRate;
    const auto wordLength = findCode(wordLengthTable, settings.wordLength);
    const auto stopBits = findCode(stopBitsTable, settings.stopBits);
    const auto parity = findCode(parityTable, settings.parity);
    const auto flow = findCode(flowTable, settings.flowControl);
    if (!wordLength || !stopBits || !parity || !flow) return FtInvalidParameter;

    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return FtIoError;
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    tio.c_iflag |= flow->inputFlags;
    tio.c_cflag &= ~formatFlags;
    tio.c_cflag |= CLOCAL | CREAD | wordLength->flags | stopBits->flags | parity->flags | flow->controlFlags;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = settings.xon;
    tio.c_cc[VSTOP] = settings.xoff;
    if (cfsetispeed(&tio, *speed) != 0 || cfsetospeed(&tio, *speed) != 0) return FtInvalidBaudRate;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return errno == EINVAL ? FtInvalidParameter : FtIoError;
    // A device may take part of a change and still answer success: read back what it made of it.
    termios applied{};
    if (tcgetattr(fd, &applied) != 0) return FtIoError;
    if ((applied.c_cflag & formatFlags) != (tio.c_cflag & formatFlags)) return FtInvalidParameter;
    return FtOk;
}

using SteadyClock = std::chrono::steady_clock;

// Milliseconds left until the deadline, rounded up so that a wait never ends early.
int msUntil(SteadyClock::time_point deadline) {
    const auto left = deadline - SteadyClock::now();
    if (left <= SteadyClock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, 60'000));
}

// Waits for the events until the deadline; Failed when the device reports an error or hang-up instead.
enum class WaitResult { Ready, TimedOut, Failed };
WaitResult waitFor(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        const int ms = msUntil(deadline);
        if (ms == 0) return WaitResult::TimedOut;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return WaitResult::Failed;
        }
        if (ready == 0) continue; // the loop looks at the deadline again
        if (entry.revents & events) return WaitResult::Ready;
        return WaitResult::Failed;
    }
}

class SerialPort final : public Port {
public:
    SerialPort(int fd, std::string ttyName, SerialLineSettings settings,
               std::shared_ptr<SerialLineMemory> memory)
        : fd_(fd)
        , ttyName_(std::move(ttyName))
        , settings_(settings)
        , memory_(std::move(memory)) {}
    // A port dropped without a close must not keep the converter open for the next operation.
    ~SerialPort() override {
        if (fd_ >= 0) close();
    }

    FtStatus setBaudRate(std::uint32_t baud) override {
        if (fd_ < 0) return FtInvalidHandle;
        if (!speedFor(baud)) return FtInvalidBaudRate;
        return change([baud](SerialLineSettings& s) { s.baudRate = baud; });
    }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        if (fd_ < 0) return FtInvalidHandle;
        settings_.readTimeoutMs = readMs;
        settings_.writeTimeoutMs = writeMs;
        remember();
        return FtOk;
    }
    FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override {
        if (fd_ < 0) return FtInvalidHandle;
        if (checkDataCharacteristics(wordLength, stopBits, parity) != FtOk) return FtInvalidParameter;
        return change([=](SerialLineSettings& s) {
            s.wordLength = wordLength;
            s.stopBits = stopBits;
            s.parity = parity;
        });
    }
    FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xonChar, std::uint8_t xoffChar) override {
        if (fd_ < 0) return FtInvalidHandle;
        if (!findCode(flowTable, flowControl)) return FtInvalidParameter;
        return change([=](SerialLineSettings& s) {
            s.flowControl = flowControl;
            s.xon = xonChar;
            s.xoff = xoffChar;
        });
    }

    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        written = 0;
        if (fd_ < 0) return FtInvalidHandle;
        // The kernel takes the bytes into its own buffer; waiting for room only 1 ms would report load,
        // not the converter, so the wait has a floor.
        const auto deadline =
            SteadyClock::now() +
            std::chrono::milliseconds(std::max(settings_.writeTimeoutMs, serialMinWriteWaitMs));
        while (written < count) {
            const ssize_t n = ::write(fd_, data + written, count - written);
            if (n > 0) {
                written += static_cast<std::uint32_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) return FtIoError;
            const WaitResult wait = waitFor(fd_, POLLOUT, deadline);
            if (wait == WaitResult::TimedOut) return FtOk; // a short count, as a write time-out gives
            if (wait == WaitResult::Failed) return FtIoError;
        }
        return FtOk;
    }

    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        if (fd_ < 0) return FtInvalidHandle;
        int queued = 0;
        if (::ioctl(fd_, FIONREAD, &queued) != 0) return FtIoError;
        rxBytes = static_cast<std::uint32_t>(std::max(queued, 0));
        return FtOk;
    }

    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = 0;
        if (fd_ < 0) return FtInvalidHandle;
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(settings_.readTimeoutMs);
        while (got < count) {
            const ssize_t n = ::read(fd_, buffer + got, count - got);
            if (n > 0) {
                got += static_cast<std::uint32_t>(n);
                continue;
            }
            if (n == 0) return FtIoError; // end of file: the device is gone
            if (errno == EINTR) continue;
            if (errno != EAGAIN) return FtIoError;
            const WaitResult wait = waitFor(fd_, POLLIN, deadline);
            if (wait == WaitResult::TimedOut) break;
            if (wait == WaitResult::Failed) return FtIoError;
        }
        return FtOk;
    }

    // No driver version on this path.
    FtStatus getDriverVersion(std::uint32_t& version) override {
        if (fd_ < 0) return FtInvalidHandle;
        version = 0;
        return FtOk;
    }

    // A tty whose device went away (or a pseudo-terminal whose other side closed) is hung up.
    bool present() override {
        if (fd_ < 0) return true;
        pollfd entry{fd_, 0, 0};
        if (::poll(&entry, 1, 0) < 0) return true;
        return (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
    }

    FtStatus close() override {
        if (fd_ < 0) return FtInvalidHandle;
        // The exclusive flag outlives the descriptor on a tty that stays open elsewhere.
        ::ioctl(fd_, TIOCNXCL);
        removeOpenLine(fd_);
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR ? FtOk : FtIoError;
    }

private:
    template <typename Edit> FtStatus change(Edit edit) {
        SerialLineSettings next = settings_;
        edit(next);
        const FtStatus status = applySettings(fd_, next);
        if (status != FtOk) {
            // Undo whatever part the device took.
            applySettings(fd_, settings_);
            return status;
        }
        settings_ = next;
        remember();
        return FtOk;
    }

    void remember() { memory_->remember(ttyName_, settings_); }

    int fd_;
    std::string ttyName_;
    SerialLineSettings settings_;
    std::shared_ptr<SerialLineMemory> memory_;
};

// Why an open failed, for the user, and the status D2XX would give.
struct OpenFailure {
    FtStatus status;
    std::string text;
    bool inUse = false;
};

OpenFailure openFailure(int error, const std::string& path) {
    const QString device = QString::fromStdString(path);
    switch (error) {
    case EACCES:
    case EPERM:
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP(
                                "Messages", "Přístup k %1 byl odepřen. Přidejte svého uživatele do skupiny "
                                            "dialout (sudo usermod -aG dialout $USER) a přihlaste se znovu, "
                                            "nebo nainstalujte pravidlo %2 do /etc/udev/rules.d a převodník "
                                            "znovu připojte."),
                            {device, QString::fromUtf8(serialUdevRuleFile)})};
    case EWOULDBLOCK: // the advisory lock: another program has it open
        return {
            FtDeviceNotOpened,
            messageText(QT_TRANSLATE_NOOP("Messages", "Převodník %1 právě používá jiný program."), {device}),
            true};
    case EBUSY: // the exclusive flag: set by a program that has it open, or left by one killed (kill -9)
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP(
                                "Messages", "Převodník %1 právě používá jiný program, nebo zůstal zamčený po "
                                            "programu, který byl násilně ukončen (kill -9). Ukončete ten "
                                            "program, nebo převodník odpojte a znovu připojte."),
                            {device}),
                true};
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {FtDeviceNotFound,
                messageText(QT_TRANSLATE_NOOP("Messages", "Zařízení %1 neexistuje."), {device})};
    case EISDIR:
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP("Messages", "%1 je složka, ne sériové zařízení."), {device})};
    case ENOTTY:
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP("Messages", "%1 není sériové zařízení."), {device})};
    default:
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP("Messages", "Převodník %1 se nepodařilo otevřít: %2."),
                            {device, QString::fromLocal8Bit(std::strerror(error))})};
    }
}

} // namespace

FtStatus openSerialPort(const SerialDevice& device, std::shared_ptr<SerialLineMemory> memory,
                        std::unique_ptr<Port>& port, std::string& reason, bool* inUse) {
    auto fail = [&](int errorNumber, int fd) {
        if (fd >= 0) ::close(fd);
        qCDebug(linkLog, "%s not opened: %s", device.devicePath.c_str(), std::strerror(errorNumber));
        OpenFailure failure = openFailure(errorNumber, device.devicePath);
        reason = std::move(failure.text);
        if (inUse) *inUse = failure.inUse;
        return failure.status;
    };

    // Non-blocking, so that the open never waits for a modem line and reads never block.
    const int fd = ::open(device.devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno, -1);
    termios probe{};
    if (tcgetattr(fd, &probe) != 0) return fail(ENOTTY, fd);
    // Like a D2XX open, one user at a time. TIOCEXCL does not stop root, so the advisory lock that
    // other serial tools take as well; it goes with the descriptor.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno, fd);
    if (::ioctl(fd, TIOCEXCL) != 0) return fail(errno, fd);

    const SerialLineSettings settings = memory->recall(device.ttyName);
    if (const FtStatus applied = applySettings(fd, settings); applied != FtOk) {
        const int error = applied == FtIoError ? errno : EINVAL;
        ::ioctl(fd, TIOCNXCL);
        return fail(error, fd);
    }
    // Bytes that came before this open belong to no request of it.
    tcflush(fd, TCIOFLUSH);
    // Released by the signal handler should the program be ended while the line is open.
    addOpenLine(fd);
    port = std::make_unique<SerialPort>(fd, device.ttyName, settings, std::move(memory));
    return FtOk;
}

} // namespace kolvex
