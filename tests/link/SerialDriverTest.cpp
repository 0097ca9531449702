// The Linux serial driver: the device list from a fake sysfs tree, the open by exact description,
// the line set-up on a pseudo-terminal, and end to end against kolvex-pty-module, a virtual module
// behind a pseudo-terminal. The end-to-end cases wait for real on the pty's read time-out.

#include "link/linux/SerialDriver.h"
#include "emulator/VirtualClock.h"
#include "link/ConverterSearch.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"
#include "support/PtyModuleProcess.h"
#include "support/RecordingPrompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace kolvex::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The product text the converter reports; the listing, search and open tests use it as the exact
// description to find.
const std::string converterProduct = "KX_USBLNK v2.0";

// An empty product or serial writes no file; the vendor and product ids are always written, each
// followed by a newline.
struct UsbAttributes {
    std::optional<std::string> product; // file contents; nothing: no file
    std::optional<std::string> serial;
    std::string vendorId = "0403";
    std::string productId = "6001";
};

// A sysfs tree laid out as the kernel lays it out for usb-serial ports, and a /dev folder, in a
// temporary folder.
class FakeSysfs {
public:
    // mkdtemp fills in the X's of the pattern and creates the folder, so each FakeSysfs has its
    // own tree. sys/class/tty and dev exist from the start but hold no tty until one is added.
    FakeSysfs() {
        std::string pattern = (fs::temp_directory_path() / "kolvex-serial-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(sys() / "class" / "tty");
        fs::create_directories(dev());
    }
    ~FakeSysfs() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path root() const { return root_; }
    fs::path sys() const { return root_ / "sys"; }
    fs::path dev() const { return root_ / "dev"; }

    // usb device folder / interface / port / tty/<tty>, with class/tty/<tty> and the device link.
    void addUsbTty(const std::string& tty, const std::string& usbName, const UsbAttributes& attributes) {
        // The USB device folder holds idVendor, idProduct and the optional product and serial
        // files that the driver reads as attributes.
        const fs::path usb = sys() / "devices/pci0000:00/0000:00:14.0/usb1" / usbName;
        fs::create_directories(usb);
        write(usb / "idVendor", attributes.vendorId + "\n");
        write(usb / "idProduct", attributes.productId + "\n");
        if (attributes.product) write(usb / "product", *attributes.product);
        if (attributes.serial) write(usb / "serial", *attributes.serial);
        // The tty hangs below an interface folder, as in 1-1/1-1:1.0/ttyUSB0, so the USB
        // attributes sit two levels above the tty's device folder.
        addTtyUnder(usb / (usbName + ":1.0") / tty, tty);
    }

    // A tty whose device is no USB device (a built-in port, or a USB-named one without USB parent).
    void addPlatformTty(const std::string& tty, const std::string& platformName) {
        // No idVendor or product file lies above this folder inside the tree, so such a tty has no
        // USB attributes to find.
        addTtyUnder(sys() / "devices/platform" / platformName, tty);
    }

    static void write(const fs::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    // Both links are relative so they resolve wherever the temporary folder lies. For device
    // .../1-1:1.0/ttyUSB0, the device link in .../ttyUSB0/tty/ttyUSB0 is "../..", and
    // class/tty/ttyUSB0 reaches the tty folder through "../../devices/...".
    void addTtyUnder(const fs::path& device, const std::string& tty) {
        const fs::path ttyFolder = device / "tty" / tty;
        fs::create_directories(ttyFolder);
        write(ttyFolder / "dev", "188:0\n");
        fs::create_directory_symlink(fs::relative(device, ttyFolder), ttyFolder / "device");
        const fs::path classEntry = sys() / "class" / "tty" / tty;
        fs::create_directory_symlink(fs::relative(ttyFolder, classEntry.parent_path()), classEntry);
    }

    fs::path root_;
};

// Reads the description of every index the driver counts, in index order. A failed call still
// pushes its text, so positions stay aligned with indexes.
std::vector<std::string> descriptions(SerialDriver& driver) {
    std::uint32_t count = 0;
    EXPECT_EQ(driver.deviceCount(count), FtOk);
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string text;
        EXPECT_EQ(driver.description(i, text), FtOk);
        texts.push_back(text);
    }
    return texts;
}

class SerialDriverList : public ::testing::Test {
protected:
    FakeSysfs tree;
};

// Five ttys are laid out, but only the three with a USB device folder are listed, in the order
// ttyUSB0, ttyUSB1, ttyUSB10. ttyUSB1 has vendor 10c4, so the vendor id does not filter the list.
// ttyS0 and ttyUSB2 hang under platform devices.
TEST_F(SerialDriverList, UsbTtysByNumberWithProductAndSerialAsTheChipReportsThem) {
    tree.addUsbTty("ttyUSB10", "1-3", {"FT232R USB UART\n", "AB0CDEFG\n"});
    tree.addUsbTty("ttyUSB0", "1-1", {converterProduct + "\n", "A50285BI\n"});
    tree.addUsbTty("ttyUSB1", "1-2", {"CP2102 USB to UART Bridge Controller\n", "0001\n", "10c4", "ea60"});
    tree.addPlatformTty("ttyS0", "serial8250");
    tree.addPlatformTty("ttyUSB2", "not-usb");
    // Above the sysfs root: a walk that left the tree would take this for ttyUSB2's USB device.
    FakeSysfs::write(tree.root() / "idVendor", "0403\n");
    FakeSysfs::write(tree.root() / "product", "KX_USBLNK v9.9\n");

    // The /dev folder does not even exist: listing opens nothing.
    SerialDriver driver(tree.sys().string(), (tree.root() / "no-dev").string());
    EXPECT_THAT(descriptions(driver),
                ElementsAre(converterProduct, "CP2102 USB to UART Bridge Controller", "FT232R USB UART"));

    std::vector<std::string> serials;
    // Serials come back in the same index order as the descriptions, without their trailing
    // newlines.
    for (std::uint32_t i = 0; i < 3; ++i) {
        std::string serial;
        EXPECT_EQ(driver.serialNumber(i, serial), FtOk);
        serials.push_back(serial);
    }
    EXPECT_THAT(serials, ElementsAre("A50285BI", "0001", "AB0CDEFG"));

    // devicePath joins the given dev folder and the tty name even though that folder does not
    // exist, since listing never touches it.
    const std::vector<SerialDevice> devices = driver.listDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].ttyName, "ttyUSB0");
    EXPECT_EQ(devices[0].devicePath, (tree.root() / "no-dev" / "ttyUSB0").string());
    EXPECT_EQ(devices[2].ttyName, "ttyUSB10");

    // Preset so the test sees that an index past the list, here 3, returns FtDeviceNotFound and
    // leaves the text alone.
    std::string text = "kept";
    EXPECT_EQ(driver.description(3, text), FtDeviceNotFound);
    EXPECT_EQ(driver.serialNumber(3, text), FtDeviceNotFound);
    EXPECT_EQ(text, "kept");
}

// A missing sys folder is an empty list with FtOk, not an error; count starts at 99 to show that
// it is overwritten.
TEST_F(SerialDriverList, NothingListedWithoutTtyFolder) {
    SerialDriver driver((tree.root() / "no-sys").string(), tree.dev().string());
    std::uint32_t count = 99;
    EXPECT_EQ(driver.deviceCount(count), FtOk);
    EXPECT_EQ(count, 0u);
}

struct AttributeCase {
    const char* name;
    std::optional<std::string> product;
    std::optional<std::string> serial;
    std::optional<std::string> description; // nothing: not listed
    std::string listedSerial;
};

// Cases traced: only the final newline goes, so doubled and trailing blanks stay. A 70-character
// product is cut to 64, and a 20-character serial to 16, giving "0123456789ABCDEF". Text stops at
// an embedded NUL. A missing serial lists the device with an empty serial, while a missing or
// empty product drops the device from the list.
TEST_F(SerialDriverList, AttributesLoseOnlyTheirNewlineAndAreCutAsTheD2xxBuffers) {
    const std::string long70(70, 'D');
    const AttributeCase cases[] = {
        {"underscore and blanks kept", "KX_USBLNK  v2.0 \n", "KX01\n", "KX_USBLNK  v2.0 ", "KX01"},
        {"no newline", "KX_USBLNK v2.0", "KX01", "KX_USBLNK v2.0", "KX01"},
        {"cut to 64 and 16", long70 + "\n", "0123456789ABCDEFGHIJ\n", long70.substr(0, 64),
         "0123456789ABCDEF"},
        {"up to the first NUL", std::string("KX_USBLNK\0junk", 14), "S1\n", "KX_USBLNK", "S1"},
        {"no serial string", "KX_USBLNK v2.0\n", std::nullopt, "KX_USBLNK v2.0", ""},
        {"no product string", std::nullopt, "KX01\n", std::nullopt, ""},
        {"empty product string", "\n", "KX01\n", std::nullopt, ""},
    };
    // Each case builds its own tree; the counter only varies the USB folder name, 1-1, 1-2 and so
    // on.
    int usb = 1;
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSysfs own;
        own.addUsbTty("ttyUSB0", "1-" + std::to_string(usb++), {c.product, c.serial});
        SerialDriver driver(own.sys().string(), own.dev().string());
        const std::vector<SerialDevice> devices = driver.listDevices();
        if (!c.description) {
            EXPECT_TRUE(devices.empty());
            continue;
        }
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].description, *c.description);
        EXPECT_EQ(devices[0].serial, c.listedSerial);
    }
}

struct OpenCase {
    const char* description;
    FtStatus status;
    bool hint; // the device matched, so the failure leaves a text
};

// Only the byte-for-byte product matches. The exact text still fails with FtDeviceNotFound because
// dev has no ttyUSB0 node, but it leaves a text naming the missing node; the near misses fail with
// no text. The driver is reused, so the later cases expecting "" after the first one set a text
// show that each open clears the previous text.
TEST_F(SerialDriverList, OpensOnlyTheExactDescription) {
    tree.addUsbTty("ttyUSB0", "1-1", {converterProduct + "\n", "A50285BI\n"});
    SerialDriver driver(tree.sys().string(), tree.dev().string());
    const OpenCase cases[] = {
        {"KX_USBLNK v2.0", FtDeviceNotFound, true},  // matched, but there is no node in /dev
        {"KX USBLNK v2.0", FtDeviceNotFound, false}, // Qt's spelling of the same string
        {"KX_USBLNK", FtDeviceNotFound, false},
        {"KX_USBLNK v2.0 ", FtDeviceNotFound, false},
        {"", FtDeviceNotFound, false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.description);
        std::unique_ptr<Port> port;
        EXPECT_EQ(driver.openByDescription(c.description, port), c.status);
        EXPECT_EQ(port, nullptr);
        if (c.hint)
            EXPECT_EQ(driver.lastOpenError(),
                      "Zařízení " + (tree.dev() / "ttyUSB0").string() + " neexistuje.");
        else
            EXPECT_EQ(driver.lastOpenError(), "");
    }
}

// A regular file at the node path is refused with FtDeviceNotOpened rather than FtDeviceNotFound,
// and the text says the path is no serial device.
TEST_F(SerialDriverList, NodeThatIsNoTerminalIsNotTakenForTheConverter) {
    tree.addUsbTty("ttyUSB0", "1-1", {converterProduct + "\n", "A50285BI\n"});
    const fs::path node = tree.dev() / "ttyUSB0";
    FakeSysfs::write(node, "plain file");
    SerialDriver driver(tree.sys().string(), tree.dev().string());
    std::unique_ptr<Port> port;
    EXPECT_EQ(driver.openByDescription(converterProduct, port), FtDeviceNotOpened);
    EXPECT_EQ(port, nullptr);
    EXPECT_EQ(driver.lastOpenError(), node.string() + " není sériové zařízení.");
}

// The search picks index 1, whose description is the converter's. With no node in dev the open
// fails, so the state stays None, no message box is shown and the driver's text names ttyUSB1.
TEST_F(SerialDriverList, SearchFindsTheConverterByItsUnderscoredProductAndReportsAFailedOpen) {
    tree.addUsbTty("ttyUSB0", "1-1", {"FT232R USB UART\n", "AB0CDEFG\n"});
    tree.addUsbTty("ttyUSB1", "1-2", {converterProduct + "\n", "A50285BI\n"});
    SerialDriver driver(tree.sys().string(), tree.dev().string());
    VirtualClock clock;
    RecordingPrompter prompter;
    const ConverterSearchOutcome outcome = FindConverter(driver, clock, prompter, true);
    EXPECT_EQ(outcome.converterIndex, 1);
    EXPECT_EQ(outcome.state, ConverterState::None); // no node to open
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_THAT(driver.lastOpenError(), HasSubstr("/ttyUSB1"));
}

// The open as a user without rights to the node: the hint names the group and the rule we ship.
TEST_F(SerialDriverList, DeniedOpenLeavesAHintNamingTheGroupAndTheRule) {
    // The node is an empty regular file with every permission bit cleared, so opening it is denied
    // for any user but root.
    tree.addUsbTty("ttyUSB0", "1-1", {converterProduct + "\n", "A50285BI\n"});
    const fs::path node = tree.dev() / "ttyUSB0";
    FakeSysfs::write(node, "");
    fs::permissions(node, fs::perms::none);
    // mkdtemp makes the root owner-only. Group and others need read and search rights on it so
    // that a process running as another user can reach sys and dev below it.
    fs::permissions(tree.root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);

    // Builds a fresh driver on each call, so the same attempt runs unchanged in this process or in
    // the forked child.
    auto attempt = [&]() -> std::pair<FtStatus, std::string> {
        SerialDriver driver(tree.sys().string(), tree.dev().string());
        std::unique_ptr<Port> port;
        const FtStatus status = driver.openByDescription(converterProduct, port);
        return {status, driver.lastOpenError()};
    };

    std::pair<FtStatus, std::string> result;
    if (::geteuid() != 0) {
        result = attempt();
    } else {
        // Root opens anything: try it as nobody in a child.
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            // setgroups and setgid must come before setuid, because after giving up root the
            // process may change neither. Exit status 2 tells the parent that the rights could not
            // be dropped.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            const auto [status, text] = attempt();
            const std::string message = std::to_string(status) + "\n" + text;
            // The message goes through the pipe as "<status>\n<text>". _exit ends the child
            // without running exit handlers or flushing stdio buffers copied from the parent.
            const bool sent =
                ::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(channel[1]);
        std::string message;
        char buffer[512];
        // Reads until end of file, which comes only once every write end is closed. The parent
        // closed its own copy first; otherwise this loop would never end.
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, static_cast<std::size_t>(n));
        ::close(channel[0]);
        int exitStatus = 0;
        ASSERT_EQ(::waitpid(child, &exitStatus, 0), child);
        ASSERT_TRUE(WIFEXITED(exitStatus));
        // Status 2 means the child stayed root, which would open the node, so the test is skipped
        // instead of failing.
        if (WEXITSTATUS(exitStatus) == 2) GTEST_SKIP() << "cannot drop root rights here";
        ASSERT_EQ(WEXITSTATUS(exitStatus), 0);
        // Splits at the first newline: the status comes before it, and the driver's text, which
        // may itself hold newlines, comes after.
        const std::size_t split = message.find('\n');
        ASSERT_NE(split, std::string::npos);
        result = {static_cast<FtStatus>(std::stoul(message.substr(0, split))), message.substr(split + 1)};
    }
    // A denial is FtDeviceNotOpened, and its text names the node, the group to join and the rules
    // file.
    EXPECT_EQ(result.first, FtDeviceNotOpened);
    EXPECT_THAT(result.second, HasSubstr("Přístup k " + node.string() + " byl odepřen."));
    EXPECT_THAT(result.second, HasSubstr("dialout"));
    EXPECT_THAT(result.second, HasSubstr("70-kolvex-usblnk.rules"));
}

// A pseudo-terminal the test holds itself: its master side plays the converter's far end.
class PseudoTerminal {
public:
    // posix_openpt, grantpt and unlockpt make the slave side openable, and ptsname gives its path.
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
        slave_ = ::ptsname(master_);
    }
    ~PseudoTerminal() { closeMaster(); }

    int master() const { return master_; }
    const std::string& slave() const { return slave_; }
    // Sets the descriptor to -1 after closing, so a later call or the destructor does not close it
    // again.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // The line settings of the slave side, as the driver left them.
    termios settings() const {
        termios tio{};
        EXPECT_EQ(::tcgetattr(master_, &tio), 0);
        return tio;
    }
    void send(const std::string& bytes) const {
        EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Up to count bytes from the slave side, waiting at most two seconds for them.
    std::string receive(std::size_t count) const {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{master_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    std::string slave_;
};

// dev/ttyUSB0 is a symlink to the pty slave, so opening the converter by its description opens the
// pty.
class SerialDriverPty : public ::testing::Test {
protected:
    SerialDriverPty() {
        tree.addUsbTty("ttyUSB0", "1-1", {converterProduct + "\n", "A50285BI\n"});
        fs::create_symlink(pty.slave(), tree.dev() / "ttyUSB0");
    }

    std::unique_ptr<Port> open() {
        std::unique_ptr<Port> port;
        EXPECT_EQ(driver.openByDescription(converterProduct, port), FtOk) << driver.lastOpenError();
        return port;
    }

    FakeSysfs tree;
    PseudoTerminal pty;
    SerialDriver driver{tree.sys().string(), tree.dev().string()};
};

TEST_F(SerialDriverPty, OpenPutsTheLineIntoRaw9600EightNOneWhateverItWas) {
    // A terminal left in cooked mode would echo, edit lines and turn CR into NL.
    termios cooked = pty.settings();
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST | ONLCR;
    // The speed is set to 115200 Bd too, so the open must set the speed as well as the flags.
    cfsetspeed(&cooked, B115200);
    ASSERT_EQ(::tcsetattr(pty.master(), TCSANOW, &cooked), 0);

    auto port = open();
    ASSERT_NE(port, nullptr);
    const termios tio = pty.settings();
    EXPECT_EQ(cfgetospeed(&tio), B9600);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    ASSERT_EQ(port->setTimeouts(2000, 1), FtOk);
    // The line is raw after the open, so "HW\r\n" comes back unchanged; with ICRNL still set, the
    // CR would arrive as NL.
    pty.send("HW\r\n");
    std::uint8_t buffer[8] = {};
    std::uint32_t got = 0;
    EXPECT_EQ(port->read(buffer, 4, got), FtOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "HW\r\n");
    std::uint32_t written = 0;
    EXPECT_EQ(port->write(reinterpret_cast<const std::uint8_t*>(":\r"), 2, written), FtOk);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(pty.receive(2), ":\r");
}

struct LineCase {
    const char* name;
    std::function<FtStatus(Port&)> call;
    FtStatus status;
    tcflag_t control; // format and RTS/CTS flags the call asks for
    tcflag_t input;   // XON/XOFF flags the call asks for
    // A pseudo-terminal keeps 8 bits without parity whatever it is told; a USB chip does not.
    bool ptyMayRefuse = false;
};

// Every case starts from 8N1 without flow control, set again at the top of the loop, so the masks
// show only what that one call changed. From the cases: stop-bit code 2 sets CSTOPB and code 1 is
// refused; parity codes 1 to 4 are odd, even, mark and space; flow code 0x0100 gives CRTSCTS,
// 0x0400 gives IXON and IXOFF, and 0x0200 is refused.
TEST_F(SerialDriverPty, LineCallsMapToTermiosAndRefuseWhatTheDeviceDoesNotTake) {
    const tcflag_t format = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;
    const tcflag_t flow = IXON | IXOFF;
    auto data = [](std::uint8_t w, std::uint8_t s, std::uint8_t p) {
        return [=](Port& port) { return port.setDataCharacteristics(w, s, p); };
    };
    auto flowControl = [](std::uint16_t code) {
        return [=](Port& port) { return port.setFlowControl(code, 0x11, 0x13); };
    };
    const LineCase cases[] = {
        {"8N1", data(8, 0, 0), FtOk, CS8, 0},
        {"8N2", data(8, 2, 0), FtOk, CS8 | CSTOPB, 0},
        {"7E2", data(7, 2, 2), FtOk, CS7 | CSTOPB | PARENB, 0, true},
        {"8O1", data(8, 0, 1), FtOk, CS8 | PARENB | PARODD, 0, true},
        {"8 mark 1", data(8, 0, 3), FtOk, CS8 | PARENB | PARODD | CMSPAR, 0, true},
        {"8 space 1", data(8, 0, 4), FtOk, CS8 | PARENB | CMSPAR, 0, true},
        {"word length 5", data(5, 0, 0), FtInvalidParameter, CS8, 0},
        {"stop bits code 1", data(8, 1, 0), FtInvalidParameter, CS8, 0},
        {"parity code 5", data(8, 0, 5), FtInvalidParameter, CS8, 0},
        {"RTS/CTS", flowControl(0x0100), FtOk, CS8 | CRTSCTS, 0},
        {"XON/XOFF", flowControl(0x0400), FtOk, CS8, IXON | IXOFF},
        {"DTR/DSR", flowControl(0x0200), FtInvalidParameter, CS8, 0},
        {"no flow control", flowControl(0), FtOk, CS8, 0},
        {"12345 Bd", [](Port& p) { return p.setBaudRate(12345); }, 7, CS8, 0},
    };
    auto port = open();
    ASSERT_NE(port, nullptr);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(port->setDataCharacteristics(8, 0, 0), FtOk);
        ASSERT_EQ(port->setFlowControl(0, 0x11, 0x13), FtOk);
        const FtStatus status = c.call(*port);
        const termios tio = pty.settings();
        // Where the pty turns down a format, the call must fail and leave the format bits at plain
        // CS8.
        if (c.ptyMayRefuse && status == FtInvalidParameter) {
            // Refused, never reported as done, and the line is as it was.
            EXPECT_EQ(tio.c_cflag & format, static_cast<tcflag_t>(CS8));
            continue;
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(tio.c_cflag & format, c.control);
        EXPECT_EQ(tio.c_iflag & flow, c.input);
    }
    EXPECT_EQ(port->setBaudRate(115200), FtOk);
    const termios fast = pty.settings();
    EXPECT_EQ(cfgetospeed(&fast), B115200);
}

// Settings made through one open are applied again by the next open of the same tty, even after
// the line was reset in between; rememberedSettings exposes them by tty name.
TEST_F(SerialDriverPty, SettingsOutliveTheOpenAsTheChipKeepsThem) {
    {
        auto port = open();
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->setBaudRate(19200), FtOk);
        EXPECT_EQ(port->setTimeouts(350, 1), FtOk);
        EXPECT_EQ(port->setDataCharacteristics(8, 2, 0), FtOk);
        EXPECT_EQ(port->close(), FtOk);
    }
    // Someone else resets the line between two operations.
    termios reset = pty.settings();
    cfsetspeed(&reset, B9600);
    reset.c_cflag &= ~CSTOPB;
    ASSERT_EQ(::tcsetattr(pty.master(), TCSANOW, &reset), 0);

    auto port = open();
    ASSERT_NE(port, nullptr);
    const termios tio = pty.settings();
    // 19200 Bd and two stop bits are back, though the reset set 9600 Bd and one stop bit.
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    EXPECT_EQ(tio.c_cflag & (CSIZE | CSTOPB), static_cast<tcflag_t>(CS8 | CSTOPB));
    const SerialLineSettings kept = driver.rememberedSettings("ttyUSB0");
    EXPECT_EQ(kept.readTimeoutMs, 350u);
    EXPECT_EQ(kept.writeTimeoutMs, 1u);
    // A tty that was never opened reports default settings, with 9600 Bd.
    EXPECT_EQ(driver.rememberedSettings("ttyUSB7").baudRate, 9600u);
}

TEST_F(SerialDriverPty, BytesFromBeforeTheOpenAreDropped) {
    // Hold the slave as the pty tool does, so the stale bytes stay queued until the open.
    const int hold = ::open(pty.slave().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(hold, 0);
    termios raw = pty.settings();
    cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(pty.master(), TCSANOW, &raw), 0);
    pty.send("stale");
    int queued = 0;
    // Waits up to 200 polls of 10 ms until FIONREAD shows all five bytes queued on the slave, so
    // bytes still in flight cannot pass the check below.
    for (int tries = 0; tries < 200 && queued < 5; ++tries) {
        pollfd entry{hold, POLLIN, 0};
        ::poll(&entry, 1, 10);
        ::ioctl(hold, FIONREAD, &queued);
    }
    ASSERT_EQ(queued, 5);

    // The open must discard the queued input, so the queue then reports 0, not 5.
    auto port = open();
    ASSERT_NE(port, nullptr);
    std::uint32_t rx = 99;
    EXPECT_EQ(port->getQueueStatus(rx), FtOk);
    EXPECT_EQ(rx, 0u);
    port->close();
    ::close(hold);
}

// After close, every call answers FtInvalidHandle, a second close included, and the next open of
// the node succeeds at once.
TEST_F(SerialDriverPty, AClosedPortAnswersInvalidHandle) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->close(), FtOk);
    std::uint8_t byte = 0;
    std::uint32_t n = 0;
    EXPECT_EQ(port->close(), FtInvalidHandle);
    EXPECT_EQ(port->setBaudRate(9600), FtInvalidHandle);
    EXPECT_EQ(port->setTimeouts(350, 1), FtInvalidHandle);
    EXPECT_EQ(port->setDataCharacteristics(8, 0, 0), FtInvalidHandle);
    EXPECT_EQ(port->setFlowControl(0, 0x11, 0x13), FtInvalidHandle);
    EXPECT_EQ(port->write(&byte, 1, n), FtInvalidHandle);
    EXPECT_EQ(port->read(&byte, 1, n), FtInvalidHandle);
    EXPECT_EQ(port->getQueueStatus(n), FtInvalidHandle);
    EXPECT_EQ(port->getDriverVersion(n), FtInvalidHandle);
    // The node can be opened again right away.
    EXPECT_NE(open(), nullptr);
}

// With the master closed, the slave sees a hangup. The read must fail with FtIoError and zero
// bytes well inside its 60-second time-out, and a write must fail with nothing written.
TEST_F(SerialDriverPty, AVanishedFarEndIsAnIoErrorNotAWait) {
    auto port = open();
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->setTimeouts(60'000, 1), FtOk);
    pty.closeMaster();
    std::uint8_t buffer[16];
    std::uint32_t got = 99;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->read(buffer, sizeof buffer, got), FtIoError);
    EXPECT_EQ(got, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    std::uint32_t written = 99;
    EXPECT_EQ(port->write(buffer, 4, written), FtIoError);
    EXPECT_EQ(written, 0u);
}

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

class SerialEndToEnd : public ::testing::Test {
protected:
    // Fails at once if the module process gave no slave path. ttyUSB0 is a second USB tty that is
    // not the converter; only ttyUSB1 links to the module's pty.
    void SetUp() override {
        ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
        tree.addUsbTty("ttyUSB0", "1-1", {"FT232R USB UART\n", "AB0CDEFG\n"});
        tree.addUsbTty("ttyUSB1", "1-2", {converterProduct + "\n", "A50285BI\n"});
        fs::create_symlink(module.slave(), tree.dev() / "ttyUSB1");
    }

    PtyModuleProcess module{{"--hw", "4.0", "--fw", "2.5"}};
    FakeSysfs tree;
    SerialDriver driver{tree.sys().string(), tree.dev().string()};
    SystemClock clock;
    RecordingPrompter prompter;
};

// The search must find index 1, open it and leave the line at 9600 Bd, 8 bits, one stop bit, no
// parity or flow control and a 350 ms read time-out, as the remembered settings show.
TEST_F(SerialEndToEnd, SearchSetsTheLineUpAndTheModuleIdentifiesThroughIt) {
    const ConverterSearchOutcome search = FindConverter(driver, clock, prompter, true);
    EXPECT_EQ(search.state, ConverterState::Ready) << driver.lastOpenError();
    EXPECT_EQ(search.converterIndex, 1);
    EXPECT_EQ(search.description, converterProduct);
    EXPECT_EQ(search.serial, "A50285BI");
    EXPECT_EQ(search.fwVersion, "2.0");
    EXPECT_EQ(search.driverVersion, "0.00.00");
    EXPECT_EQ(search.libraryVersion, "0.00.00");
    EXPECT_TRUE(prompter.boxes.empty());
    const SerialLineSettings line = driver.rememberedSettings("ttyUSB1");
    EXPECT_EQ(line.baudRate, 9600u);
    EXPECT_EQ(line.readTimeoutMs, 350u);
    EXPECT_EQ(line.wordLength, 8);
    EXPECT_EQ(line.stopBits, 0);
    EXPECT_EQ(line.parity, 0);
    EXPECT_EQ(line.flowControl, 0);

    // An operation opens again and makes no line settings: the search's stay in force.
    std::unique_ptr<Port> port;
    // A plain open with no line calls relies on those remembered settings, and identification then
    // needs a single attempt.
    ASSERT_EQ(driver.openByDescription(search.description, port), FtOk);
    FrameExchange link(*port, clock, prompter);
    const IdentifyOutcome identity = IdentifyModule(link);
    EXPECT_EQ(identity.result, 0);
    EXPECT_EQ(identity.hwVersion, "4.0");
    EXPECT_EQ(identity.fwVersion, "2.5");
    EXPECT_EQ(identity.attempts, 1);
    EXPECT_EQ(link.replyText(), ":\rHW4.0FW2.5\r"); // the echo first, then the answer
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(port->close(), FtOk);
}

// A read of readChunk bytes returns FtOk when the 350 ms time-out ends, with 0 bytes if none came,
// or with the 13 bytes of echo and answer. A 13-byte read (":\r" plus "HW4.0FW2.5\r") returns as
// soon as it is full, far below its 10-second time-out. Stopping the module ends a read with
// FtIoError at once, and present() turns false.
TEST_F(SerialEndToEnd, ALargeReadReturnsAtTheTimeOutWithWhatCameAndASmallOneAsSoonAsItIsFull) {
    std::unique_ptr<Port> port;
    ASSERT_EQ(driver.openByDescription(converterProduct, port), FtOk) << driver.lastOpenError();
    ASSERT_EQ(port->setTimeouts(350, 1), FtOk);
    std::vector<std::uint8_t> buffer(FrameExchange::readChunk);
    std::uint32_t got = 99;

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->read(buffer.data(), FrameExchange::readChunk, got), FtOk);
    EXPECT_EQ(got, 0u);
    EXPECT_GE(since(start).count(), 350);
    EXPECT_LT(since(start).count(), 3000);

    std::uint32_t written = 0;
    ASSERT_EQ(port->write(reinterpret_cast<const std::uint8_t*>(":\r"), 2, written), FtOk);
    ASSERT_EQ(written, 2u);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->read(buffer.data(), FrameExchange::readChunk, got), FtOk);
    EXPECT_GE(since(start).count(), 350);
    EXPECT_LT(since(start).count(), 3000);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + got), ":\rHW4.0FW2.5\r");

    // A read of what is due ends when it is full, long before a generous time-out.
    ASSERT_EQ(port->setTimeouts(10'000, 1), FtOk);
    ASSERT_EQ(port->write(reinterpret_cast<const std::uint8_t*>(":\r"), 2, written), FtOk);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->read(buffer.data(), 13, got), FtOk);
    EXPECT_LT(since(start).count(), 8000);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + got), ":\rHW4.0FW2.5\r");
    std::uint32_t queued = 99;
    EXPECT_EQ(port->getQueueStatus(queued), FtOk);
    EXPECT_EQ(queued, 0u);

    // Pulled out mid-operation: the read ends with an error at once, not after the time-out, and
    // the port knows its converter gone.
    EXPECT_TRUE(port->present());
    module.stop();
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->read(buffer.data(), FrameExchange::readChunk, got), FtIoError);
    EXPECT_LT(since(start).count(), 8000);
    EXPECT_FALSE(port->present());
}

} // namespace
} // namespace kolvex::test
