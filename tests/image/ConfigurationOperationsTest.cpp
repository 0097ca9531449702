/*
 * Tests the configuration write and read operations in two ways. The first uses a simulated rig
 * whose module keeps an EEPROM, logs the frames it receives and can be given faults. The second
 * uses a scripted reply port that drives the answer-judging step directly. Result codes are
 * compared as plain numbers: 1 is a good read, 2 a good write, 21 a checksum error, 22 no answer,
 * 23 a transfer error, 30 a version error and 31 a read refused for old V30 firmware. Each rig
 * test builds a context from the rig, runs one or two operations on it, then checks the module
 * state, the frames and the prompter.
 */
#include "image/ConfigurationOperations.h"
#include "link/ImageWrite.h"
#include "link/Protocol.h"
#include "support/RecordingPrompter.h"
#include "support/ReplyPort.h"
#include "support/VirtualRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace kolvex {
namespace {

using test::RecordingPrompter;
using test::VirtualRig;

// Exact whole-string match over the recorded frames, so a frame only counts if it equals one entry
// in full.
bool contains(const std::vector<std::string>& frames, const std::string& frame) {
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

// The module records frames without their CR.
std::string withoutCr(std::string frame) {
    // Removes at most one trailing CR; an empty string comes back unchanged. Frames built by
    // configurationFrame end in CR, as the trace comparison further down shows, so they need this
    // before being matched against the module's log.
    if (!frame.empty() && frame.back() == '\r') frame.pop_back();
    return frame;
}

// Non-initial values on every control; bars between two 32 us steps.
ConfigValues editedValues(Generation g) {
    // Starts from the initial values so that any key not in the layout keeps its start value.
    // Lists go to their maximum item, lower limits to 1136, upper limits to 1872, and every other
    // control to 33.
    ConfigValues values = initialConfiguration(g);
    for (const ConfigField& field : configLayout(g).fields) {
        if (field.kind == ControlKind::List)
            values.set(field.key, field.maximum);
        else if (field.encoding == ByteEncoding::LowerLimit)
            values.set(field.key, 1136);
        else if (field.encoding == ByteEncoding::UpperLimit)
            values.set(field.key, 1872);
        else
            values.set(field.key, 33);
    }
    return values;
}

// What a read gives back: bars on the 32 us step nearer the centre.
ConfigValues quantised(ConfigValues values) {
    for (const ConfigField& field : configLayout(values.generation).fields) {
        if (field.encoding == ByteEncoding::LowerLimit)
            values.set(field.key, 1376 - 32 * ((1376 - values.value(field.key)) / 32));
        if (field.encoding == ByteEncoding::UpperLimit)
            values.set(field.key, 1632 + 32 * ((values.value(field.key) - 1632) / 32));
    }
    return values;
}

// hw and fw are the version strings the virtual rig reports in identification; generation selects
// the layout the test edits.
struct RoundTripCase {
    Generation generation;
    const char* hw;
    const char* fw;
};

class ConfigurationRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ConfigurationRoundTrip, WhatIsWrittenReadsBack) {
    const RoundTripCase& c = GetParam();
    // Filling the EEPROM with 0x55 first means the constant-byte check below can only pass if the
    // write itself stored each constant.
    VirtualRig rig(c.hw, c.fw);
    // Whatever the module held in the reserved bytes is overwritten.
    for (std::uint8_t& byte : rig.module->eeprom())
        byte = 0x55;
    rig.module->setMarkerReference(0x5A);

    const ConfigValues written = editedValues(c.generation);
    OperationContext context = rig.context();
    const ModuleOperationOutcome write = runConfigurationWrite(context, written);
    // A write that is confirmed yields 2, and a successful read yields 1.
    EXPECT_EQ(write.resultCode, 2);
    // The module logs frames without their CR, so the expected frame is stripped before the
    // search.
    EXPECT_TRUE(contains(rig.module->receivedFrames(), withoutCr(configurationFrame(written, c.fw))));
    // Each constant byte of the layout must sit at its address after the write; the address is
    // streamed so a failure names it.
    for (const ConstantByte& constant : configLayout(c.generation).constantBytes)
        EXPECT_EQ(rig.module->eeprom()[constant.address], constant.value) << int(constant.address);

    // The read reuses the same context, so one rig sees the whole round trip.
    const ConfigurationReadResult read = runConfigurationRead(context, c.generation);
    ASSERT_EQ(read.operation.resultCode, 1);
    ASSERT_TRUE(read.values);
    // Compared with the quantised values, because limits come back on the 32 us grid: 1136 reads
    // as 1152 and 1872 as 1856.
    EXPECT_EQ(*read.values, quantised(written));
    // No message boxes on success, and the converter is closed again once both operations end.
    EXPECT_TRUE(rig.prompter.boxes.empty());
    EXPECT_FALSE(rig.converter->isOpen());
}

INSTANTIATE_TEST_SUITE_P(AllGenerations, ConfigurationRoundTrip,
                         testing::Values(RoundTripCase{Generation::V30, "3.0", "5.1"},
                                         RoundTripCase{Generation::V40, "4.0", "2.5"},
                                         RoundTripCase{Generation::V50, "5.0", "1.2"}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             // Test names become "v" plus the generation's suffix.
                             return "v" + std::string(nameSuffix(info.param.generation));
                         });

// Hardware 3.0 with firmware 4.9 is expected to get the short frame on write and a refusal on
// read.
TEST(ConfigurationWrite, OldV30FirmwareTakesTheShortFrameAndCannotBeRead) {
    VirtualRig rig("3.0", "4.9");
    const auto before = rig.module->eeprom();
    ConfigValues values = editedValues(Generation::V30);
    OperationContext context = rig.context();
    EXPECT_EQ(runConfigurationWrite(context, values).resultCode, 2);
    // The nine lists at their highest items, in the old firmware's order.
    EXPECT_EQ(rig.module->receivedFrames().back(),
              "030109050302010102020301" +
                  hexPair(Crc8(std::vector<std::uint8_t>{3, 1, 9, 5, 3, 2, 1, 1, 2, 2, 3, 1})));
    const auto& eeprom = rig.module->eeprom();
    // Addresses 1..9 take the nine lists; calibration and limits keep what the module held.
    EXPECT_EQ(eeprom[1], 5);
    EXPECT_EQ(eeprom[8], 1);
    EXPECT_EQ(eeprom[9], 2);
    // Addresses 10 to 12 are compared with the snapshot taken before the write, so the short frame
    // must not touch them.
    EXPECT_EQ(eeprom[10], before[10]);
    EXPECT_EQ(eeprom[11], before[11]);
    EXPECT_EQ(eeprom[12], before[12]);

    // The frame count is noted so that only frames sent by the read are inspected afterwards.
    const std::size_t framesBefore = rig.module->receivedFrames().size();
    const ConfigurationReadResult read = runConfigurationRead(context, Generation::V30);
    // Refused with 31 and no values, and no READ frame may go out after the snapshot.
    EXPECT_EQ(read.operation.resultCode, 31);
    EXPECT_FALSE(read.values);
    const auto& frames = rig.module->receivedFrames();
    EXPECT_FALSE(std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(framesBefore), frames.end(),
                             [](const std::string& f) { return f == "READ"; }));
}

TEST(ConfigurationRead, WrongHardwareIsRefusedBeforeReading) {
    // Hardware 4.1 does not match the requested V40, so the expected 30 comes before any READ
    // frame.
    VirtualRig rig("4.1", "1.0");
    OperationContext context = rig.context();
    const ConfigurationReadResult read = runConfigurationRead(context, Generation::V40);
    EXPECT_EQ(read.operation.resultCode, 30);
    EXPECT_FALSE(contains(rig.module->receivedFrames(), "READ"));
}

TEST(ConfigurationRead, BadChecksumChangesNothing) {
    VirtualRig rig("4.0", "2.5");
    rig.module->faults().wrongReadChecksum = true;
    OperationContext context = rig.context();
    const ConfigurationReadResult read = runConfigurationRead(context, Generation::V40);
    EXPECT_EQ(read.operation.resultCode, 21);
    EXPECT_FALSE(read.values);
}

TEST(ConfigurationRead, ReplyTooShortForTheConfigurationIsAChecksumError) {
    VirtualRig rig("4.0", "2.5");
    // The module answers with only 20 bytes. The sum over them is right, yet the test still
    // expects 21.
    rig.module->setReadCount(20); // checksum fine, but addresses 21..29 missing
    OperationContext context = rig.context();
    EXPECT_EQ(runConfigurationRead(context, Generation::V40).operation.resultCode, 21);
}

TEST(ConfigurationRead, FactoryModuleGivesItsValues) {
    VirtualRig rig("4.0", "2.5");
    OperationContext context = rig.context();
    const ConfigurationReadResult read = runConfigurationRead(context, Generation::V40);
    ASSERT_EQ(read.operation.resultCode, 1);
    ConfigValues expected = initialConfiguration(Generation::V40);
    // The expected factory content is the initial values after the defaults button, with the two
    // second-stick limits set. Quantising then turns those limits into 1152 and 1856.
    applyDefaultsButton(expected);
    expected.set("StickLeft2", 1136);
    expected.set("StickRight2", 1872);
    EXPECT_EQ(*read.values, quantised(expected));
}

// Times of the pieces sent after the identification.
struct Trace {
    // Each event holds a direction and a pair of the elapsed time in whole milliseconds and the
    // bytes sent or received.
    std::vector<std::pair<TraceDirection, std::pair<std::int64_t, std::string>>> events;
};

TEST(ConfigurationWrite, PacingPerGeneration) {
    // Only the V40 case waits for a ready answer between WRITE and the frame; V30 and V50 send the
    // frame without reading one.
    for (const auto& [hw, fw, awaitsReady] :
         {std::tuple{"3.0", "5.0", false}, {"4.0", "2.5", true}, {"5.0", "1.2", false}}) {
        VirtualRig rig(hw, fw);
        Trace trace;
        OperationContext context = rig.context();
        // Casting the duration to milliseconds truncates, so the 200 ms check below compares whole
        // milliseconds.
        context.trace = [&](TraceDirection d, Clock::Duration t, std::string_view bytes) {
            trace.events.push_back(
                {d, {std::chrono::duration_cast<std::chrono::milliseconds>(t).count(), std::string(bytes)}});
        };
        // The hardware strings here are known, so dereferencing the optional generation is taken
        // as valid.
        const Generation g = *generationFromHardware(hw);
        ASSERT_EQ(runConfigurationWrite(context, initialConfiguration(g)).resultCode, 2) << hw;

        const auto write = std::find_if(trace.events.begin(), trace.events.end(), [](const auto& e) {
            return e.first == TraceDirection::Sent && e.second.second == "WRITE\r";
        });
        ASSERT_NE(write, trace.events.end());
        // With a ready wait, the received answer sits between WRITE and the frame, which shifts
        // the frame one event later.
        const auto frame = std::next(write, awaitsReady ? 2 : 1);
        ASSERT_LT(frame, trace.events.end());
        EXPECT_EQ(frame->first, TraceDirection::Sent) << hw;
        EXPECT_EQ(frame->second.second, configurationFrame(initialConfiguration(g), fw));
        if (awaitsReady) {
            EXPECT_EQ(std::next(write)->first, TraceDirection::Received);
            EXPECT_NE(std::next(write)->second.second.find("OK"), std::string::npos);
        } else {
            // No reply collected: 100 ms, then the frame after its own 100 ms pause.
            EXPECT_EQ(frame->second.first - write->second.first, 200) << hw;
        }
        // Counted from WRITE onward: V40 receives the ready answer and the write answer (2), the
        // others only the write answer (1).
        EXPECT_EQ(std::count_if(write, trace.events.end(),
                                [](const auto& e) { return e.first == TraceDirection::Received; }),
                  awaitsReady ? 2 : 1);
    }
}

// replyToWrite and replyToFrame are handed out in that order by the reply port. code is the
// expected result, and frameSent says whether the configuration frame should have gone out.
struct TokenCase {
    const char* name;
    Generation generation;
    std::string replyToWrite;
    std::string replyToFrame;
    std::uint8_t code;
    bool frameSent;
};

class WriteTokenJudging : public testing::TestWithParam<TokenCase> {};

TEST_P(WriteTokenJudging, GivesTheResultCode) {
    const TokenCase& c = GetParam();
    VirtualClock clock;
    RecordingPrompter prompter;
    test::ReplyPort port;
    // The port answers each send with the next scripted string; an empty string stands for a send
    // that gets no answer.
    port.replies = {c.replyToWrite, c.replyToFrame};
    // The exchange is built straight on the port and a virtual clock, without a rig, so only the
    // judging logic is under test.
    FrameExchange link(port, clock, prompter);
    IdentifyOutcome identity;
    identity.result = 0;
    identity.hwVersion = hardwareVersion(c.generation);
    identity.fwVersion = "1.0";
    // A V30 identity gets firmware 5.0 rather than 1.0, because the V30 frame depends on the
    // firmware (4.9 gave the short frame above).
    if (c.generation == Generation::V30) identity.fwVersion = "5.0";

    const ConfigValues values = initialConfiguration(c.generation);
    EXPECT_EQ(writeConfiguration(link, identity, values), c.code);
    ASSERT_GE(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0], "WRITE\r");
    // A refusal or silence after WRITE on V40 stops the operation before the frame is sent.
    EXPECT_EQ(port.sent.size(), c.frameSent ? 2u : 1u);
    if (c.frameSent) {
        EXPECT_EQ(port.sent.at(1), configurationFrame(values, identity.fwVersion));
    }
    // Only a frame that went out without a judged answer may have landed.
    EXPECT_EQ(link.unconfirmedWrite(), c.code == 23 && c.frameSent);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WriteTokenJudging,
    testing::Values(TokenCase{"v40_written", Generation::V40, "WRITE\rOK\r", "garbage OKWRT\r", 2, true},
                    TokenCase{"v40_version_error_before_frame", Generation::V40, "ERVER\r", "OKWRT\r", 30,
                              false},
                    TokenCase{"v40_crc_error_before_frame", Generation::V40, "ERCRC\r", "OKWRT\r", 21, false},
                    TokenCase{"v40_no_answer_to_write", Generation::V40, "", "OKWRT\r", 23, false},
                    TokenCase{"v40_crc_beats_written", Generation::V40, "OK\r", "OKWRT ERCRC\r", 21, true},
                    TokenCase{"v40_version_beats_crc", Generation::V40, "OK\r", "ERCRC ERVER\r", 30, true},
                    TokenCase{"v40_no_token", Generation::V40, "OK\r", "OKWR\r", 23, true},
                    TokenCase{"v40_no_answer_to_frame", Generation::V40, "OK\r", "", 23, true},
                    TokenCase{"v30_written", Generation::V30, "", "OKW\r", 2, true},
                    TokenCase{"v30_version_error", Generation::V30, "", "ERV\r", 30, true},
                    TokenCase{"v30_crc_beats_written", Generation::V30, "", "OKW ERC\r", 21, true},
                    TokenCase{"v30_ok_alone", Generation::V30, "OK\r", "OK\r", 23, true},
                    TokenCase{"v30_write_answer_counts_too", Generation::V30, "ERV\r", "OKW\r", 30, true},
                    TokenCase{"v50_written", Generation::V50, "", "#OKWRT\r", 2, true},
                    TokenCase{"v50_without_hash", Generation::V50, "", "OKWRT\r", 23, true},
                    TokenCase{"v50_version_error", Generation::V50, "", "#ERVER\r", 30, true},
                    TokenCase{"v50_version_error_without_hash", Generation::V50, "", "ERVER\r", 23, true},
                    TokenCase{"v50_crc_beats_written", Generation::V50, "OK\r", "#OKWRT#ERCRC\r", 21, true}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(WriteJudging, ShortWriteEndsTheWriteAsATransferError) {
    // shortAt picks which send comes up short: 0 is WRITE itself, 1 is the configuration frame.
    for (int shortAt : {0, 1}) {
        VirtualClock clock;
        RecordingPrompter prompter;
        test::ReplyPort port;
        port.replies = {"OK\r", "OKWRT\r"};
        port.shortWriteAt = shortAt;
        FrameExchange link(port, clock, prompter);
        // Whichever send is short, the result is 23, nothing is sent after it, and the user gets a
        // message box.
        EXPECT_EQ(sendWriteFrame(link, Generation::V40, "04010100FF\r", 2), 23);
        EXPECT_EQ(port.sent.size(), static_cast<std::size_t>(shortAt + 1));
        EXPECT_FALSE(prompter.boxes.empty());
    }
}

TEST(WriteJudging, AnAnswerLostAfterTheFrameLeavesTheWriteUnconfirmed) {
    // The converter is pulled while the module's answer to the frame is on its way: the module holds
    // the new values, the operation reports a transfer error and says the data may have landed.
    VirtualRig rig("5.0", "1.0");
    const auto before = rig.module->eeprom();
    // An unplug at 800 ms falls after the frame was sent but before its answer arrives, so the
    // module already holds new values.
    rig.converter->unplugAt(std::chrono::milliseconds(800));
    OperationContext context = rig.context();
    const ModuleOperationOutcome outcome = runConfigurationWrite(context, editedValues(Generation::V50));
    EXPECT_EQ(outcome.resultCode, 23);
    EXPECT_TRUE(outcome.writeUnconfirmed);
    EXPECT_NE(rig.module->eeprom(), before);

    // A converter gone before the frame: nothing can have landed.
    VirtualRig early("5.0", "1.0");
    // An unplug at 500 ms comes before the frame, so the write is not flagged as possibly landed.
    early.converter->unplugAt(std::chrono::milliseconds(500));
    OperationContext earlyContext = early.context();
    const ModuleOperationOutcome none = runConfigurationWrite(earlyContext, editedValues(Generation::V50));
    EXPECT_EQ(none.resultCode, 23);
    EXPECT_FALSE(none.writeUnconfirmed);
}

TEST(WriteJudging, ModuleFaultsMapToTheirCodes) {
    for (const char* hw : {"3.0", "4.0", "5.0"}) {
        const Generation g = *generationFromHardware(hw);
        // Each generation is run once with a version fault (expecting 30) and once with a CRC
        // fault (expecting 21).
        for (const auto& [versionError, code] : {std::pair{true, 30}, {false, 21}}) {
            VirtualRig rig(hw, g == Generation::V30 ? "5.0" : "1.0");
            const auto before = rig.module->eeprom();
            (versionError ? rig.module->faults().versionError : rig.module->faults().crcError) = true;
            OperationContext context = rig.context();
            EXPECT_EQ(runConfigurationWrite(context, editedValues(g)).resultCode, code) << hw;
            // A module that reports a fault must leave its EEPROM exactly as the snapshot.
            EXPECT_EQ(rig.module->eeprom(), before) << hw;
        }
    }
}

} // namespace
} // namespace kolvex

namespace kolvex {
namespace {

// A module that answers 600 ms late: the identification succeeds on its retry with the late answer to
// the first try, and the answer to the retry arrives while the READ waits. That is no answer to the
// READ, not a reply with a wrong sum.
TEST(SlowModule, ALateAnswerIsNoAnswerNotAChecksumError) {
    for (const char* hw : {"3.0", "4.0", "5.0"}) {
        // Comparing through std::string checks the text; comparing the two char pointers directly
        // would compare addresses.
        VirtualRig rig(hw, hw == std::string("3.0") ? "5.1" : "1.0");
        rig.module->faults().answerDelayMs = 600;
        OperationContext context = rig.context();
        const auto read = runConfigurationRead(context, *generationFromHardware(hw));
        // The identity outcome shows two attempts, and the read ends with 22 rather than 21.
        EXPECT_EQ(read.operation.identity->attempts, 2) << hw;
        EXPECT_EQ(read.operation.resultCode, 22) << hw;

        // The same module, answering in time again, reads as usual within the same operation frame.
        rig.module->faults().answerDelayMs = 0;
        OperationContext again = rig.context();
        EXPECT_EQ(runConfigurationRead(again, *generationFromHardware(hw)).operation.resultCode, 1) << hw;
    }
}

} // namespace
} // namespace kolvex
