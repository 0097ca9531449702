/*
 * Tests how FrameExchange writes frames and gathers replies, with timings checked on a virtual
 * clock that starts at zero. ScriptedPort stands in for the converter: it logs each write with its
 * time, can cut writes short by queued amounts, can fail writes or reads, and charges 350 ms for
 * every read. ScriptedLink builds the clock, prompter, port and exchange in that order, because
 * the port and the exchange keep references to the members declared before them. The reply tests
 * also use VirtualRig, where an emulated converter echoes the request and an emulated module
 * answers it.
 */
#include "link/FrameExchange.h"

#include "emulator/VirtualClock.h"
#include "support/RecordingPrompter.h"
#include "support/VirtualRig.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace kolvex;
using namespace std::chrono_literals;

namespace {

// A port that records each write with its time and can cut writes short.
class ScriptedPort final : public Port {
public:
    // Only a reference to the clock is kept, so the clock must outlive the port, as it does in
    // ScriptedLink.
    explicit ScriptedPort(Clock& clock)
        : clock_(clock) {}
    struct Write {
        std::int64_t atMs;
        std::vector<std::uint8_t> bytes;
    };
    FtStatus setBaudRate(std::uint32_t) override { return FtOk; }
    FtStatus setTimeouts(std::uint32_t, std::uint32_t) override { return FtOk; }
    FtStatus setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override { return FtOk; }
    FtStatus setFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override { return FtOk; }
    // Each write pops one entry from shortBy and reports that many fewer bytes written. Once the
    // queue is empty, writes report the whole count. writeStatus is returned whatever count was
    // reported.
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        writes.push_back({clock_.nowMs(), {data, data + count}});
        written = shortBy.empty() ? count : count - shortBy.front();
        if (!shortBy.empty()) shortBy.pop_front();
        return writeStatus;
    }
    // The queue reports everything that is pending at once, so the exchange's first poll already
    // sees the whole reply.
    FtStatus getQueueStatus(std::uint32_t& rx) override {
        rx = static_cast<std::uint32_t>(pending.size());
        return FtOk;
    }
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        // Every read costs 350 ms of virtual time, which is where the 360 ms and 500 ms totals in
        // the reply tests come from.
        clock_.sleepMs(350);
        got = static_cast<std::uint32_t>(std::min<std::size_t>(count, pending.size()));
        std::copy_n(pending.begin(), got, buffer);
        pending.erase(pending.begin(), pending.begin() + got);
        // readStatus is returned even after bytes were moved, so a failing read can still deliver
        // data.
        return readStatus;
    }
    FtStatus getDriverVersion(std::uint32_t&) override { return FtOk; }
    FtStatus close() override { return FtOk; }

    std::vector<Write> writes;
    // Amounts by which successive writes fall short, used front first.
    std::deque<std::uint32_t> shortBy;
    FtStatus writeStatus = FtOk;
    FtStatus readStatus = FtOk;
    // The bytes waiting in the receive queue. Reads take them from the front.
    std::string pending;

private:
    Clock& clock_;
};

// Members are initialised in the order they are declared, so the port and the exchange are built
// after the clock and prompter they refer to.
struct ScriptedLink {
    VirtualClock clock;
    test::RecordingPrompter prompter;
    ScriptedPort port{clock};
    FrameExchange link{port, clock, prompter};
};

} // namespace

TEST(SendBytes, ShortFrameGoesOutWholeAfterTheFramePause) {
    ScriptedLink rig;
    ASSERT_TRUE(rig.link.sendText("READ\r"));
    ASSERT_EQ(rig.port.writes.size(), 1u);
    // No write happens before the 100 ms frame pause has passed on a clock that started at 0.
    EXPECT_EQ(rig.port.writes[0].atMs, 100);
    EXPECT_EQ(std::string(rig.port.writes[0].bytes.begin(), rig.port.writes[0].bytes.end()), "READ\r");
}

// A 132-byte frame goes out as 128 bytes at 100 ms, then after another 100 ms pause the remaining
// 4 bytes and 2 more. The 256-byte buffer makes those 2 extra bytes real data, 132 and 133.
TEST(SendBytes, LongFrameGoesAs128BytesPauseAndTheRestPlusTwo) {
    ScriptedLink rig;
    std::vector<std::uint8_t> packet(256);
    for (std::size_t i = 0; i < packet.size(); ++i)
        packet[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(rig.link.sendBytes(packet, 132));
    ASSERT_EQ(rig.port.writes.size(), 2u);
    EXPECT_EQ(rig.port.writes[0].atMs, 100);
    EXPECT_EQ(rig.port.writes[0].bytes.size(), 128u);
    EXPECT_EQ(rig.port.writes[1].atMs, 200);
    // 132 - 126 = 6: the two bytes after the frame travel too.
    EXPECT_EQ(rig.port.writes[1].bytes, std::vector<std::uint8_t>({128, 129, 130, 131, 132, 133}));
}

TEST(SendBytes, LongFrameFromAShortBufferSendsZerosAfterIt) {
    ScriptedLink rig;
    // The buffer is exactly the frame length, so the two bytes sent after the frame come from past
    // its end and must go out as zeros.
    std::vector<std::uint8_t> packet(132, 0xAA);
    ASSERT_TRUE(rig.link.sendBytes(packet, 132));
    EXPECT_EQ(rig.port.writes[1].bytes, std::vector<std::uint8_t>({0xAA, 0xAA, 0xAA, 0xAA, 0, 0}));
}

TEST(SendBytes, TheLongestFrameStaysInsideItsBufferAndALongerOneIsRefused) {
    ScriptedLink rig;
    // Exactly as long as the frame: the two bytes after it are zeros, read from no one's memory.
    const std::vector<std::uint8_t> longest(255, 'A');
    // 255 - 128 + 2 = 129 bytes in the second write. Index 126 holds the frame's last byte (byte
    // 254), and indexes 127 and 128 are the zero padding.
    ASSERT_TRUE(rig.link.sendBytes(longest, 255));
    ASSERT_EQ(rig.port.writes.size(), 2u);
    EXPECT_EQ(rig.port.writes[1].bytes.size(), 129u);
    EXPECT_EQ(rig.port.writes[1].bytes[126], 'A');
    EXPECT_EQ(rig.port.writes[1].bytes[127], 0);

    ScriptedLink refused;
    // A frame of 256 bytes is refused before anything is written, and the error box names the
    // length.
    EXPECT_FALSE(refused.link.sendText(std::string(256, 'A')));
    EXPECT_TRUE(refused.port.writes.empty());
    ASSERT_EQ(refused.prompter.boxes.size(), 1u);
    EXPECT_EQ(refused.prompter.boxes[0].kind, BoxKind::Error);
    EXPECT_NE(refused.prompter.boxes[0].text.find("256"), std::string::npos);
}

TEST(SendBytes, InputWaitingBeforeARequestIsDroppedUnlessTheRequestKeepsIt) {
    ScriptedLink rig;
    rig.port.pending = "HW4.0FW2.5\r";
    // With Keep, the bytes already waiting stay queued. The default send after it empties the
    // queue first.
    ASSERT_TRUE(rig.link.sendText(":\r", FrameExchange::Waiting::Keep));
    EXPECT_EQ(rig.port.pending, "HW4.0FW2.5\r");
    ASSERT_TRUE(rig.link.sendText("READ\r"));
    EXPECT_EQ(rig.port.pending, "");
}

TEST(SendBytes, ShortWritesShowTheCountAndTheNumberedBox) {
    struct Case {
        std::uint8_t length;
        std::deque<std::uint32_t> shortBy;
        std::string box;
    };
    // A 5-byte frame short by 1 shows box #1. A 132-byte frame whose first write is short shows
    // #2. A full first write followed by a second write short by 2 shows #3. In every case a plain
    // box comes first.
    const std::vector<Case> cases{
        {5, {1}, "Zapisovaná data se nepodařilo úspěšně přenést #1!!!"},
        {132, {1}, "Zapisovaná data se nepodařilo úspěšně přenést #2!!!"},
        {132, {0, 2}, "Zapisovaná data se nepodařilo úspěšně přenést #3!!!"},
    };
    for (const auto& c : cases) {
        ScriptedLink rig;
        rig.port.shortBy = c.shortBy;
        std::vector<std::uint8_t> frame(c.length, 'A');
        EXPECT_FALSE(rig.link.sendBytes(frame, c.length));
        ASSERT_EQ(rig.prompter.boxes.size(), 2u);
        EXPECT_EQ(rig.prompter.boxes[0].kind, BoxKind::Plain);
        EXPECT_EQ(rig.prompter.boxes[1].text, c.box);
    }
    // A failing call shows its own box first.
    ScriptedLink rig;
    rig.port.writeStatus = FtIoError;
    // The written count is 5 - 5 = 0, so the boxes are the status text, then "0", then the
    // numbered box.
    rig.port.shortBy = {5};
    EXPECT_FALSE(rig.link.sendText("READ\r"));
    ASSERT_EQ(rig.prompter.texts().size(), 3u);
    EXPECT_EQ(rig.prompter.texts()[0], "FT_Write - General IO error...");
    EXPECT_EQ(rig.prompter.texts()[1], "0");
}

TEST(ReadReply, CollectsEverythingUntilTheReadTimeOut) {
    test::VirtualRig rig;
    std::unique_ptr<Port> port;
    ASSERT_EQ(rig.driver.openByDescription("KX_USBLNK v2.0", port), FtOk);
    FrameExchange link(*port, rig.clock, rig.prompter);
    ASSERT_TRUE(link.sendText(":\r"));
    const auto sentAt = rig.clock.nowMs();
    // The converter's echo of ":\r" comes before the module's answer, and both are kept in the
    // reply.
    EXPECT_EQ(link.readReply(), ":\rHW4.0FW2.5\r");
    // first poll after 10 ms finds the echo, then one read of 350 ms
    EXPECT_EQ(rig.clock.nowMs() - sentAt, 360);
}

TEST(ReadReply, AReplyStartingAfterTheBudgetCountsAsNoneAndStaysQueued) {
    struct Case {
        std::uint32_t delayMs;
        bool answered;
    };
    // The module's answer starts about 1 ms after the request's CR plus the injected delay.
    for (const auto& c : std::vector<Case>{{470, true}, {480, true}, {492, false}, {600, false}}) {
        test::VirtualRig rig;
        rig.converter->setEcho(false);
        rig.module->faults().answerDelayMs = c.delayMs;
        std::unique_ptr<Port> port;
        ASSERT_EQ(rig.driver.openByDescription("KX_USBLNK v2.0", port), FtOk);
        FrameExchange link(*port, rig.clock, rig.prompter);
        ASSERT_TRUE(link.sendText(":\r"));
        const std::string reply = link.readReply();
        EXPECT_EQ(!reply.empty(), c.answered) << c.delayMs;
        if (!c.answered) {
            // its bytes are still there for the next read
            std::uint32_t queued = 0;
            // The extra 200 ms lets the late answer reach the queue before it is counted.
            rig.clock.sleepMs(200);
            port->getQueueStatus(queued);
            EXPECT_EQ(queued, std::string("HW4.0FW2.5\r").size()) << c.delayMs;
        }
    }
}

TEST(ReadReply, NothingAtAllTakesTheWholeBudgetAndReadsNothing) {
    ScriptedLink rig;
    EXPECT_EQ(rig.link.readReply(), "");
    // The clock starts at 0 with nothing sent, so the whole 500 ms is the reply wait.
    EXPECT_EQ(rig.clock.nowMs(), 500);
}

TEST(ReadReply, AFailedReadShowsItsBoxAndGivesNoReply) {
    // The bytes a failing read brought (a converter pulled out mid-reply) must not pass for a reply.
    ScriptedLink rig;
    rig.port.pending = "HW4.0FW2.5\r";
    rig.port.readStatus = FtIoError;
    // Data from a failing read is thrown away: both the returned reply and replyText are empty,
    // and the only box is the read's status.
    EXPECT_EQ(rig.link.readReply(), "");
    EXPECT_EQ(rig.link.replyText(), "");
    EXPECT_EQ(rig.prompter.texts(), std::vector<std::string>{"FT_Read - General IO error..."});
}

TEST(ReadReply, KeepsEveryByteOfBinaryAndHugeReplies) {
    ScriptedLink rig;
    rig.port.pending = std::string("\0\xFF\r\x01", 4) + std::string(70000, 'x');
    const std::string reply = rig.link.readReply();
    // The NUL and CR bytes are kept, but one reply takes at most 65536 bytes. The next call gets
    // the remaining 70004 - 65536 = 4468.
    EXPECT_EQ(reply.size(), 65536u);
    EXPECT_EQ(reply.substr(0, 4), std::string("\0\xFF\r\x01", 4));
    EXPECT_EQ(rig.link.readReply().size(), 70004u - 65536u);
}
