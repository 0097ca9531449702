#include "link/WireRecorder.h"

#include "diagnostics/WireLogFormat.h"
#include "image/ConfigurationOperations.h"
#include "link/RecordingDriver.h"
#include "service/FirmwareUpload.h"
#include "support/VirtualRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace kolvex;
using namespace std::chrono_literals;

namespace {

// The rig's operations recorded as the programs record them.
struct RecordedRig {
    RecordedRig()
        : recorder(rig.clock)
        , recording(rig.driver, recorder) {}
    OperationContext recordedContext() {
        OperationContext c{recording, rig.clock, rig.prompter, rig.converter->identity().description,
                           recorder.sink()};
        c.recorder = &recorder;
        return c;
    }
    test::VirtualRig rig;
    WireRecorder recorder;
    RecordingDriver recording;
};

std::vector<std::string> formatted(const WireEntry& entry) {
    std::vector<std::string> lines;
    for (const WireLine& line : entry.lines)
        lines.push_back(formatWireLine(line));
    return lines;
}

} // namespace

TEST(WireLog, BytesShowEscapedNeverRaw) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const std::vector<Case> cases{
        {":\r", ":\\r"},
        {"HW4.0\r\nFW2.5\r", "HW4.0\\r\\nFW2.5\\r"}, // CR LF in the middle of a reply
        {std::string("A\0B", 3), "A\\x00B"},
        {"\xFF\x80\x7F\x1F", "\\xFF\\x80\\x7F\\x1F"},
        {"back\\slash", "back\\\\slash"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const WireLine line{TraceDirection::Received, 1500us, 0, c.bytes};
        EXPECT_EQ(formatWireLine(line), "      1.5 ms < " + c.shown) << c.shown;
    }
    EXPECT_EQ(formatWireLine({TraceDirection::Sent, 100000us, 0, "END\r"}), "    100.0 ms > END\\r");
    EXPECT_EQ(formatWireLine({TraceDirection::Dropped, 12345600us, 0, "x"}), "  12345.6 ms x x");
    EXPECT_EQ(formatWireLine({TraceDirection::Event, 0us, 0, "close"}), "      0.0 ms = close");
}

TEST(WireLog, KeepsTheLastOperationsWithinTheirNumberAndSize) {
    struct Case {
        const char* name;
        int operations;
        std::size_t bytesEach;
        std::size_t kept;
        std::size_t storedBytes;
    };
    // A line costs its bytes and 64 more; a piece is cut into lines of 1024 bytes. So a 1 MiB operation
    // costs 1024 * 1088 bytes: three fit in 4 MiB, not four, and one alone keeps its last 3855 lines.
    const std::vector<Case> cases{
        {"many small", 250, 10, 200, 200 * 74},
        {"few large", 12, 1u << 20, 3, 3 * 1024 * 1088},
        {"exactly the limit", 200, 100, 200, 200 * 164},
        {"one over the limit", 201, 100, 200, 200 * 164},
        {"one alone, larger than the bound", 1, 5u << 20, 1, 3855 * 1088},
    };
    for (const auto& c : cases) {
        VirtualClock clock;
        WireRecorder recorder(clock);
        for (int k = 1; k <= c.operations; ++k) {
            recorder.begin("op " + std::to_string(k));
            recorder.record(TraceDirection::Received, std::string(c.bytesEach, 'A'));
            recorder.finish(1, "ok");
        }
        const auto kept = recorder.summaries();
        EXPECT_EQ(kept.size(), c.kept) << c.name;
        if (kept.empty()) continue;
        EXPECT_EQ(recorder.storedBytes(), c.storedBytes) << c.name;
        // The oldest went first: what is kept is the newest, in order, without a gap.
        EXPECT_EQ(kept.back().name, "op " + std::to_string(c.operations)) << c.name;
        for (std::size_t i = 1; i < kept.size(); ++i)
            EXPECT_EQ(kept[i].id, kept[i - 1].id + 1) << c.name;
        EXPECT_EQ(kept.back().lineCount,
                  (c.bytesEach + WireRecorder::maxLineBytes - 1) / WireRecorder::maxLineBytes)
            << c.name;
    }
}

TEST(WireLog, AnOperationFloodingTheLineStaysWithinTheBoundAndKeepsItsLatestLines) {
    VirtualClock clock;
    WireRecorder recorder(clock);
    recorder.begin("earlier");
    recorder.finish(1, "ok");
    recorder.begin("Přehrání firmware");
    std::string noise(65536, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 31);
    for (int k = 0; k < 100; ++k) { // 6.5 MB
        clock.sleepMs(125);
        recorder.record(TraceDirection::Received, noise);
    }
    recorder.record(TraceDirection::Sent, "last");
    recorder.finish(25, "too many errors");
    // As many of the newest lines as 4 MiB holds: "last" (4 + 64 bytes) and 3854 of 1024 + 64.
    EXPECT_EQ(recorder.storedBytes(), 3854u * 1088 + 68);
    const auto entries = recorder.entries();
    ASSERT_EQ(entries.size(), 1u); // the earlier one went first
    const WireEntry& flood = entries.front();
    EXPECT_EQ(flood.lines.back().bytes, "last");
    EXPECT_EQ(flood.lines.size(), 3855u);
    EXPECT_EQ(flood.firstLine, 100u * 64 + 1 - 3855);
    EXPECT_EQ(flood.lineCount(), 100u * 64 + 1);
    EXPECT_EQ(flood.omittedBytes, flood.firstLine * WireRecorder::maxLineBytes);
    EXPECT_EQ(flood.resultCode, 25);
    // Split pieces keep the time of their read.
    EXPECT_EQ(flood.lines[flood.lines.size() - 2].at, flood.lines[flood.lines.size() - 3].at);
    EXPECT_NE(formatEntry(flood).find("starších řádků"), std::string::npos);
}

TEST(WireLog, RecordsOnceWithTimesFromTheOperationsStart) {
    RecordedRig r;
    r.rig.clock.sleepMs(5000); // the program has run a while
    OperationContext context = r.recordedContext();
    r.recorder.begin("Operace");
    const auto read = runConfigurationRead(context, Generation::V40);
    r.recorder.finish(read.operation.resultCode, "done");
    const auto entries = r.recorder.entries();
    ASSERT_EQ(entries.size(), 1u);
    const WireEntry& entry = entries.front();
    EXPECT_EQ(entry.name, "Vyčtení konfigurace");
    EXPECT_EQ(entry.generation, "v4.0");
    EXPECT_EQ(entry.hwVersion, "4.0");
    EXPECT_EQ(entry.fwVersion, "2.5");
    EXPECT_EQ(entry.resultCode, 1);
    const auto lines = formatted(entry);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "      0.0 ms = open KX_USBLNK v2.0");
    EXPECT_EQ(lines[1], "    100.0 ms > :\\r");
    EXPECT_NE(lines[2].find(" ms < :\\rHW4.0FW2.5\\r"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(" ms > READ\\r"), std::string::npos) << lines[3];
    EXPECT_EQ(lines.back().substr(lines.back().size() - 7), "= close");
    // Every frame the module got is there once.
    int sent = 0;
    for (const WireLine& line : entry.lines)
        sent += line.direction == TraceDirection::Sent;
    EXPECT_EQ(sent, 2);
    EXPECT_GT(entry.startWallMs, 0);
    for (const WireLine& line : entry.lines)
        EXPECT_GE(line.wallMs, entry.startWallMs);
}

TEST(WireLog, AFailedOrUnpluggedOperationKeepsWhatWentUpToTheFailure) {
    RecordedRig r;
    r.rig.module->eeprom()[46] = 0; // any later trouble is the unplugging
    // Pulled out while the READ reply comes.
    r.rig.converter->unplugAt(r.rig.clock.now() + 750ms);
    OperationContext context = r.recordedContext();
    {
        WireOperationScope scope(&r.recorder, "Operace");
        const auto read = runConfigurationRead(context, Generation::V40);
        EXPECT_NE(read.operation.resultCode, 1);
        // The scope ends it without a result when nothing else does.
    }
    const auto entries = r.recorder.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries.front().running);
    const auto lines = formatted(entries.front());
    bool readSent = false;
    for (const auto& line : lines)
        readSent |= line.find("> READ\\r") != std::string::npos;
    EXPECT_TRUE(readSent);
}

// Pulled out while a reply is awaited: the log shows the failure the user's box showed, as a line of
// its own after the request, not only the request, an empty reply and the close.
TEST(WireLog, AFailedConverterCallIsALineOfItsOwnAsItsBoxShowedIt) {
    for (const auto unplugAt : {50ms, 150ms, 750ms}) {
        RecordedRig r;
        r.rig.converter->unplugAt(r.rig.clock.now() + unplugAt);
        OperationContext context = r.recordedContext();
        {
            WireOperationScope scope(&r.recorder, "Operace");
            runConfigurationRead(context, Generation::V40);
        }
        const WireEntry entry = r.recorder.entries().front();
        std::vector<std::string> failed;
        for (const WireLine& line : entry.lines) {
            if (line.direction != TraceDirection::Failed) continue;
            failed.push_back(line.bytes);
            EXPECT_EQ(formatWireLine(line).substr(13), "! " + line.bytes);
        }
        const std::vector<std::string> boxes = r.rig.prompter.texts();
        ASSERT_FALSE(boxes.empty()) << unplugAt.count();
        for (const std::string& box : boxes)
            EXPECT_NE(std::find(failed.begin(), failed.end(), box), failed.end()) << box;
        EXPECT_NE(boxes.front().find(" - General IO error..."), std::string::npos) << boxes.front();
    }
}

TEST(WireLog, ReadersSeeWholeLinesWhileTheLinkThreadRecords) {
    VirtualClock clock;
    WireRecorder recorder(clock, 200, 64 * 1024);
    std::atomic<int> seen{0};
    recorder.setListener([&](const WireEntry&, const WireLine* line) {
        if (line) ++seen;
    });
    std::atomic<std::size_t> reads{0};
    std::thread link([&] {
        for (int op = 0; op < 50; ++op) {
            // Halfway, the reader has read at least once: a thread that starts quickly (Wine's) may
            // otherwise record everything before the reader's first look.
            while (op == 25 && reads == 0)
                std::this_thread::yield();
            recorder.begin("op");
            for (int k = 0; k < 40; ++k)
                recorder.record(TraceDirection::Sent, std::string(100, 'A' + (k % 26)));
            recorder.finish(1, "ok");
        }
    });
    bool whole = true;
    while (seen < 2000) {
        for (const auto& s : recorder.summaries()) {
            for (const WireLine& line : recorder.lines(s.id, 0))
                whole = whole && line.bytes.size() == 100u &&
                        line.bytes.find_first_not_of(line.bytes[0]) == std::string::npos;
            ++reads;
        }
        whole = whole && recorder.storedBytes() <= 64u * 1024;
    }
    link.join();
    EXPECT_TRUE(whole);
    EXPECT_EQ(seen, 2000);
    EXPECT_GT(reads.load(), 0u);
}
