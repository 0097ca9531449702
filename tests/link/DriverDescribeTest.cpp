// How each driver names itself in the support report, also through the wire recorder's wrapper: the
// library and a tty outside /dev by their file names only.

#include "ScriptedDriver.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "link/D2xxDriver.h"
#include "link/RecordingDriver.h"
#include "link/linux/SerialDriver.h"
#include "support/FakeD2xx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace kolvex::test {
namespace {

namespace fs = std::filesystem;

// Every case but one asks the driver to describe this text, and it is also what the sysfs tree's
// product file holds, so the serial driver can match it to ttyUSB0.
const std::string converterProduct = "KX_USBLNK v2.0";

// A sysfs tree with one converter, ttyUSB0, under its USB device, in a temporary folder.
class OneConverterSysfs {
public:
    // The tty's device link is relative and points at the interface folder 1-1:1.0, so the product
    // and idVendor files are found one level up from where the link leads.
    OneConverterSysfs() {
        std::string pattern = (fs::temp_directory_path() / "kolvex-describe-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer it is given, which is why the pattern lives in
        // a writable std::string.
        root_ = ::mkdtemp(pattern.data());
        const fs::path usb = root_ / "devices/usb1/1-1";
        fs::create_directories(usb / "1-1:1.0");
        std::ofstream(usb / "idVendor") << "0403\n";
        std::ofstream(usb / "product") << converterProduct << "\n";
        fs::create_directories(root_ / "class/tty/ttyUSB0");
        fs::create_directory_symlink("../../../devices/usb1/1-1/1-1:1.0", root_ / "class/tty/ttyUSB0/device");
    }
    ~OneConverterSysfs() {
        // The error_code overload of remove_all reports failures instead of throwing, so the
        // destructor cannot throw.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string path() const { return root_.string(); }

private:
    fs::path root_;
};

TEST(DriverDescribe, EachDriverNamesItselfWithoutPathsOutsideTheProgramsFiles) {
    ScriptedDriver served;
    FakeD2xxLibrary fake{FakeD2xxVariant::Full, served};
    OneConverterSysfs sysfs;
    VirtualClock clock;
    VirtualDriver demo{clock};
    demo.addConverter(std::make_shared<VirtualModule>());

    struct Case {
        const char* name;
        std::function<std::unique_ptr<ConverterDriver>()> make;
        std::string converterDescription;
        std::string describe;
        std::string watchedPath;
    };
    // The loaded and missing library cases expect the same text, so the D2XX description does not
    // depend on whether loading worked. A description that matches no device drops the port name.
    // Only the tty outside /dev reports a watched path.
    const Case cases[] = {
        {"D2XX, library loaded", [&] { return std::make_unique<D2xxDriver>(fake.path()); }, converterProduct,
         "D2XX, knihovna libftd2xx.so", ""},
        {"D2XX, library missing",
         [] { return std::make_unique<D2xxDriver>("/nonexistent/kolvex/libftd2xx.so"); }, converterProduct,
         "D2XX, knihovna libftd2xx.so", ""},
        {"serial, the converter's ttyUSB0",
         [&] { return std::make_unique<SerialDriver>(sysfs.path(), "/dev"); }, converterProduct,
         "sériový ovladač Linuxu, /dev/ttyUSB0", ""},
        {"serial, no device has the description",
         [&] { return std::make_unique<SerialDriver>(sysfs.path(), "/dev"); }, "KX_USBLNK v9.9",
         "sériový ovladač Linuxu", ""},
        {"serial, a tty without USB parent outside /dev",
         [] { return SerialDriver::forPort("/tmp/x/ttyKX", "/nonexistent/kolvex/sys"); },
         SerialDriver::portDescription, "sériový ovladač Linuxu, ttyKX", "/tmp/x/ttyKX"},
        {"virtual module", [] { return std::unique_ptr<ConverterDriver>(); }, // the demo driver above
         converterProduct, "demo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ConverterDriver> owned = c.make();
        // A case whose factory returns null stands for the demo driver, which is built before the
        // table because it needs the clock and a module.
        ConverterDriver& driver = owned ? *owned : demo;
        EXPECT_EQ(driver.describe(c.converterDescription), c.describe);
        EXPECT_EQ(driver.watchedPath(), c.watchedPath);
        // Each case gets a fresh recorder, and the wrapper takes the driver by reference, so it
        // must give back the same description and watched path as the driver itself.
        WireRecorder recorder(clock);
        const RecordingDriver recorded(driver, recorder);
        EXPECT_EQ(recorded.describe(c.converterDescription), c.describe);
        EXPECT_EQ(recorded.watchedPath(), c.watchedPath);
    }
}

TEST(DriverDescribe, TheWrapperPassesOnWhyTheOpenFailed) {
    // The tty path does not exist, so the open fails with FtDeviceNotFound and the driver keeps a
    // hint about why.
    const auto serial = SerialDriver::forPort("/nonexistent/kolvex/ttyKX", "/nonexistent/kolvex/sys");
    VirtualClock clock;
    WireRecorder recorder(clock);
    RecordingDriver recorded(*serial, recorder);
    std::unique_ptr<Port> port;
    EXPECT_EQ(recorded.openByDescription(SerialDriver::portDescription, port), FtDeviceNotFound);
    EXPECT_FALSE(recorded.openHint().empty());
    // The wrapper's hint must equal the driver's own hint, not just be non-empty.
    EXPECT_EQ(recorded.openHint(), serial->openHint());
}

} // namespace
} // namespace kolvex::test
