#include "link/RecordingDriver.h"

#include "ScriptedDriver.h"
#include "emulator/VirtualClock.h"

#include <gtest/gtest.h>

using namespace kolvex;

namespace {

constexpr const char* converter = "KX_USBLNK v2.0";

// The wire log's events and failed calls of one operation, as the log holds them ("! " marks a failure).
std::vector<std::string> events(const WireRecorder& recorder) {
    std::vector<std::string> seen;
    for (const WireEntry& entry : recorder.entries())
        for (const WireLine& line : entry.lines) {
            const bool failed = line.direction == TraceDirection::Failed;
            EXPECT_TRUE(failed || line.direction == TraceDirection::Event) << line.bytes;
            seen.push_back((failed ? "! " : "") + line.bytes);
        }
    return seen;
}

} // namespace

// An open the driver refuses goes into the log with its status, and no port comes back.
TEST(RecordingDriver, AnOpenIsLoggedWithTheStatusOfAFailure) {
    struct Case {
        FtStatus status;
        std::string logged;
    };
    const std::vector<Case> cases{
        {FtOk, "open KX_USBLNK v2.0"},
        {FtDeviceNotFound, "open KX_USBLNK v2.0: status 2"},
        {FtDeviceNotOpened, "open KX_USBLNK v2.0: status 3"},
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        WireRecorder recorder(clock);
        test::ScriptedDriver inner;
        inner.openStatus = c.status;
        RecordingDriver driver(inner, recorder);
        recorder.begin("Operace");
        std::unique_ptr<Port> port;
        EXPECT_EQ(driver.openByDescription(converter, port), c.status) << c.logged;
        EXPECT_EQ(port != nullptr, c.status == FtOk) << c.logged;
        EXPECT_EQ(inner.openNames, std::vector<std::string>{converter}) << c.logged;
        EXPECT_EQ(events(recorder), std::vector<std::string>{c.logged});
    }
}

// Closing twice closes the driver's port twice, as the caller asked, but the log says it once,
// with the status of the first close (a failed one also as the line its box would show).
TEST(RecordingDriver, AClosingIsLoggedOnce) {
    struct Case {
        FtStatus status;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases{
        {FtOk, {"close"}},
        {FtIoError, {"! FT_Close - General IO error...", "close: status 4"}},
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        WireRecorder recorder(clock);
        test::ScriptedDriver inner;
        inner.script->failures["close"] = c.status;
        RecordingDriver driver(inner, recorder);
        recorder.begin("Operace");
        std::unique_ptr<Port> port;
        ASSERT_EQ(driver.openByDescription(converter, port), FtOk);
        EXPECT_EQ(port->close(), c.status);
        EXPECT_EQ(port->close(), c.status);
        EXPECT_EQ(inner.script->calls, (std::vector<std::string>{"close()", "close()"}));
        std::vector<std::string> expected{"open KX_USBLNK v2.0"};
        expected.insert(expected.end(), c.logged.begin(), c.logged.end());
        EXPECT_EQ(events(recorder), expected);
    }
}
