// The run-time binding against the fake driver library: what crosses the C interface, and the
// statuses 18 and 19 that the binding adds.

#include "ScriptedDriver.h"
#include "link/D2xxDriver.h"
#include "support/FakeD2xx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace kolvex::test {
namespace {

using ::testing::ElementsAre;

// A path that cannot exist, so loading the library always fails.
const std::string missingLibrary = "/nonexistent/kolvex/libftd2xx.so";

// Members are built in declaration order: the scripted device, then the fake library serving it,
// then the binding that loads that library.
class D2xxBinding : public ::testing::Test {
protected:
    ScriptedDriver served;
    FakeD2xxLibrary fake{FakeD2xxVariant::Full, served};
    D2xxDriver binding{fake.path()};

    // Checks that the open succeeds. A failed open returns a null port, which the tests assert
    // against.
    std::unique_ptr<Port> open(const std::string& description = "KX_USBLNK v2.0") {
        std::unique_ptr<Port> port;
        EXPECT_EQ(binding.openByDescription(description, port), FtOk);
        return port;
    }
};

// Every call answers FtLibraryMissing without touching its outputs: the count stays 77, the text
// "kept", the port null and the version 77.
TEST(D2xxLibraryMissing, EveryCallAnswers18AndLeavesItsOutputs) {
    D2xxDriver binding(missingLibrary);
    EXPECT_FALSE(D2xxDriver::libraryLoads(missingLibrary));

    std::uint32_t count = 77;
    EXPECT_EQ(binding.deviceCount(count), FtLibraryMissing);
    EXPECT_EQ(count, 77u);
    std::string text = "kept";
    EXPECT_EQ(binding.description(0, text), FtLibraryMissing);
    EXPECT_EQ(binding.serialNumber(0, text), FtLibraryMissing);
    EXPECT_EQ(text, "kept");
    std::unique_ptr<Port> port;
    EXPECT_EQ(binding.openByDescription("KX_USBLNK v2.0", port), FtLibraryMissing);
    EXPECT_EQ(port, nullptr);
    std::uint32_t version = 77;
    EXPECT_EQ(binding.libraryVersion(version), FtLibraryMissing);
    EXPECT_EQ(version, 77u);
}

// The environment variable is process-wide, so its previous value is saved here and restored at
// the end.
TEST(D2xxLibraryPath, ArgumentThenEnvironmentThenPlatformName) {
    const char* saved = std::getenv(D2xxDriver::libraryEnvironmentVariable);
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

    unsetenv(D2xxDriver::libraryEnvironmentVariable);
    EXPECT_EQ(D2xxDriver().libraryPath(), "libftd2xx.so");
    // An empty value counts as unset, so the platform name is used.
    setenv(D2xxDriver::libraryEnvironmentVariable, "", 1);
    EXPECT_EQ(D2xxDriver().libraryPath(), "libftd2xx.so");

    const std::string full = fakeD2xxPath(FakeD2xxVariant::Full);
    setenv(D2xxDriver::libraryEnvironmentVariable, full.c_str(), 1);
    EXPECT_EQ(D2xxDriver().libraryPath(), full);
    // Without an argument, libraryLoads resolves the path the same way the constructor does, here
    // from the environment.
    EXPECT_TRUE(D2xxDriver::libraryLoads());
    EXPECT_EQ(D2xxDriver(missingLibrary).libraryPath(), missingLibrary);
    EXPECT_FALSE(D2xxDriver::libraryLoads(missingLibrary));

    if (previous)
        setenv(D2xxDriver::libraryEnvironmentVariable, previous->c_str(), 1);
    else
        unsetenv(D2xxDriver::libraryEnvironmentVariable);
}

// The partial library lacks only the library version function. That call answers FtFunctionMissing
// and leaves its output, while listing still works.
TEST(D2xxFunctionMissing, LibraryVersionAnswers19WhileTheOtherCallsWork) {
    ScriptedDriver served;
    served.devices = {{"KX_USBLNK v2.0", "KX000001"}};
    FakeD2xxLibrary fake(FakeD2xxVariant::Partial, served);
    D2xxDriver binding(fake.path());

    std::uint32_t version = 77;
    EXPECT_EQ(binding.libraryVersion(version), FtFunctionMissing);
    EXPECT_EQ(version, 77u);
    std::uint32_t count = 0;
    EXPECT_EQ(binding.deviceCount(count), FtOk);
    EXPECT_EQ(count, 1u);
}

// With no I/O functions, write and read report zero bytes and FtFunctionMissing. The queue status
// leaves its output unchanged. Only close reaches the device.
TEST(D2xxFunctionMissing, ReadAndWriteCountNothingAndReachNoDevice) {
    ScriptedDriver served;
    served.script->readData = "HW4.0FW2.5\r";
    served.script->queued = 11;
    FakeD2xxLibrary fake(FakeD2xxVariant::NoIo, served);
    D2xxDriver binding(fake.path());
    std::unique_ptr<Port> port;
    ASSERT_EQ(binding.openByDescription("KX_USBLNK v2.0", port), FtOk);

    const std::uint8_t frame[] = {':', '\r'};
    std::uint32_t written = 99;
    EXPECT_EQ(port->write(frame, 2, written), FtFunctionMissing);
    EXPECT_EQ(written, 0u);
    std::uint8_t buffer[16] = {};
    std::uint32_t got = 99;
    EXPECT_EQ(port->read(buffer, sizeof buffer, got), FtFunctionMissing);
    EXPECT_EQ(got, 0u);
    std::uint32_t queued = 99;
    EXPECT_EQ(port->getQueueStatus(queued), FtFunctionMissing);
    EXPECT_EQ(queued, 99u);

    EXPECT_EQ(port->close(), FtOk);
    EXPECT_THAT(served.script->calls, ElementsAre("close()"));
}

// One row of the text tests: what the device lists, and what the binding must hand back.
struct ListedCase {
    const char* name;
    std::string listed; // what the device reports, NULs and all
    std::string expected;
};

// Makes gtest print only the case name, not the raw text with its NULs.
void PrintTo(const ListedCase& listed, std::ostream* out) {
    *out << listed.name;
}

class D2xxDescriptionText : public D2xxBinding, public ::testing::WithParamInterface<ListedCase> {};

// The text is cut at the first NUL and at 64 characters. It replaces the previous value even when
// it ends up empty.
TEST_P(D2xxDescriptionText, IsTakenUpToItsNulAndAtMost64Characters) {
    served.devices = {{GetParam().listed, "KX000001"}};
    std::string text = "previous";
    EXPECT_EQ(binding.description(0, text), FtOk);
    EXPECT_EQ(text, GetParam().expected);
}

const std::string sixtyFour(64, 'D');

INSTANTIATE_TEST_SUITE_P(
    Cases, D2xxDescriptionText,
    ::testing::Values(ListedCase{"plain", "KX_USBLNK v2.0", "KX_USBLNK v2.0"},
                      ListedCase{"fills_the_buffer_without_nul", sixtyFour, sixtyFour},
                      ListedCase{"longer_than_the_buffer", sixtyFour + "EXTRA", sixtyFour},
                      ListedCase{"stops_at_nul", std::string("KX_USBLNK\0v2.0", 14), "KX_USBLNK"},
                      ListedCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class D2xxSerialText : public D2xxBinding, public ::testing::WithParamInterface<ListedCase> {};

// The same rule as the description, with a 16-character limit.
TEST_P(D2xxSerialText, IsTakenUpToItsNulAndAtMost16Characters) {
    served.devices = {{"KX_USBLNK v2.0", GetParam().listed}};
    std::string text = "previous";
    EXPECT_EQ(binding.serialNumber(0, text), FtOk);
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, D2xxSerialText,
    ::testing::Values(ListedCase{"plain", "KX000001", "KX000001"},
                      ListedCase{"fills_the_buffer_without_nul", "0123456789ABCDEF", "0123456789ABCDEF"},
                      ListedCase{"longer_than_the_buffer", "0123456789ABCDEFGH", "0123456789ABCDEF"},
                      ListedCase{"stops_at_nul",
                                 std::string("KX00\0"
                                             "0001",
                                             9),
                                 "KX00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two statuses after the texts are the description and serial query results. Each failure is
// passed on, and the text is left as it was.
TEST_F(D2xxBinding, FailedListQueriesLeaveTheTextAndPassTheStatusOn) {
    served.devices = {{"KX_USBLNK v2.0", "KX000001", FtDeviceNotFound, FtIoError}};
    std::string text = "previous";
    EXPECT_EQ(binding.description(0, text), FtDeviceNotFound);
    EXPECT_EQ(binding.serialNumber(0, text), FtIoError);
    EXPECT_EQ(text, "previous");
}

// Each query reaches the device at its own index. The count query is not recorded as a listed
// index, so only 2 and then 1 appear.
TEST_F(D2xxBinding, ListQueriesReachTheDeviceOfTheirIndex) {
    served.devices = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
    std::uint32_t count = 0;
    EXPECT_EQ(binding.deviceCount(count), FtOk);
    EXPECT_EQ(count, 3u);
    std::string text;
    EXPECT_EQ(binding.description(2, text), FtOk);
    EXPECT_EQ(text, "C");
    EXPECT_EQ(binding.serialNumber(1, text), FtOk);
    EXPECT_EQ(text, "2");
    EXPECT_THAT(served.listedIndexes, ElementsAre(2u, 1u));
}

// A failed count passes its status on and leaves the count at 5.
TEST_F(D2xxBinding, DeviceCountFailurePassesTheStatusOn) {
    served.countStatus = FtIoError;
    std::uint32_t count = 5;
    EXPECT_EQ(binding.deviceCount(count), FtIoError);
    EXPECT_EQ(count, 5u);
}

// The open name is cut to 49 characters. Every longer description is opened under the same
// 49-character prefix.
TEST_F(D2xxBinding, OpenNameIsCutTo49Characters) {
    const std::string name49 = "KX_USBLNK v2.0 " + std::string(34, 'x');
    ASSERT_EQ(name49.size(), 49u);
    for (const std::string& description :
         {std::string("KX_USBLNK v2.0"), name49, name49 + "y", name49 + sixtyFour}) {
        std::unique_ptr<Port> port = open(description);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->close(), FtOk);
    }
    EXPECT_THAT(served.openNames, ElementsAre("KX_USBLNK v2.0", name49, name49, name49));
}

TEST_F(D2xxBinding, FailedOpenGivesNoPort) {
    served.openStatus = FtDeviceNotFound;
    std::unique_ptr<Port> port;
    EXPECT_EQ(binding.openByDescription("KX_USBLNK v2.0", port), FtDeviceNotFound);
    EXPECT_EQ(port, nullptr);
}

// Each port call reaches the device with its arguments, in call order. XON and XOFF are recorded
// in decimal as 17 and 19, and the read asks for the full 64-byte buffer.
TEST_F(D2xxBinding, PortCallsReachTheDeviceWithTheirArguments) {
    served.script->readData = "HW4.0FW2.5\r";
    served.script->queued = 11;
    served.script->driverVersion = 0x21224;
    std::unique_ptr<Port> port = open();
    ASSERT_NE(port, nullptr);

    EXPECT_EQ(port->setBaudRate(9600), FtOk);
    EXPECT_EQ(port->setTimeouts(350, 1), FtOk);
    EXPECT_EQ(port->setDataCharacteristics(8, 0, 0), FtOk);
    EXPECT_EQ(port->setFlowControl(0, 0x11, 0x13), FtOk);
    const std::uint8_t frame[] = {'R', 'E', 'A', 'D', '\r'};
    std::uint32_t written = 0;
    EXPECT_EQ(port->write(frame, sizeof frame, written), FtOk);
    EXPECT_EQ(written, 5u);
    std::uint32_t queued = 0;
    EXPECT_EQ(port->getQueueStatus(queued), FtOk);
    EXPECT_EQ(queued, 11u);
    std::uint8_t buffer[64] = {};
    std::uint32_t got = 0;
    EXPECT_EQ(port->read(buffer, sizeof buffer, got), FtOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "HW4.0FW2.5\r");
    std::uint32_t version = 0;
    EXPECT_EQ(port->getDriverVersion(version), FtOk);
    EXPECT_EQ(version, 0x21224u);
    EXPECT_EQ(port->close(), FtOk);

    EXPECT_THAT(served.script->calls,
                ElementsAre("setBaudRate(9600)", "setTimeouts(350,1)", "setDataCharacteristics(8,0,0)",
                            "setFlowControl(0,17,19)", "write(READ\r)", "getQueueStatus()", "read(64)",
                            "getDriverVersion()", "close()"));
}

// Device statuses come back unchanged, even codes outside the named ones, such as 7 and 16.
TEST_F(D2xxBinding, DeviceStatusesPassThroughUnchanged) {
    served.script->failures = {
        {"setBaudRate", 7}, {"setFlowControl", 16}, {"read", FtIoError}, {"getDriverVersion", FtOtherError}};
    served.script->readData = "HW";
    std::unique_ptr<Port> port = open();
    ASSERT_NE(port, nullptr);

    EXPECT_EQ(port->setBaudRate(9600), 7u);
    EXPECT_EQ(port->setFlowControl(0, 0x11, 0x13), 16u);
    // The count comes back with a failed read: the caller compares it with what it asked for.
    std::uint8_t buffer[8] = {};
    std::uint32_t got = 0;
    EXPECT_EQ(port->read(buffer, sizeof buffer, got), FtIoError);
    EXPECT_EQ(got, 2u);
    std::uint32_t version = 77;
    EXPECT_EQ(port->getDriverVersion(version), FtOtherError);
    EXPECT_EQ(version, 77u);
}

// After a close, every call answers FtInvalidHandle without reaching the device. The read count is
// zeroed.
TEST_F(D2xxBinding, ClosedPortRefusesFurtherCalls) {
    std::unique_ptr<Port> port = open();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->close(), FtOk);

    EXPECT_EQ(port->setBaudRate(9600), FtInvalidHandle);
    std::uint32_t got = 99;
    std::uint8_t buffer[4];
    EXPECT_EQ(port->read(buffer, sizeof buffer, got), FtInvalidHandle);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(port->close(), FtInvalidHandle);
    EXPECT_THAT(served.script->calls, ElementsAre("close()"));
}

// A failed close keeps the handle, so a second close reaches the device again and succeeds.
TEST_F(D2xxBinding, FailedCloseKeepsTheHandleForAnotherTry) {
    served.script->failures = {{"close", FtIoError}};
    std::unique_ptr<Port> port = open();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->close(), FtIoError);
    served.script->failures.clear();
    EXPECT_EQ(port->close(), FtOk);
    EXPECT_THAT(served.script->calls, ElementsAre("close()", "close()"));
}

// Dropping an open port closes it, so the next open of the same converter succeeds.
TEST_F(D2xxBinding, DroppedPortClosesTheConverterForTheNextOpen) {
    open().reset();
    EXPECT_THAT(served.script->calls, ElementsAre("close()"));

    std::unique_ptr<Port> again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->close(), FtOk);
}

} // namespace
} // namespace kolvex::test
