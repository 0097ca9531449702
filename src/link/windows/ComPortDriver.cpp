/*
 * Lets the program drive the converter on Windows through its virtual COM port, answering with
 * D2XX-style statuses. The list comes from SetupAPI: port name, product description and serial,
 * sorted by COM number, and the index-based queries read a snapshot of it. openByDescription opens
 * the first port with the asked description without sharing, checks that it takes comm calls,
 * claims a named mutex, applies the remembered settings and time-outs, drops queued bytes and
 * wraps the handle in ComPort. ComPort applies each settings change through a DCB, restores the
 * old settings when the device refuses, and records changes that succeed in the shared
 * SerialLineMemory so the next open starts from them.
 */
#include "link/windows/ComPortDriver.h"

#include "language/Language.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cfgmgr32.h>
#include <devpropdef.h>
#include <setupapi.h>

namespace kolvex {

namespace {

// D2XX codes of the flow control.
constexpr std::uint16_t flowNone = 0x0000;
// Only these two codes switch on a handshake; flowNone and any other code that knownFlow accepts
// leave both off.
constexpr std::uint16_t flowRtsCts = 0x0100;
constexpr std::uint16_t flowXonXoff = 0x0400;

// Returned only for a rate missing from baudRates, ahead of any other check, so a bad rate is
// reported as such even when other fields are also wrong.
constexpr FtStatus FtInvalidBaudRate = 7;

// The rates the Linux serial driver takes, so that both answer the same calls alike.
constexpr std::array<std::uint32_t, 21> baudRates{
    300,    600,    1200,   2400,   4800,    9600,    19200,   38400,   57600,   115200, 230400,
    460800, 500000, 576000, 921600, 1000000, 1152000, 1500000, 2000000, 2500000, 3000000};

// Maps a caller's numeric code to the Win32 DCB byte it stands for; a code that no table row has
// is rejected.
struct CodeEntry {
    std::uint32_t code;
    BYTE value;
};
// Only 7- and 8-bit words are taken, and the code and the DCB byte are the same number.
constexpr std::array<CodeEntry, 2> wordLengthTable{{{7, 7}, {8, 8}}};
// Stop-bit code 0 is one stop bit and code 2 is two; code 1 has no row, so 1.5 stop bits is
// refused.
constexpr std::array<CodeEntry, 2> stopBitsTable{{{0, ONESTOPBIT}, {2, TWOSTOPBITS}}};
constexpr std::array<CodeEntry, 5> parityTable{{
    {0, NOPARITY},
    {1, ODDPARITY},
    {2, EVENPARITY},
    {3, MARKPARITY},
    {4, SPACEPARITY},
}};
// The full set that knownFlow accepts, checked by value, so a mix of two flow bits such as 0x0500
// is refused.
constexpr std::array<std::uint16_t, 3> flowCodes{flowNone, flowRtsCts, flowXonXoff};

// Linear search of a small table; the first row whose code matches wins, and nullopt tells the
// caller to answer FtInvalidParameter.
template <typename Table> std::optional<BYTE> findCode(const Table& table, std::uint32_t code) {
    for (const CodeEntry& entry : table)
        if (entry.code == code) return entry.value;
    return std::nullopt;
}

// An exact match only: 9600 passes, 9601 fails even though the driver might round it.
bool knownBaud(std::uint32_t baud) {
    return std::find(baudRates.begin(), baudRates.end(), baud) != baudRates.end();
}

bool knownFlow(std::uint16_t code) {
    return std::find(flowCodes.begin(), flowCodes.end(), code) != flowCodes.end();
}

// Raw bytes both ways: no parity check, no error character, nothing stops on an error.
FtStatus applySettings(HANDLE handle, const SerialLineSettings& settings) {
    // Every field is checked before GetCommState, so an invalid request returns without touching
    // the device.
    if (!knownBaud(settings.baudRate)) return FtInvalidBaudRate;
    const auto wordLength = findCode(wordLengthTable, settings.wordLength);
    const auto stopBits = findCode(stopBitsTable, settings.stopBits);
    const auto parity = findCode(parityTable, settings.parity);
    if (!wordLength || !stopBits || !parity || !knownFlow(settings.flowControl)) return FtInvalidParameter;

    // GetCommState fills the fields not set below, so they keep whatever the driver already holds.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) return FtIoError;
    dcb.BaudRate = settings.baudRate;
    dcb.ByteSize = *wordLength;
    dcb.StopBits = *stopBits;
    dcb.Parity = *parity;
    dcb.fBinary = TRUE;
    // Parity checking is on for any parity code but 0; with code 3 or 4 the check is against a
    // fixed mark or space bit.
    dcb.fParity = settings.parity != 0;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    // DTR is held on whatever the flow control, and RTS is held on unless RTS/CTS handshake drives
    // it.
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    const bool rtsCts = settings.flowControl == flowRtsCts;
    dcb.fOutxCtsFlow = rtsCts;
    dcb.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    const bool xonXoff = settings.flowControl == flowXonXoff;
    dcb.fOutX = xonXoff;
    dcb.fInX = xonXoff;
    // The XON and XOFF characters are written even with no software flow; the driver uses them
    // only when fOutX or fInX is set.
    dcb.XonChar = static_cast<char>(settings.xon);
    dcb.XoffChar = static_cast<char>(settings.xoff);
    if (!SetCommState(handle, &dcb))
        return GetLastError() == ERROR_INVALID_PARAMETER ? FtInvalidParameter : FtIoError;
    return FtOk;
}

// A read waits for the whole count until its time-out has run out in total; time-out 0 answers at
// once with what is queued. A write waits for room at least minWriteWaitMs.
FtStatus applyTimeouts(HANDLE handle, std::uint32_t readMs, std::uint32_t writeMs) {
    // Zero-initialised, so every field not set below means no time-out of that kind.
    COMMTIMEOUTS timeouts{};
    if (readMs == 0) {
        // MAXDWORD as interval with both read totals zero makes ReadFile return at once with
        // whatever is already queued, possibly nothing.
        timeouts.ReadIntervalTimeout = MAXDWORD;
    } else {
        timeouts.ReadTotalTimeoutConstant = readMs;
    }
    // A requested write time-out of 200 ms still waits 1000 ms; 0 does too, so a write never waits
    // forever.
    timeouts.WriteTotalTimeoutConstant = std::max(writeMs, ComPortDriver::minWriteWaitMs);
    return SetCommTimeouts(handle, &timeouts) ? FtOk : FtIoError;
}

// With length -1 the input is taken up to its NUL and the NUL is counted in size, hence the
// trailing character popped below; a sized input has no NUL to remove.
std::string toUtf8(const wchar_t* text, int length = -1) {
    if (!text) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    // Text that does not convert gives an empty string rather than a partial one.
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

// Converts exactly text.size() bytes, so an embedded NUL is carried over; an empty or
// unconvertible input gives an empty string.
std::wstring toWide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// Up to the first NUL, at most limit bytes.
std::string bounded(std::string text, std::size_t limit) {
    // For "abc\0def" with limit 2: the find cuts at the NUL to "abc", then the resize keeps "ab".
    text = text.substr(0, text.find('\0'));
    if (text.size() > limit) text.resize(limit);
    return text;
}

class ComPort final : public Port {
public:
    // Takes ownership of both handles; close() releases them, and claim may be null when no mutex
    // could be made.
    ComPort(HANDLE handle, HANDLE claim, std::string portName, SerialLineSettings settings,
            std::shared_ptr<SerialLineMemory> memory)
        : handle_(handle)
        , claim_(claim)
        , portName_(std::move(portName))
        , settings_(settings)
        , memory_(std::move(memory)) {}
    // A port dropped without a close must not keep the converter open for the next operation.
    ~ComPort() override {
        if (handle_ != INVALID_HANDLE_VALUE) close();
    }

    FtStatus setBaudRate(std::uint32_t baud) override {
        // Every call after close() answers FtInvalidHandle, as D2XX does for a closed handle.
        if (closed()) return FtInvalidHandle;
        if (!knownBaud(baud)) return FtInvalidBaudRate;
        // The rate is checked here as well so that an unknown rate gets FtInvalidBaudRate before
        // change() builds a DCB.
        return change([baud](SerialLineSettings& s) { s.baudRate = baud; });
    }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        if (closed()) return FtInvalidHandle;
        // The time-outs are stored and remembered only after the driver took them, so a failure
        // leaves the old values in effect.
        if (const FtStatus status = applyTimeouts(handle_, readMs, writeMs); status != FtOk) return status;
        settings_.readTimeoutMs = readMs;
        settings_.writeTimeoutMs = writeMs;
        remember();
        return FtOk;
    }
    FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override {
        if (closed()) return FtInvalidHandle;
        if (!findCode(wordLengthTable, wordLength) || !findCode(stopBitsTable, stopBits) ||
            !findCode(parityTable, parity))
            return FtInvalidParameter;
        // The three fields go to the device in one SetCommState, so they change together or,
        // through the rollback in change(), not at all.
        return change([=](SerialLineSettings& s) {
            s.wordLength = wordLength;
            s.stopBits = stopBits;
            s.parity = parity;
        });
    }
    FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xonChar, std::uint8_t xoffChar) override {
        if (closed()) return FtInvalidHandle;
        if (!knownFlow(flowControl)) return FtInvalidParameter;
        return change([=](SerialLineSettings& s) {
            s.flowControl = flowControl;
            s.xon = xonChar;
            s.xoff = xoffChar;
        });
    }

    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        // Cleared first so that a caller reads 0 bytes on every error path.
        written = 0;
        if (closed()) return FtInvalidHandle;
        DWORD done = 0;
        // A write time-out leaves a short count, as it does with D2XX.
        if (!WriteFile(handle_, data, count, &done, nullptr) && GetLastError() != ERROR_TIMEOUT)
            return FtIoError;
        // Capped at count so that a driver report larger than the request never reaches the
        // caller.
        written = std::min<std::uint32_t>(done, count);
        return FtOk;
    }

    // ClearCommError also clears the port's error flags, so a parity or overrun error left by the
    // device does not stop later reads.
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        if (closed()) return FtInvalidHandle;
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(handle_, &errors, &status)) return FtIoError;
        rxBytes = status.cbInQue;
        return FtOk;
    }

    // How long this waits follows applyTimeouts: it returns at once with time-out 0, and otherwise
    // when count bytes have come or the total time-out has run out, with a short count and FtOk.
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = 0;
        if (closed()) return FtInvalidHandle;
        DWORD done = 0;
        if (!ReadFile(handle_, buffer, count, &done, nullptr) && GetLastError() != ERROR_TIMEOUT)
            return FtIoError;
        got = std::min<std::uint32_t>(done, count);
        return FtOk;
    }

    FtStatus getDriverVersion(std::uint32_t& version) override {
        if (closed()) return FtInvalidHandle;
        // There is no driver version to report, so 0 stands for unknown and the call still
        // succeeds.
        version = 0;
        return FtOk;
    }

    // A COM port whose USB device was pulled out answers no status call any more.
    bool present() override {
        // A closed port is not checked and counts as present, so only an open handle can report
        // its device gone.
        if (closed()) return true;
        DWORD errors = 0;
        COMSTAT status{};
        if (ClearCommError(handle_, &errors, &status)) return true;
        const DWORD error = GetLastError();
        // Only these errors count as the device being gone; any other failure, such as a passing
        // I/O error, leaves the port counted as present.
        return error != ERROR_ACCESS_DENIED && error != ERROR_BAD_COMMAND && error != ERROR_DEVICE_REMOVED &&
               error != ERROR_GEN_FAILURE && error != ERROR_OPERATION_ABORTED;
    }

    // The handle is marked closed even when CloseHandle fails, so the destructor and a second
    // close never close it again.
    FtStatus close() override {
        if (closed()) return FtInvalidHandle;
        const BOOL ok = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        // The claim is released after the port handle, so another of our programs that finds the
        // mutex free also finds the port free.
        if (claim_) CloseHandle(claim_);
        claim_ = nullptr;
        return ok ? FtOk : FtIoError;
    }

private:
    bool closed() const { return handle_ == INVALID_HANDLE_VALUE; }

    // Works on a copy: settings_ and the memory change only when the whole new set has been
    // applied.
    template <typename Edit> FtStatus change(Edit edit) {
        SerialLineSettings next = settings_;
        edit(next);
        const FtStatus status = applySettings(handle_, next);
        if (status != FtOk) {
            // SetCommState may fail after the driver took some fields, so the last good set is
            // written back, and its own status is ignored because the failure already being
            // reported is the one that counts.
            applySettings(handle_, settings_); // undo whatever part the device took
            return status;
        }
        settings_ = next;
        remember();
        return FtOk;
    }

    // Stored under the port name, so that openByDescription on the same port recalls these
    // settings.
    void remember() { memory_->remember(portName_, settings_); }

    HANDLE handle_;
    // Null when no mutex could be made; then the open rests on the exclusive CreateFileW alone.
    HANDLE claim_; // the port's name taken among our programs while it is open
    std::string portName_;
    SerialLineSettings settings_;
    std::shared_ptr<SerialLineMemory> memory_;
};

// "COM12" -> 12; nothing for other names.
std::optional<unsigned long> comNumber(const std::string& name) {
    // The prefix is matched without regard to case ("com5" gives 5), and a bare "COM" is refused
    // by the size check.
    if (name.size() <= 3 || _strnicmp(name.c_str(), "COM", 3) != 0) return std::nullopt;
    unsigned long number = 0;
    const char* last = name.data() + name.size();
    // from_chars takes only digits and no sign, and the end check refuses trailing text: "COM1a"
    // gives nothing.
    const auto [end, error] = std::from_chars(name.data() + 3, last, number);
    if (error != std::errc() || end != last) return std::nullopt;
    return number;
}

// The serial-port device class and the USB bus's own description of a device (the product string).
constexpr GUID portsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr DEVPROPKEY busReportedDescription = {
    {0x540b947e, 0x8b40, 0x45bc, {0xa8, 0xa2, 0x6a, 0x0b, 0x89, 0x4c, 0xbd, 0xa2}}, 4};

// The port name is read from the device's registry key; a missing key, a non-string value or a
// failed read gives an empty name, which comNumber then refuses.
std::string portNameOf(HDEVINFO set, SP_DEVINFO_DATA& info) {
    HKEY key = SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return {};
    std::array<wchar_t, 64> name{};
    // One wide character less than the buffer, so the zero fill keeps the string terminated even
    // when the stored value has no NUL.
    DWORD size = sizeof(wchar_t) * (name.size() - 1);
    DWORD type = 0;
    const LONG result =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name.data()), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? toUtf8(name.data()) : std::string();
}

// The USB product string; a driver that names the port after it (friendly name "KX_USBLNK v2.0
// (COM5)") serves where the bus's description is not kept.
std::string descriptionOf(HDEVINFO set, SP_DEVINFO_DATA& info, const std::string& portName) {
    // The bus-reported description is tried first; an empty string counts as missing so that the
    // friendly name is tried instead.
    std::array<wchar_t, 256> text{};
    DEVPROPTYPE type = 0;
    if (SetupDiGetDevicePropertyW(set, &info, &busReportedDescription, &type,
                                  reinterpret_cast<BYTE*>(text.data()), sizeof(wchar_t) * (text.size() - 1),
                                  nullptr, 0) &&
        type == DEVPROP_TYPE_STRING && text[0] != 0)
        return toUtf8(text.data());
    // Cleared so that a shorter friendly name carries no leftover characters of the first query.
    text.fill(0);
    if (!SetupDiGetDeviceRegistryPropertyW(set, &info, SPDRP_FRIENDLYNAME, nullptr,
                                           reinterpret_cast<BYTE*>(text.data()),
                                           sizeof(wchar_t) * (text.size() - 1), nullptr))
        return {};
    std::string name = toUtf8(text.data());
    const std::string suffix = " (" + portName + ")";
    // With port COM5 the friendly name "KX_USBLNK v2.0 (COM5)" becomes "KX_USBLNK v2.0"; a name
    // without that suffix, or only the suffix, is kept whole.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

// The last part of the USB device's instance id ("USB\VID_0403&PID_6001\A50285BI") is its serial
// string; the port's own device may be a child of it.
std::string serialOf(SP_DEVINFO_DATA& info) {
    std::array<wchar_t, MAX_DEVICE_ID_LEN + 1> id{};
    DEVINST parent = 0;
    DEVINST device = info.DevInst;
    if (CM_Get_Parent(&parent, info.DevInst, 0) == CR_SUCCESS &&
        CM_Get_Device_IDW(parent, id.data(), MAX_DEVICE_ID_LEN, 0) == CR_SUCCESS &&
        _wcsnicmp(id.data(), L"USB\\", 4) == 0)
        device = parent;
    if (CM_Get_Device_IDW(device, id.data(), MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) return {};
    const std::string text = toUtf8(id.data());
    const std::size_t slash = text.rfind('\\');
    // Everything after the last backslash is the serial; an id without a backslash gives an empty
    // serial.
    return slash == std::string::npos ? std::string() : text.substr(slash + 1);
}

// A COM port's driver refuses a second open by itself; Wine's serial layer does not, so our programs
// also take a named mutex per port, which a second one finds taken.
struct PortClaim {
    // The mutex is created without ownership; its existence alone marks the claim and closing it
    // ends the claim.
    HANDLE handle = nullptr; // null where no mutex could be made: the open stands on its own
    bool taken = false;      // another of our programs has the port open
};

// The name is turned to upper case so that "com5" and "COM5" claim the same mutex; the mutex name
// lives in the session's Local namespace.
PortClaim claimPort(const std::string& portName) {
    std::wstring port = toWide(portName);
    CharUpperW(port.data());
    const std::wstring name = L"Local\\kolvex-" + port;
    SetLastError(ERROR_SUCCESS); // a new mutex need not clear an earlier call's error
    HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
    // ERROR_ALREADY_EXISTS means the mutex was already there, so our extra handle to it is closed
    // and the port is reported taken.
    if (handle && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return {nullptr, true};
    }
    return {handle, false};
}

struct OpenFailure {
    FtStatus status;
    std::string text;
};

// For a known code the system's text is used, as "The system cannot find the file specified."
// loses its final stop and line break to the loop below; an unknown code reads "Win32 1234".
std::string systemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The length from FormatMessageW counts no NUL, so the text is converted by length.
    std::string out = length ? toUtf8(text, static_cast<int>(length)) : "Win32 " + std::to_string(error);
    if (text) LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

// The same texts as the Linux serial driver's, so the catalogue serves both.
OpenFailure openFailure(DWORD error, const std::string& portName) {
    // ERROR_SHARING_VIOLATION also arrives when the port is open in another of our programs; the
    // rest depend on what CreateFileW or the comm calls reported.
    const QString device = QString::fromStdString(portName);
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        // A COM port opened elsewhere refuses every other open with "access denied".
        return {
            FtDeviceNotOpened,
            messageText(QT_TRANSLATE_NOOP("Messages", "Převodník %1 právě používá jiný program."), {device})};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
        return {FtDeviceNotFound,
                messageText(QT_TRANSLATE_NOOP("Messages", "Zařízení %1 neexistuje."), {device})};
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_HANDLE:
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP("Messages", "%1 není sériové zařízení."), {device})};
    default:
        return {FtDeviceNotOpened,
                messageText(QT_TRANSLATE_NOOP("Messages", "Převodník %1 se nepodařilo otevřít: %2."),
                            {device, QString::fromStdString(systemErrorText(error))})};
    }
}

} // namespace

// The memory is shared with every port this driver opens, so settings changed on one port are
// recalled by the driver's next open of the same port name.
ComPortDriver::ComPortDriver()
    : memory_(std::make_shared<SerialLineMemory>()) {}

std::unique_ptr<ComPortDriver> ComPortDriver::forPort(std::string port) {
    auto driver = std::make_unique<ComPortDriver>();
    driver->port_ = std::move(port);
    return driver;
}

std::string ComPortDriver::devicePathOf(const std::string& port) {
    // Both the "\\.\" and "\\?\" prefixes are kept as given; "COM5" gets "\\.\" in front.
    if (port.rfind("\\\\.\\", 0) == 0 || port.rfind("\\\\?\\", 0) == 0) return port;
    return "\\\\.\\" + port;
}

std::vector<ComDevice> ComPortDriver::listDevices() const {
    std::vector<std::pair<unsigned long, ComDevice>> found;
    // DIGCF_PRESENT lists only ports whose device is attached now.
    HDEVINFO set = SetupDiGetClassDevsW(&portsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set != INVALID_HANDLE_VALUE) {
        SP_DEVINFO_DATA info{};
        info.cbSize = sizeof info;
        for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &info); ++i) {
            ComDevice device;
            device.portName = portNameOf(set, info);
            const auto number = comNumber(device.portName);
            // Ports not named COMn are left out, because the number is the sort key.
            if (!number) continue;
            device.description = bounded(descriptionOf(set, info, device.portName), descriptionChars);
            // Without a description it cannot be the converter, and the search would wait for it.
            if (device.description.empty()) continue;
            device.devicePath = devicePathOf(device.portName);
            device.serial = bounded(serialOf(info), serialChars);
            found.emplace_back(*number, std::move(device));
        }
        SetupDiDestroyDeviceInfoList(set);
    }
    // Sorted by number rather than by name, so COM2 comes before COM10.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    if (!port_.empty()) {
        // Listed even when it does not exist (yet): the open then says so.
        const std::string path = devicePathOf(port_);
        for (auto& [number, device] : found)
            if (_stricmp(device.devicePath.c_str(), path.c_str()) == 0) return {device};
        ComDevice device;
        device.devicePath = path;
        // Everything after the last backslash: "\\.\COM7" is listed as COM7.
        device.portName = port_.substr(port_.rfind('\\') == std::string::npos ? 0 : port_.rfind('\\') + 1);
        device.description = portDescription;
        device.serial = bounded(port_, serialChars);
        return {device};
    }
    std::vector<ComDevice> devices;
    for (auto& [number, device] : found)
        devices.push_back(std::move(device));
    return devices;
}

std::string ComPortDriver::describe(const std::string& converterDescription) const {
    // Only the first listed device with that description adds its port, as in ", COM5"; with none
    // the driver's name alone is returned.
    std::string text = messageText(QT_TRANSLATE_NOOP("Messages", "sériový ovladač Windows"));
    for (const ComDevice& device : listDevices()) {
        if (device.description != converterDescription) continue;
        text += ", " + device.portName;
        break;
    }
    return text;
}

std::string ComPortDriver::lastOpenError() const {
    // Read under the lock because openByDescription writes it.
    std::lock_guard lock(mutex_);
    return lastOpenError_;
}

FtStatus ComPortDriver::deviceCount(std::uint32_t& count) {
    // Listed before the lock is taken, so the slow SetupAPI walk does not hold up the other calls.
    std::vector<ComDevice> devices = listDevices();
    std::lock_guard lock(mutex_);
    // Each count replaces the snapshot, and the indexes of description and serialNumber refer to
    // it until the next count.
    listed_ = std::move(devices);
    listRead_ = true;
    count = static_cast<std::uint32_t>(listed_.size());
    return FtOk;
}

// The caller must hold mutex_; if no count came first, the list is read here on first use.
const ComDevice* ComPortDriver::listedLocked(std::uint32_t index) {
    if (!listRead_) {
        listed_ = listDevices();
        listRead_ = true;
    }
    // An index past the end gives null, which the callers report as FtDeviceNotFound.
    return index < listed_.size() ? &listed_[index] : nullptr;
}

FtStatus ComPortDriver::description(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    const ComDevice* device = listedLocked(index);
    if (!device) return FtDeviceNotFound;
    text = device->description;
    return FtOk;
}

FtStatus ComPortDriver::serialNumber(std::uint32_t index, std::string& text) {
    std::lock_guard lock(mutex_);
    const ComDevice* device = listedLocked(index);
    if (!device) return FtDeviceNotFound;
    text = device->serial;
    return FtOk;
}

FtStatus ComPortDriver::openByDescription(const std::string& description, std::unique_ptr<Port>& port) {
    const std::vector<ComDevice> devices = listDevices();
    std::lock_guard lock(mutex_);
    // Cleared first, so a description that matches no device leaves no text behind.
    lastOpenError_.clear();
    // The list is sorted by port number, so with two devices of the same description the lower COM
    // number is opened.
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const ComDevice& d) { return d.description == description; });
    if (device == devices.end()) return FtDeviceNotFound;

    // Closes the port handle if one was opened, records the translated reason and returns the
    // D2XX-style status.
    auto fail = [&](DWORD error, HANDLE handle) {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        OpenFailure failure = openFailure(error, device->portName);
        lastOpenError_ = std::move(failure.text);
        return failure.status;
    };

    // No sharing: like a D2XX open, one user at a time.
    HANDLE handle = CreateFileW(toWide(device->devicePath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return fail(GetLastError(), handle);
    DCB probe{};
    probe.DCBlength = sizeof probe;
    // A handle that takes no comm calls is not a serial port, so it is reported through
    // ERROR_INVALID_FUNCTION as such.
    if (!GetCommState(handle, &probe)) return fail(ERROR_INVALID_FUNCTION, handle);
    const PortClaim claim = claimPort(device->portName);
    // The port itself was opened, but another of our programs holds it, so it is reported like a
    // port used elsewhere.
    if (claim.taken) return fail(ERROR_SHARING_VIOLATION, handle);
    auto failClaimed = [&](DWORD error) {
        if (claim.handle) CloseHandle(claim.handle);
        return fail(error, handle);
    };

    // Settings last remembered for this port name; the new port starts with them.
    const SerialLineSettings settings = memory_->recall(device->portName);
    if (applySettings(handle, settings) != FtOk ||
        applyTimeouts(handle, settings.readTimeoutMs, settings.writeTimeoutMs) != FtOk)
        return failClaimed(GetLastError());
    // Bytes that came before this open belong to no request of it.
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    // The claim handle passes to the port, which releases it on close.
    port = std::make_unique<ComPort>(handle, claim.handle, device->portName, settings, memory_);
    return FtOk;
}

// No library version applies here, so 0 is reported with success.
FtStatus ComPortDriver::libraryVersion(std::uint32_t& version) {
    version = 0;
    return FtOk;
}

} // namespace kolvex
