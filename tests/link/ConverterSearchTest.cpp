// The converter search over the virtual converters, through the real D2XX binding loading the fake
// driver library, and where it makes no difference, straight over the virtual driver as well.

#include "link/ConverterSearch.h"
#include "ScriptedDriver.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "link/D2xxDriver.h"
#include "link/D2xxStatus.h"
#include "support/FakeD2xx.h"
#include "support/RecordingPrompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kolvex::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared letter for letter, line breaks included, with the warning box the search shows for
// firmware it does not accept.
const std::string unsupportedWarning = "    Nepodporovaná verze firmware převodníku KX_USBLNK !!!\r\n\r\n"
                                       "Prosím, nechte aktualizovat firmware převodníku na aktuální verzi.";

// Gives a default serial, so tests that do not care about it only pass a description.
ConverterIdentity identity(std::string description, std::string serial = "KX000001") {
    return ConverterIdentity{std::move(description), std::move(serial)};
}

struct FormatCase {
    std::uint32_t version;
    const char* text;
};

// The value is written in uppercase hex, zero-padded to five digits, then cut after the first and
// third digits. 0x20812 gives 20812, so 2.08.12. Zero gives 00000, so 0.00.00. 0x123456 has six
// digits, so everything after the third digit goes to the last part: 1.23.456.
TEST(FormatDriverVersion, HexWithAtLeastFiveDigitsAndTwoDots) {
    const FormatCase cases[] = {
        {0x20812, "2.08.12"}, {0, "0.00.00"},       {0x10410, "1.04.10"},
        {0x30206, "3.02.06"}, {0xA0B0C, "A.0B.0C"}, {0x123456, "1.23.456"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatDriverVersion(c.version), c.text) << std::hex << c.version;
}

enum class Route { ThroughD2xx, Direct };

// Runs each test once through the D2XX binding and once straight on the virtual driver. Members
// are built in declaration order: the driver exists before the fake library that serves it, and
// the library exists before the binding that loads its path.
class ConverterSearch : public ::testing::TestWithParam<Route> {
protected:
    ConverterSearchOutcome search(bool windowVisible = true) {
        if (GetParam() == Route::Direct) return FindConverter(driver, clock, prompter, windowVisible);
        return FindConverter(binding, clock, prompter, windowVisible);
    }
    // Each converter gets its own virtual module. The returned handle lets a test check open
    // counts and line settings afterwards.
    std::shared_ptr<VirtualConverter> addConverter(ConverterIdentity id) {
        return driver.addConverter(std::make_shared<VirtualModule>(), std::move(id));
    }

    VirtualClock clock;
    RecordingPrompter prompter;
    VirtualDriver driver{clock};
    FakeD2xxLibrary fake{FakeD2xxVariant::Full, driver};
    D2xxDriver binding{fake.path()};
};

// Gives each instance a readable name in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Routes, ConverterSearch, ::testing::Values(Route::ThroughD2xx, Route::Direct),
                         [](const auto& info) {
                             return info.param == Route::Direct ? "Direct" : "ThroughD2xx";
                         });

TEST_P(ConverterSearch, ReadyConverterIsSetUpAndLeftClosed) {
    // This library version is expected back as 3.02.06. The driver version is not set here, and
    // the virtual driver's default is expected as 2.08.12.
    driver.setLibraryVersion(0x30206);
    auto converter = addConverter(identity("KX_USBLNK v2.0", "KX123456"));

    const ConverterSearchOutcome outcome = search();

    EXPECT_EQ(outcome.state, ConverterState::Ready);
    EXPECT_EQ(outcome.converterIndex, 0);
    EXPECT_EQ(outcome.description, "KX_USBLNK v2.0");
    // The shown name is the description without its version part.
    EXPECT_EQ(outcome.shownName, "KX_USBLNK");
    EXPECT_EQ(outcome.serial, "KX123456");
    EXPECT_EQ(outcome.fwVersion, "2.0");
    EXPECT_TRUE(outcome.fwSupported);
    EXPECT_EQ(outcome.chipType, "FT232R");
    EXPECT_EQ(outcome.driverVersion, "2.08.12");
    EXPECT_EQ(outcome.libraryVersion, "3.02.06");
    EXPECT_THAT(prompter.boxes, IsEmpty());

    // The converter keeps the line settings the search applied: 9600 baud, 350 ms read and 1 ms
    // write timeouts, 8 data bits, no stop-bit or parity code, no flow control, and XON 0x11 and
    // XOFF 0x13.
    const LineSettings line = converter->lineSettings();
    EXPECT_EQ(line.baudRate, 9600u);
    EXPECT_EQ(line.readTimeoutMs, 350u);
    EXPECT_EQ(line.writeTimeoutMs, 1u);
    EXPECT_EQ(line.wordLength, 8);
    EXPECT_EQ(line.stopBits, 0);
    EXPECT_EQ(line.parity, 0);
    EXPECT_EQ(line.flowControl, 0);
    EXPECT_EQ(line.xon, 0x11);
    EXPECT_EQ(line.xoff, 0x13);
    // Opened exactly once and closed again before the search returns.
    EXPECT_EQ(converter->openCount(), 1);
    EXPECT_FALSE(converter->isOpen());
}

// With no devices, the index is -1, no pause is made and no box is shown.
TEST_P(ConverterSearch, NoDevicesGivesTheEmptyStateWithoutBoxes) {
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, -1);
    EXPECT_EQ(outcome.description, "");
    EXPECT_EQ(outcome.serial, "");
    EXPECT_EQ(outcome.shownName, "");
    EXPECT_EQ(clock.sleepCount(), 0);
    EXPECT_THAT(prompter.boxes, IsEmpty());
}

TEST_P(ConverterSearch, OtherDevicesAloneAreNoConverter) {
    driver.addOtherDevice("FT232R USB UART", "A50285BI");
    driver.addOtherDevice("kx_usblnk v2.0", "A50285BJ"); // the match is case-sensitive
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, -1);
    // Each device's description is asked for exactly once when it answers at once.
    EXPECT_EQ(driver.descriptionQueries(), 2);
}

TEST_P(ConverterSearch, ConverterAfterAnotherDeviceIsFoundAtItsIndex) {
    driver.addOtherDevice("FT232R USB UART", "A50285BI");
    auto converter = addConverter(identity("KX_USBLNK v2.0", "KX000002"));
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::Ready);
    // The index counts every listed device, not only converters, so a converter behind one other
    // device is at index 1.
    EXPECT_EQ(outcome.converterIndex, 1);
    EXPECT_EQ(outcome.serial, "KX000002");
    EXPECT_EQ(converter->openCount(), 1);
}

TEST_P(ConverterSearch, LowerIndexWinsAndOnlyItIsOpened) {
    auto first = addConverter(identity("KX_USBLNK v2.0", "KX000001"));
    auto second = addConverter(identity("KX_USBLNK v2.1", "KX000002"));
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.converterIndex, 0);
    EXPECT_EQ(outcome.description, "KX_USBLNK v2.0");
    EXPECT_EQ(outcome.serial, "KX000001");
    EXPECT_EQ(first->openCount(), 1);
    EXPECT_EQ(second->openCount(), 0);
    // The search stops at the first match: the second description is never asked for.
    EXPECT_EQ(driver.descriptionQueries(), 1);
}

TEST_P(ConverterSearch, LateDescriptionIsPolledOneMillisecondApart) {
    // A delay of 5 means each description is still missing for five polls and arrives on the
    // sixth.
    driver.setDescriptionDelay(5);
    driver.addOtherDevice("FT232R USB UART", "A50285BI");
    addConverter(identity("KX_USBLNK v2.0"));
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::Ready);
    EXPECT_EQ(outcome.converterIndex, 1);
    // Six polls per device, each followed by one 1 ms pause, the successful one too.
    EXPECT_EQ(driver.descriptionQueries(), 12);
    EXPECT_EQ(clock.sleepCount(), 12);
    // The 12 pauses of 1 ms are the whole of the virtual time that passes.
    EXPECT_EQ(clock.nowMs(), 12);
}

// With a description that never comes, the search stops after 2000 polls of 1 ms, that is 2 s, and
// finds nothing.
TEST_P(ConverterSearch, DescriptionThatNeverArrivesIsGivenUpAfter2000Polls) {
    driver.setDescriptionDelay(1'000'000);
    addConverter(identity("KX_USBLNK v2.0"));
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, -1);
    EXPECT_EQ(driver.descriptionQueries(), 2000);
    EXPECT_EQ(clock.nowMs(), 2000);
}

// A failed serial query shows an error box, yet the converter stays usable. The serial field then
// carries the description.
TEST_P(ConverterSearch, FailedSerialQueryShowsItsBoxAndLeavesTheDescription) {
    driver.setSerialFailure(true);
    addConverter(identity("KX_USBLNK v2.0", "KX000001"));
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::Ready);
    EXPECT_EQ(outcome.serial, "KX_USBLNK v2.0");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(prompter.boxes[0].text, "GetFTDeviceSerialNo - Other error ...");
}

struct FirmwareCase {
    const char* description;
    bool windowVisible;
    ConverterState state;
    const char* fwVersion;
    const char* shownName;
    bool warned;
};

// The shown name is the first nine characters of the description. The version is up to three
// characters taken from a fixed offset, so "v2.9x" gives 2.9. With three leading characters, that
// offset falls on "NK ". Versions 2.0, 2.9 and 2 are accepted here, while 1.9, 3.0 and an empty
// version are not. The warning box appears only when the window is visible.
TEST_P(ConverterSearch, ConverterFirmwareDecidesWhetherItIsUsable) {
    const FirmwareCase cases[] = {
        {"KX_USBLNK v2.0", true, ConverterState::Ready, "2.0", "KX_USBLNK", false},
        {"KX_USBLNK v2.9x", true, ConverterState::Ready, "2.9", "KX_USBLNK", false},
        {"KX_USBLNK v1.9", true, ConverterState::Unsupported, "1.9", "KX_USBLNK", true},
        {"KX_USBLNK v1.9", false, ConverterState::Unsupported, "1.9", "KX_USBLNK", false},
        {"KX_USBLNK v3.0", true, ConverterState::Unsupported, "3.0", "KX_USBLNK", true},
        {"KX_USBLNK v2", true, ConverterState::Ready, "2", "KX_USBLNK", false},
        {"KX_USBLNK v", true, ConverterState::Unsupported, "", "KX_USBLNK", true},
        // The name may come after other text; the version and name are still cut by position.
        {"xyz KX_USBLNK v2.0", true, ConverterState::Unsupported, "NK ", "xyz KX_US", true},
    };
    for (const FirmwareCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case builds its own clock, driver, fake library and prompter, so boxes, sleeps and
        // open counts from one case do not carry into the next.
        VirtualClock caseClock;
        VirtualDriver caseDriver(caseClock);
        auto converter = caseDriver.addConverter(std::make_shared<VirtualModule>(), identity(c.description));
        FakeD2xxLibrary caseFake(FakeD2xxVariant::Full, caseDriver);
        RecordingPrompter casePrompter;
        const ConverterSearchOutcome outcome =
            GetParam() == Route::Direct ? FindConverter(caseDriver, caseClock, casePrompter, c.windowVisible)
                                        : FindConverter(binding, caseClock, casePrompter, c.windowVisible);
        EXPECT_EQ(outcome.state, c.state);
        EXPECT_EQ(outcome.fwVersion, c.fwVersion);
        EXPECT_EQ(outcome.fwSupported, c.state == ConverterState::Ready);
        EXPECT_EQ(outcome.shownName, c.shownName);
        EXPECT_EQ(outcome.description, c.description);
        if (c.warned) {
            ASSERT_EQ(casePrompter.boxes.size(), 1u);
            EXPECT_EQ(casePrompter.boxes[0].kind, BoxKind::Warning);
            EXPECT_EQ(casePrompter.boxes[0].text, unsupportedWarning);
        } else {
            EXPECT_THAT(casePrompter.boxes, IsEmpty());
        }
        // Set up and closed whatever its firmware.
        EXPECT_EQ(converter->lineSettings().baudRate, 9600u);
        EXPECT_FALSE(converter->isOpen());
    }
}

// The test opens the converter first, so the search's own open fails. The search then reports
// nothing but the index, and shows no box.
TEST_P(ConverterSearch, ConverterThatCannotBeOpenedKeepsItsIndexOnly) {
    driver.addOtherDevice("FT232R USB UART", "A50285BI");
    auto converter = addConverter(identity("KX_USBLNK v2.0"));
    std::unique_ptr<Port> busy;
    ASSERT_EQ(converter->open(busy), FtOk);

    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, 1);
    EXPECT_EQ(outcome.description, "");
    EXPECT_EQ(outcome.serial, "");
    EXPECT_EQ(outcome.fwVersion, "");
    EXPECT_EQ(outcome.shownName, "");
    EXPECT_EQ(outcome.chipType, "");
    EXPECT_THAT(prompter.boxes, IsEmpty());
    // The test's own handle is closed again. It is still valid after the search.
    EXPECT_EQ(busy->close(), FtOk);
}

// With no library, the index is -2. Nothing is listed, no pause is made and no box is shown.
TEST(ConverterSearchD2xx, MissingLibraryTouchesNothing) {
    VirtualClock clock;
    RecordingPrompter prompter;
    D2xxDriver binding("/nonexistent/kolvex/libftd2xx.so");
    const ConverterSearchOutcome outcome = FindConverter(binding, clock, prompter, true);
    EXPECT_EQ(outcome.state, ConverterState::LibraryMissing);
    EXPECT_EQ(outcome.converterIndex, -2);
    EXPECT_EQ(outcome.description, "");
    EXPECT_EQ(outcome.chipType, "");
    EXPECT_EQ(clock.sleepCount(), 0);
    EXPECT_THAT(prompter.boxes, IsEmpty());
}

// The partial library lacks the library version function. One error box names the missing
// function, the version reads as 0.00.00, and the search still ends Ready.
TEST(ConverterSearchD2xx, MissingLibraryVersionCallShowsItsBoxAndReadsAsZero) {
    VirtualClock clock;
    RecordingPrompter prompter;
    VirtualDriver driver(clock);
    driver.addConverter(std::make_shared<VirtualModule>(), identity("KX_USBLNK v2.0"));
    FakeD2xxLibrary fake(FakeD2xxVariant::Partial, driver);
    D2xxDriver binding(fake.path());

    const ConverterSearchOutcome outcome = FindConverter(binding, clock, prompter, true);
    EXPECT_EQ(outcome.state, ConverterState::Ready);
    EXPECT_EQ(outcome.driverVersion, "2.08.12");
    EXPECT_EQ(outcome.libraryVersion, "0.00.00");
    EXPECT_THAT(prompter.texts(),
                ElementsAre("FT_GetLibraryVersion - Funkce v \"FTD2XX.DLL\" nebyla nalezena !!!"));
    EXPECT_EQ(prompter.boxes[0].kind, BoxKind::Error);
}

// "KX_USBLNK v2.0 " is 15 characters, and 34 more make 49. A 49-character description is opened
// under its full name.
TEST(ConverterSearchD2xx, DescriptionLongerThanTheOpenNameCannotBeOpened) {
    VirtualClock clock;
    RecordingPrompter prompter;
    VirtualDriver driver(clock);
    const std::string name49 = "KX_USBLNK v2.0 " + std::string(34, 'x');
    auto fits = driver.addConverter(std::make_shared<VirtualModule>(), identity(name49));
    FakeD2xxLibrary fake(FakeD2xxVariant::Full, driver);
    D2xxDriver binding(fake.path());

    EXPECT_EQ(FindConverter(binding, clock, prompter, true).state, ConverterState::Ready);
    EXPECT_EQ(fits->openCount(), 1);

    // One character more and the library is asked for the shortened name, which no device has.
    VirtualDriver longer(clock);
    // A 50-character description is opened under its 49-character prefix. No device has that name,
    // so the open fails: the index 0 is kept, but the state is None and no box is shown.
    auto cut = longer.addConverter(std::make_shared<VirtualModule>(), identity(name49 + "y"));
    FakeD2xxLibrary fakeLonger(FakeD2xxVariant::Full, longer);
    const ConverterSearchOutcome outcome = FindConverter(binding, clock, prompter, true);
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, 0);
    EXPECT_EQ(cut->openCount(), 0);
    EXPECT_THAT(prompter.boxes, IsEmpty());
}

// Faults the virtual converter cannot show, through the binding all the same.
class ConverterSearchScripted : public ::testing::Test {
protected:
    // One scripted device, which each test may replace before searching.
    ConverterSearchScripted() { served.devices = {{"KX_USBLNK v2.0", "KX000001"}}; }

    ConverterSearchOutcome search(bool windowVisible = true) {
        return FindConverter(binding, clock, prompter, windowVisible);
    }

    VirtualClock clock;
    RecordingPrompter prompter;
    ScriptedDriver served;
    FakeD2xxLibrary fake{FakeD2xxVariant::Full, served};
    D2xxDriver binding{fake.path()};
};

// One case per line setting call. calls lists the setting calls expected up to and including the
// failing one.
struct LineFailureCase {
    const char* failingCall;
    const char* callName;
    const char* errorText;
    std::vector<std::string> calls;
};

// The order is fixed: baud rate, timeouts, data characteristics, flow control. The calls end at
// the one that fails, followed by close(). Two boxes appear: the status text of the failing call,
// then the explanation of what could not be set.
TEST_F(ConverterSearchScripted, FailedLineSettingShowsBothBoxesAndCloses) {
    const std::string baud = "setBaudRate(9600)", timeouts = "setTimeouts(350,1)",
                      data = "setDataCharacteristics(8,0,0)", flow = "setFlowControl(0,17,19)";
    const LineFailureCase cases[] = {
        {"setBaudRate",
         "FT_SetBaudRate",
         "Nepodařilo se nastavit komunikační rychlost na 9600Bd !!!",
         {baud}},
        {"setTimeouts",
         "FT_SetTimeouts",
         "Nepodařilo se nastavit \"TimeOuts\" pro USB komunikaci !!!",
         {baud, timeouts}},
        {"setDataCharacteristics",
         "FT_SetDataCharacteristics",
         "Nepodařilo se nastavit \"DataCharacteristic\" pro USB komunikaci !!!",
         {baud, timeouts, data}},
        {"setFlowControl",
         "FT_SetFlowControl",
         "Nepodařilo se nastavit \"FlowControl\" pro USB komunikaci !!!",
         {baud, timeouts, data, flow}},
    };
    for (const LineFailureCase& c : cases) {
        SCOPED_TRACE(c.failingCall);
        // The fixture is shared by all cases, so the boxes, the recorded calls and the failures
        // are reset each time.
        prompter.boxes.clear();
        served.script->calls.clear();
        served.script->failures = {{c.failingCall, FtIoError}};

        const ConverterSearchOutcome outcome = search();

        EXPECT_EQ(outcome.state, ConverterState::LineSetupFailed);
        // What was filled before the failure stays.
        EXPECT_EQ(outcome.converterIndex, 0);
        EXPECT_EQ(outcome.description, "KX_USBLNK v2.0");
        EXPECT_EQ(outcome.shownName, "KX_USBLNK");
        EXPECT_EQ(outcome.serial, "KX000001");
        EXPECT_EQ(outcome.driverVersion, "2.08.12");
        EXPECT_EQ(outcome.libraryVersion, "3.02.06");
        EXPECT_THAT(prompter.texts(),
                    ElementsAre(d2xxStatusText(c.callName, FtIoError), std::string(c.errorText)));
        EXPECT_EQ(prompter.boxes[1].kind, BoxKind::Error);
        std::vector<std::string> expected = {"getDriverVersion()"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        expected.push_back("close()");
        EXPECT_EQ(served.script->calls, expected);
    }
}

// A failed close shows its status box but does not change the Ready state.
TEST_F(ConverterSearchScripted, FailedCloseShowsItsBox) {
    served.script->failures = {{"close", FtInvalidHandle}};
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::Ready);
    EXPECT_THAT(prompter.texts(), ElementsAre("FT_Close - Invalid handle..."));
}

// The firmware warning is shown before the converter is closed, so it comes ahead of the close
// failure's box.
TEST_F(ConverterSearchScripted, UnsupportedWarningComesBeforeTheClose) {
    served.devices = {{"KX_USBLNK v1.9", "KX000001"}};
    served.script->failures = {{"close", FtInvalidHandle}};
    search();
    EXPECT_THAT(prompter.texts(), ElementsAre(unsupportedWarning, "FT_Close - Invalid handle..."));
}

// A failed driver version query shows its box, and the version reads as 0.00.00.
TEST_F(ConverterSearchScripted, FailedDriverVersionShowsItsBoxAndReadsAsZero) {
    served.script->failures = {{"getDriverVersion", FtInvalidHandle}};
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::Ready);
    EXPECT_EQ(outcome.driverVersion, "0.00.00");
    EXPECT_THAT(prompter.texts(), ElementsAre("FT_GetDriverVersion - Invalid handle..."));
}

// A failed open shows no box and makes no setting call. The open is tried once, with the
// description as its name.
TEST_F(ConverterSearchScripted, FailedOpenShowsNothingAndMakesNoSetting) {
    served.openStatus = FtDeviceNotFound;
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, 0);
    EXPECT_THAT(served.openNames, ElementsAre("KX_USBLNK v2.0"));
    EXPECT_THAT(served.script->calls, IsEmpty());
    EXPECT_THAT(prompter.boxes, IsEmpty());
}

// When the count fails, no index is listed, so the index stays -1.
TEST_F(ConverterSearchScripted, FailedDeviceCountListsNothing) {
    served.countStatus = FtIoError;
    const ConverterSearchOutcome outcome = search();
    EXPECT_EQ(outcome.state, ConverterState::None);
    EXPECT_EQ(outcome.converterIndex, -1);
    EXPECT_THAT(served.listedIndexes, IsEmpty());
    EXPECT_THAT(prompter.boxes, IsEmpty());
}

} // namespace
} // namespace kolvex::test
