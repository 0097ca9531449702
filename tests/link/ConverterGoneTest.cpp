// A converter pulled out during an operation: the failure that finds it gone shows its boxes, then
// nothing more is sent to it and the operation ends at its next step. A converter that is still
// there keeps every box of every failure.

#include "ScriptedDriver.h"
#include "link/D2xxDriver.h"
#include "link/Identification.h"
#include "link/ModuleOperation.h"
#include "link/ResultMessages.h"
#include "link/linux/SerialDriver.h"
#include "support/FakeD2xx.h"
#include "support/VirtualRig.h"

#include <gtest/gtest.h>

using namespace kolvex;
using namespace std::chrono_literals;

namespace {

const std::string writeBox = "FT_Write - General IO error...";
const std::string queueBox = "FT_GetQueueStatus - General IO error...";
const std::string readBox = "FT_Read - General IO error...";

// The moments of the first identification request: its 100 ms pause, the 2-byte frame, the answer's
// first byte about 15 ms later, polls every 10 ms, then the read that waits out its 350 ms.
struct Moment {
    const char* name;
    Clock::Duration unplugAfter;
    std::vector<std::string> boxes;
};

const std::vector<Moment> moments{
    // The look for late input before the request is the first call to fail.
    {"during the pause before the request", 50ms, {queueBox}},
    {"while the answer is awaited", 105ms, {queueBox}},
    {"during the read of the answer", 300ms, {readBox}},
};

} // namespace

TEST(ConverterGone, TheFailureThatFindsItGoneIsTheLastCall) {
    for (const Moment& moment : moments) {
        test::VirtualRig rig;
        rig.converter->unplugAt(rig.clock.now() + moment.unplugAfter);
        OperationContext context = rig.context();
        const auto started = rig.clock.now();
        const ModuleOperationOutcome outcome = autodetect(context);
        EXPECT_EQ(outcome.resultCode, 20) << moment.name;
        EXPECT_EQ(rig.prompter.texts(), moment.boxes) << moment.name;
        EXPECT_EQ(rig.converter->callsWhileUnplugged(), 1) << moment.name;
        EXPECT_FALSE(rig.converter->isOpen()) << moment.name;
        // No further tries: the operation ends where the converter was found gone.
        EXPECT_LT(rig.clock.now() - started, moment.unplugAfter + 500ms) << moment.name;
    }
}

TEST(ConverterGone, TheDriverLibrarySeesItGoneToo) {
    // The same converter through the driver library's binding, which has no call that says so.
    for (const Moment& moment : moments) {
        test::VirtualRig rig;
        test::FakeD2xxLibrary fake(test::FakeD2xxVariant::Full, rig.driver);
        D2xxDriver binding(fake.path());
        rig.converter->unplugAt(rig.clock.now() + moment.unplugAfter);
        OperationContext context{binding, rig.clock, rig.prompter, rig.converter->identity().description, {}};
        EXPECT_EQ(autodetect(context).resultCode, 20) << moment.name;
        EXPECT_EQ(rig.prompter.texts(), moment.boxes) << moment.name;
        // The failed call, and the one look that tells the device gone.
        EXPECT_EQ(rig.converter->callsWhileUnplugged(), 2) << moment.name;
    }
}

TEST(ConverterGone, ARemovalNoticeEndsTheOperationBeforeItsNextRequest) {
    struct Case {
        const char* name;
        bool converterLeaves; // else some other USB device left
        std::uint8_t code;
    };
    for (const Case& c : {Case{"the converter left", true, 20}, Case{"another device left", false, 10}}) {
        for (const Moment& moment : moments) {
            test::VirtualRig rig;
            RemovalNotices removals;
            rig.clock.at(rig.clock.now() + moment.unplugAfter, [&] {
                if (c.converterLeaves) rig.converter->unplug();
                removals.notice();
            });
            OperationContext context = rig.context();
            context.removals = &removals;
            EXPECT_EQ(autodetect(context).resultCode, c.code) << c.name << ", " << moment.name;
            // A read under way when the notice comes still ends in its failure; any other call is
            // not made at all.
            const bool duringRead = moment.boxes.front() == readBox;
            const bool failed = c.converterLeaves && duringRead;
            EXPECT_EQ(rig.prompter.texts(), failed ? moment.boxes : std::vector<std::string>{})
                << c.name << ", " << moment.name;
            EXPECT_EQ(rig.converter->callsWhileUnplugged(), failed ? 1 : 0) << c.name << ", " << moment.name;
        }
    }
}

TEST(ConverterGone, AConverterStillThereShowsEveryFailure) {
    // Its writes fail, but it answers: every one of the five requests shows its box.
    test::ScriptedDriver driver;
    driver.script->failures["write"] = FtIoError;
    test::VirtualRig rig;
    OperationContext context{driver, rig.clock, rig.prompter, "KX_USBLNK v2.0", {}};
    EXPECT_EQ(autodetect(context).resultCode, 20);
    EXPECT_EQ(rig.prompter.texts(), std::vector<std::string>(identifyAttempts, writeBox));
}

TEST(ConverterGone, AnOpenFailureIsCode24WithTheDriversReason) {
    // Not the unknown error: the converter that was found could not be opened.
    test::VirtualRig rig;
    rig.converter->unplug();
    OperationContext context = rig.context();
    const ModuleOperationOutcome outcome = autodetect(context);
    EXPECT_EQ(outcome.resultCode, converterOpenFailed);
    EXPECT_FALSE(outcome.identity);
    EXPECT_EQ(outcome.openFailure, "");
    EXPECT_TRUE(rig.prompter.boxes.empty());

    // A tty named by the user that has gone: the serial driver tells why.
    const std::string tty = "/nonexistent/kolvex/pts/7";
    const auto serial = SerialDriver::forPort(tty);
    OperationContext named{*serial, rig.clock, rig.prompter, SerialDriver::portDescription, {}};
    const ModuleOperationOutcome gone = autodetect(named);
    EXPECT_EQ(gone.resultCode, converterOpenFailed);
    EXPECT_EQ(gone.openFailure, "Zařízení " + tty + " neexistuje.");
    EXPECT_TRUE(rig.prompter.boxes.empty());
}
