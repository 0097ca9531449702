// Firmware files and the XMODEM upload to the virtual module on the virtual clock.
#include "service/FirmwareUpload.h"
#include "emulator/DemoWorld.h"
#include "emulator/VirtualModule.h"
#include "service/FirmwareImage.h"
#include "service/ScriptedLine.h"
#include "support/VirtualRig.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kolvex;
using kolvex::test::VirtualRig;

namespace {

using namespace std::chrono_literals;

// Fills bytes with (i * 13 + 5) mod 256, so byte 1 is 18, and puts the signature "HW4.0FW" +
// version at offset 20. With the default version the signature is 10 bytes long, so a buffer under
// 30 bytes gets no signature.
std::vector<std::uint8_t> imageBytes(std::size_t size, std::string_view version = "2.7") {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
    const std::string signature = "HW4.0FW" + std::string(version);
    if (size >= signature.size() + 20) std::copy(signature.begin(), signature.end(), bytes.begin() + 20);
    return bytes;
}

// Pads with 0x1A up to a whole 128-byte block: 300 bytes become 384, and 128 stays 128.
std::vector<std::uint8_t> padded(std::vector<std::uint8_t> bytes) {
    while (bytes.size() % 128 != 0)
        bytes.push_back(0x1A);
    return bytes;
}

// The three vectors run in parallel, with one entry per progress callback.
struct Upload {
    FirmwareUploadOutcome outcome;
    std::vector<std::size_t> progress;
    std::vector<Clock::Duration> progressAt;
    std::vector<std::uint32_t> readTimeouts; // the converter's read time-out at each block
};

// A cancelAfterRounds of -1 never matches a count of at least one, so the upload runs to its end.
// A value of 2 sets cancel in the second callback. The lambda holds control by reference, which
// stays valid because control outlives runFirmwareUpload.
Upload upload(VirtualRig& rig, const FirmwareImage& image, int cancelAfterRounds = -1) {
    Upload result;
    UploadControl control;
    control.progress = [&](std::size_t transferred) {
        result.progress.push_back(transferred);
        result.progressAt.push_back(rig.clock.now());
        result.readTimeouts.push_back(rig.converter->lineSettings().readTimeoutMs);
        if (static_cast<int>(result.progress.size()) == cancelAfterRounds) control.cancel = true;
    };
    auto context = rig.context();
    result.outcome = runFirmwareUpload(context, image, control);
    return result;
}

std::string writeFile(const QTemporaryDir& dir, const std::string& name,
                      const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(FirmwareFile, ChecksSizeAndSignatureBeforeTakingAFile) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string version; // empty: invalid
    };
    // A signature at offset 0 in a file of exactly one block; the version expected is "3.1".
    std::vector<std::uint8_t> exact128(128, 0x55);
    const std::string head = "HW4.0FW3.1";
    std::copy(head.begin(), head.end(), exact128.begin());
    // "HW4.0FW" fills the last 7 of 200 bytes, which leaves no version bytes inside the file.
    std::vector<std::uint8_t> atEnd(200, 0);
    const std::string tail = "HW4.0FW";
    std::copy(tail.begin(), tail.end(), atEnd.end() - 7);
    // Only the first six characters of the tag, shorter than a whole signature.
    std::vector<std::uint8_t> cutShort(tail.begin(), tail.end() - 1);
    const Case cases[] = {
        {"empty.bin", {}, ""},
        {"one.bin", {0x48}, ""},
        {"no signature.bin", std::vector<std::uint8_t>(1000, 0x48), ""},
        {"half a signature.bin", cutShort, ""},
        {"exact128.bin", exact128, "3.1"},
        {"at the end.bin", atEnd, "\x1A\x1A\x1A"}, // the version comes from the padding
        {"normal.bin", imageBytes(300), "2.7"},
    };
    // Each case gets its own file. A load is valid exactly when a version is expected, and a valid
    // load keeps the file's bytes unpadded.
    for (const Case& c : cases) {
        const FirmwareLoad load = loadFirmwareFile(writeFile(dir, c.name, c.bytes));
        EXPECT_EQ(load.version, c.version) << c.name;
        EXPECT_EQ(load.valid(), !c.version.empty()) << c.name;
        if (load.valid()) {
            EXPECT_EQ(load.image.bytes(), c.bytes) << c.name;
        }
    }

    // The module's buffer holds 0x100001 bytes: one more and the file is refused unread.
    std::vector<std::uint8_t> largest = imageBytes(FirmwareImage::maximumSize);
    // A file of exactly maximumSize bytes is still accepted.
    EXPECT_TRUE(loadFirmwareFile(writeFile(dir, "largest.bin", largest)).valid());
    largest.push_back(0);
    EXPECT_FALSE(loadFirmwareFile(writeFile(dir, "too large.bin", largest)).valid());
    // A directory path is refused, and so is a path that does not exist.
    EXPECT_FALSE(loadFirmwareFile(dir.path().toStdString()).valid());
    EXPECT_FALSE(loadFirmwareFile(dir.filePath("missing.bin").toStdString()).valid());
}

// 300 bytes make 3 blocks. Block index 2 with number 3 starts 0x01, 3, 255 - 3 = 252. Its data is
// the 44 bytes from offset 256 (300 - 256), then 0x1A up to 128. Next comes the low byte of the
// data sum, then two zero bytes. The last check shows number 0 complemented as 255.
TEST(FirmwareFile, BlocksArePaddedWith1AAndNumberedModulo256) {
    const FirmwareImage image(imageBytes(300));
    EXPECT_EQ(image.blockCount(), 3u);
    const auto third = xmodemBlock(image, 2, 3);
    EXPECT_EQ(third[0], 0x01);
    EXPECT_EQ(third[1], 3);
    EXPECT_EQ(third[2], 252);
    unsigned sum = 0;
    for (int i = 0; i < 128; ++i) {
        const std::uint8_t expected = i < 44 ? image.bytes()[256 + i] : 0x1A;
        EXPECT_EQ(third[3 + i], expected) << i;
        sum += expected;
    }
    EXPECT_EQ(third[131], sum & 0xFF);
    EXPECT_EQ(third[132], 0);
    EXPECT_EQ(third[133], 0);
    EXPECT_EQ(xmodemBlock(image, 0, 0)[2], 255);
}

TEST(FirmwareUpload, TheModuleGetsTheImagePaddedToWholeBlocks) {
    // 128 bytes is one block with no padding. 32 KiB is 256 blocks, so the numbers run 1 to 255
    // and wrap to 0.
    for (const std::size_t size : {std::size_t{300}, std::size_t{128}, std::size_t{32 * 1024}}) {
        VirtualRig rig("4.0", "2.5");
        const FirmwareImage image(imageBytes(size));
        const Upload done = upload(rig, image);
        EXPECT_EQ(done.outcome.operation.resultCode, 7) << size;
        EXPECT_TRUE(done.outcome.operation.showResult);
        EXPECT_EQ(rig.module->firmwareImage(), padded(image.bytes())) << size;
        EXPECT_TRUE(rig.module->firmwareComplete());
        // The module takes its version from the image's signature ("2.7"), not from the rig's
        // "2.5".
        EXPECT_EQ(rig.module->fwVersion(), "2.7");
        EXPECT_EQ(done.outcome.blockRounds, static_cast<int>(image.blockCount()));
        ASSERT_EQ(done.progress.size(), image.blockCount());
        // Progress counts image bytes, so it ends at the unpadded size.
        EXPECT_EQ(done.progress.back(), size);
        EXPECT_FALSE(rig.converter->isOpen());
        // A successful upload opens no message box.
        EXPECT_TRUE(rig.prompter.boxes.empty());
    }
}

TEST(FirmwareUpload, ByteCountAndTimingFollowTheProtocol) {
    VirtualRig rig;
    const Upload done = upload(rig, FirmwareImage(imageBytes(300)));
    ASSERT_EQ(done.outcome.operation.resultCode, 7);
    // Progress stops at 300, not at the padded 384.
    EXPECT_EQ(done.progress, (std::vector<std::size_t>{128, 256, 300}));
    EXPECT_EQ(done.readTimeouts, (std::vector<std::uint32_t>{125, 125, 125}));
    // A block round: 100 ms, 128 bytes, 100 ms, 6 bytes, one 10 ms poll and the 125 ms read.
    EXPECT_EQ(done.progressAt[1] - done.progressAt[0], 335ms);
    EXPECT_EQ(done.progressAt[2] - done.progressAt[1], 335ms);
    // EOT: 100 ms, a poll and the read; the normal time-out is back before the converter closes.
    EXPECT_EQ(rig.clock.now() - done.progressAt[2], 235ms);
    EXPECT_EQ(rig.converter->lineSettings().readTimeoutMs, 350u);
    EXPECT_EQ(rig.converter->lineSettings().writeTimeoutMs, 1u);
}

TEST(FirmwareUpload, NakAndNulAnswersAreCountedOthersAreNot) {
    struct Case {
        const char* script; // answers to the blocks received, in order
        std::uint8_t code;
        int rounds;         // blocks sent
        std::size_t stored; // bytes the module kept
    };
    // Five blocks (600 bytes): 'N' NAK, '0' NUL, '?' garbage, '-' nothing, 'A' the usual answer.
    const Case cases[] = {
        {"AAAAN", 7, 6, 640},         // a NAK to block 5 sends block 5 again
        {"NNNA", 7, 8, 640},          // three failures, then an ACK resets the count
        {"NNNAN0NAN", 7, 12, 640},    // ...every time
        {"NNNN", 25, 4, 0},           // the fourth failure in a row ends it
        {"A0N0N", 25, 5, 128},        // NUL counts as NAK does
        {"N?NN?N", 25, 6, 0},         // garbage changes nothing: the fourth NAK still ends it
        {"?\?-?-", 7, 10, 640},       // unrecognised answers are repeated, within the bound
        {"?????????", 7, 14, 640},    // nine in a row are still within it
        {"??????????", 25, 10, 0},    // the tenth ends it
        {"NNN?????????N", 25, 13, 0}, // ...and so does a NAK after the unrecognised ones
        {"FFFA", 7, -1, 640},         // a flood is no answer; its tail may spoil one more round
        {"FFFFFFFFFF", 25, 10, 0},
    };
    // Every case gets a fresh rig. The answer script applies to the blocks in the order the module
    // receives them.
    for (const Case& c : cases) {
        VirtualRig rig;
        rig.module->faults().blockAnswers = c.script;
        const Upload done = upload(rig, FirmwareImage(imageBytes(600)));
        EXPECT_EQ(done.outcome.operation.resultCode, c.code) << c.script;
        // A rounds value of -1 skips the count, for the flood case whose extra round may or may
        // not happen.
        if (c.rounds >= 0) {
            EXPECT_EQ(done.outcome.blockRounds, c.rounds) << c.script;
        }
        // A failed upload leaves whatever the module stored, for example 128 bytes after one ACK.
        EXPECT_EQ(rig.module->firmwareImage().size(), c.stored) << c.script;
        if (c.code == 7) {
            EXPECT_EQ(rig.module->firmwareImage(), padded(imageBytes(600))) << c.script;
        }
        // The 350 ms read time-out is back however the upload ended.
        EXPECT_EQ(rig.converter->lineSettings().readTimeoutMs, 350u) << c.script;
    }
}

TEST(FirmwareUpload, RepeatedBlocksKeepTheirNumberAndData) {
    VirtualRig rig;
    // 700 bytes make 6 blocks. Blocks 1 to 4 get ACKs and block 5 gets two NAKs, so 8 blocks are
    // sent and block 5 goes out three times.
    rig.module->faults().blockAnswers = "AAAANN";
    std::vector<std::string> blocks;
    const FirmwareImage image(imageBytes(700));
    rig.context(); // the trace sees every piece sent
    UploadControl control;
    auto context = rig.context();
    context.trace = [&](TraceDirection direction, Clock::Duration, std::string_view bytes) {
        // A block goes out as a 128-byte piece that starts with 0x01, then a 6-byte piece, so this
        // keeps one entry per block, and byte 1 of the entry is the block number.
        if (direction == TraceDirection::Sent && bytes.size() == 128 && bytes[0] == '\x01')
            blocks.emplace_back(bytes);
    };
    EXPECT_EQ(runFirmwareUpload(context, image, control).operation.resultCode, 7);
    ASSERT_EQ(blocks.size(), 8u);
    // Repeats are identical, number byte included; the block after them carries number 6.
    EXPECT_EQ(blocks[4], blocks[5]);
    EXPECT_EQ(blocks[5], blocks[6]);
    EXPECT_EQ(static_cast<std::uint8_t>(blocks[4][1]), 5);
    EXPECT_EQ(static_cast<std::uint8_t>(blocks[7][1]), 6);
}

TEST(FirmwareUpload, StormsSilenceAndALostEotEndWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void(ModuleFaults&)> fault;
        std::uint8_t code;
        int rounds;
    };
    // A NAK storm ends at the fourth block round. A module silent from block 3 gets 2 rounds plus
    // unrecognisedAnswerLimit. An unanswered EOT comes after all 5 blocks.
    const Case cases[] = {
        {"NAK storm", [](ModuleFaults& f) { f.nakBurst = 1000; }, 25, 4},
        {"silent from block 3", [](ModuleFaults& f) { f.silentFromBlock = 3; }, 25,
         2 + unrecognisedAnswerLimit},
        {"EOT unanswered", [](ModuleFaults& f) { f.eotUnanswered = true; }, 22, 5},
    };
    for (const Case& c : cases) {
        VirtualRig rig;
        c.fault(rig.module->faults());
        const Clock::Duration start = rig.clock.now();
        const Upload done = upload(rig, FirmwareImage(imageBytes(600)));
        EXPECT_EQ(done.outcome.operation.resultCode, c.code) << c.name;
        EXPECT_TRUE(done.outcome.operation.showResult) << c.name;
        EXPECT_EQ(done.outcome.blockRounds, c.rounds) << c.name;
        EXPECT_FALSE(rig.converter->isOpen()) << c.name;
        EXPECT_EQ(rig.converter->lineSettings().readTimeoutMs, 350u) << c.name;
        // Every wait is bounded: even the silent module ends the upload within seconds.
        EXPECT_LT(rig.clock.now() - start, 15s) << c.name;
    }
}

TEST(FirmwareUpload, HandshakeAndLinkFailures) {
    using kolvex::test::ScriptedLineDriver;
    // The identification reply that the handshake cases expect.
    const std::string hello = "HW4.0FW2.5\r";
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::uint8_t code;
    };
    // Each entry of replies answers the next read in turn. A newer firmware version (9.9) does not
    // stop the upload, and a 70000-byte NAK flood after FWWRT gives 23, not 25.
    const Case cases[] = {
        {"no module", {"", "", "", "", ""}, 20},
        {"a v3.0 module", {"HW3.0FW5.1\r"}, 30},
        {"newer firmware is still updated, FWWRT unanswered", {"HW4.0FW9.9\r", ""}, 22},
        {"FWWRT answered otherwise", {hello, "OK\r"}, 23},
        {"FWWRT answered with NAK and more", {hello, "\x15\x15"}, 23},
        {"echo, NAK, then silence", {hello, "FWWRT\r\x15"}, 25},
        {"a flood instead of NAK", {hello, std::string(70000, '\x15')}, 23},
    };
    for (const Case& c : cases) {
        ScriptedLineDriver driver;
        driver.script->replies.assign(c.replies.begin(), c.replies.end());
        VirtualClock clock;
        kolvex::test::RecordingPrompter prompter;
        OperationContext context{driver, clock, prompter, "KX_USBLNK v2.0", {}};
        UploadControl control;
        const FirmwareUploadOutcome outcome =
            runFirmwareUpload(context, FirmwareImage(imageBytes(300)), control);
        EXPECT_EQ(outcome.operation.resultCode, c.code) << c.name;
        const auto& calls = driver.script->calls;
        // On every path the first call sets the 125 ms read time-out, and the last two restore 350
        // ms and close the port.
        ASSERT_GE(calls.size(), 3u) << c.name;
        EXPECT_EQ(calls.front(), "setTimeouts(125,1)") << c.name;
        EXPECT_EQ(calls[calls.size() - 2], "setTimeouts(350,1)") << c.name;
        EXPECT_EQ(calls.back(), "close") << c.name;
        const bool fwwrtSent = std::find(driver.script->writes.begin(), driver.script->writes.end(),
                                         "FWWRT\r") != driver.script->writes.end();
        // FWWRT is written only past a good identification, so the cases giving 20 or 30 never
        // send it.
        EXPECT_EQ(fwwrtSent, c.code != 20 && c.code != 30) << c.name;
    }
}

TEST(FirmwareUpload, TimeOutsThatCannotBeSetEndWithTheLibrarysBoxOnly) {
    using kolvex::test::ScriptedLineDriver;
    ScriptedLineDriver driver;
    // Every setTimeouts call fails with FtIoError.
    driver.script->failures["setTimeouts"] = FtIoError;
    VirtualClock clock;
    kolvex::test::RecordingPrompter prompter;
    OperationContext context{driver, clock, prompter, "KX_USBLNK v2.0", {}};
    UploadControl control;
    const FirmwareUploadOutcome outcome = runFirmwareUpload(context, FirmwareImage(imageBytes(300)), control);
    // showResult stays false, so the box from the failed call is the only one. rfind with position
    // 0 checks that its text starts with "FT_SetTimeouts".
    EXPECT_FALSE(outcome.operation.showResult);
    EXPECT_TRUE(driver.script->writes.empty());
    EXPECT_EQ(driver.script->calls.back(), "close");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text.rfind("FT_SetTimeouts", 0), 0u);
}

TEST(FirmwareUpload, ABlockThatCannotBeSentEndsWithAMessage) {
    using kolvex::test::ScriptedLineDriver;
    ScriptedLineDriver driver;
    // ":" CR, "FWWRT" CR, then block 1 in two pieces: its second piece comes out short.
    driver.script->replies = {"HW4.0FW2.5\r", "\x15", "\x06"};
    // Makes one write come out short, the block's second piece by the comment above.
    driver.script->shortWriteAt = 3;
    VirtualClock clock;
    kolvex::test::RecordingPrompter prompter;
    OperationContext context{driver, clock, prompter, "KX_USBLNK v2.0", {}};
    UploadControl control;
    const FirmwareUploadOutcome outcome = runFirmwareUpload(context, FirmwareImage(imageBytes(300)), control);
    EXPECT_EQ(outcome.operation.resultCode, 23);
    EXPECT_TRUE(outcome.operation.showResult);
    EXPECT_EQ(outcome.blockRounds, 1);
    // Four writes in all: nothing follows the short piece.
    EXPECT_EQ(driver.script->writes.size(), 4u); // nothing after the failed block
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, "Zapisovaná data se nepodařilo úspěšně přenést #3!!!");
}

TEST(FirmwareUpload, UnpluggedConverterAndOtherGenerations) {
    VirtualRig unplugged;
    // Unplugging before the upload gives code 24.
    unplugged.converter->unplug();
    EXPECT_EQ(upload(unplugged, FirmwareImage(imageBytes(300))).outcome.operation.resultCode, 24);
    // Both 3.0 and 5.0 modules give 30, and the last frame the module got is ":", so nothing was
    // sent past the identification.
    for (const char* hw : {"3.0", "5.0"}) {
        VirtualRig rig(hw, hw == std::string("3.0") ? "5.1" : "1.2");
        EXPECT_EQ(upload(rig, FirmwareImage(imageBytes(300))).outcome.operation.resultCode, 30) << hw;
        EXPECT_EQ(rig.module->receivedFrames().back(), ":") << hw;
    }
}

TEST(FirmwareUpload, ACancelledUploadBreaksOffBetweenBlocks) {
    VirtualRig rig;
    // Cancel is set in the second progress callback. That keeps 2 of the 8 blocks of 1000 bytes,
    // which is 256 bytes.
    const Upload done = upload(rig, FirmwareImage(imageBytes(1000)), 2);
    EXPECT_TRUE(done.outcome.cancelled);
    // A cancelled upload opens no result box.
    EXPECT_FALSE(done.outcome.operation.showResult);
    EXPECT_EQ(done.outcome.blockRounds, 2);
    EXPECT_EQ(rig.module->firmwareImage().size(), 256u);
    EXPECT_FALSE(rig.module->firmwareComplete());
    EXPECT_EQ(rig.converter->lineSettings().readTimeoutMs, 350u);
    EXPECT_FALSE(rig.converter->isOpen());
    // The module left the receiver: it answers the identification again.
    EXPECT_EQ(rig.module->receive(':'), "");
    EXPECT_EQ(rig.module->receive('\r'), "HW4.0FW2.5\r");
}

#ifndef _WIN32 // Windows ends programs by console events, tried under Wine by tests/windows/run
TEST(FirmwareUpload, AnEndingSignalBreaksTheWindowsUploadOffBeforeTheProgramEnds) {
    // Logging out or kill during the window's upload: CAN CAN between blocks as Ctrl-C gives on the
    // command line, the module out of its loader, and only then the program ended.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // std::raise runs during the second progress callback. The wrapper has to close the
        // converter before it calls the handler with the signal number.
        VirtualRig rig;
        UploadControl control;
        int rounds = 0;
        control.progress = [&](std::size_t) {
            if (++rounds == 2) std::raise(signal);
        };
        int endedBy = 0;
        bool convertersClosedFirst = false;
        auto context = rig.context();
        const FirmwareUploadOutcome outcome =
            runFirmwareUploadUntilSignalled(context, FirmwareImage(imageBytes(1000)), control, [&](int s) {
                endedBy = s;
                convertersClosedFirst = !rig.converter->isOpen();
            });
        EXPECT_EQ(endedBy, signal);
        EXPECT_TRUE(convertersClosedFirst) << signal;
        EXPECT_TRUE(outcome.cancelled) << signal;
        EXPECT_EQ(outcome.blockRounds, 2) << signal;
        EXPECT_FALSE(rig.module->firmwareComplete());
        EXPECT_EQ(rig.module->receive(':'), "");
        EXPECT_EQ(rig.module->receive('\r'), "HW4.0FW2.5\r") << signal;
    }
}

TEST(FirmwareUploadDeathTest, TheWindowsUploadEndsTheProgramAsTheSignalAsked) {
    // The threadsafe style runs the death test in a fresh process, away from the parent's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child raises SIGTERM in its first progress callback and must die by that signal. Exiting
    // with 0 would fail the expectation.
    EXPECT_EXIT(
        {
            VirtualRig rig;
            UploadControl control;
            control.progress = [](std::size_t) { std::raise(SIGTERM); };
            auto context = rig.context();
            runFirmwareUploadUntilSignalled(context, FirmwareImage(imageBytes(1000)), control);
            std::_Exit(0); // not reached: the signal ends the program
        },
        ::testing::KilledBySignal(SIGTERM), "");
    // Without a signal the upload returns as any other.
    VirtualRig rig;
    UploadControl control;
    auto context = rig.context();
    bool ended = false;
    // With no signal raised, the handler is never called and the upload finishes as usual.
    const FirmwareUploadOutcome outcome = runFirmwareUploadUntilSignalled(
        context, FirmwareImage(imageBytes(1000)), control, [&](int) { ended = true; });
    EXPECT_FALSE(ended);
    EXPECT_TRUE(rig.module->firmwareComplete());
    EXPECT_EQ(outcome.operation.resultCode, 7); // "written"
}
#endif

TEST(FirmwareUpload, TheDemoModuleKeepsTheImageBesideItsState) {
    QTemporaryDir dir;
    const std::string state = dir.filePath("modul.e40").toStdString();
    VirtualClock clock;
    // The demo world keeps the module's state in modul.e40; firmwareFileFor(state) names the file
    // where the uploaded image is stored.
    DemoWorld world(clock, DemoVersions{"4.0", "2.5"}, state);
    kolvex::test::RecordingPrompter prompter;
    OperationContext context{world.driver(), clock, prompter, world.converter().identity().description, {}};
    {
        // Opens the converter once by its description, sets 9600 baud and the 350/1 time-outs, and
        // closes it before the upload.
        std::unique_ptr<Port> setup;
        world.driver().openByDescription(context.converterDescription, setup);
        setup->setBaudRate(9600);
        setup->setTimeouts(350, 1);
        setup->close();
    }
    UploadControl control;
    const FirmwareImage image(imageBytes(300, "2.9"));
    ASSERT_EQ(runFirmwareUpload(context, image, control).operation.resultCode, 7);
    std::ifstream in(firmwareFileFor(state), std::ios::binary);
    const std::vector<std::uint8_t> kept{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    // The stored file holds the padded image, and the module's version comes from the new
    // signature ("2.9").
    EXPECT_EQ(kept, padded(image.bytes()));
    EXPECT_EQ(world.module().fwVersion(), "2.9");
}

TEST(FirmwareUpload, OnlyAnAcknowledgedEotIsSuccess) {
    using kolvex::test::ScriptedLineDriver;
    const std::string ack = "\x06";
    struct Case {
        const char* name;
        std::string eotAnswer;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"EOT echo then ACK", "\x04\x06", 7},
        {"ACK alone", "\x06", 7},
        {"none", "", 22},
        {"NAK", "\x04\x15", 23},
        {"ACK twice", "\x06\x06", 23},
    };
    for (const Case& c : cases) {
        ScriptedLineDriver driver;
        // The replies are: identification, a NAK after FWWRT, three ACKs for the three blocks of
        // 300 bytes, then the EOT answer under test.
        driver.script->replies = {"HW4.0FW2.5\r", "\x15", ack, ack, ack, c.eotAnswer};
        VirtualClock clock;
        kolvex::test::RecordingPrompter prompter;
        OperationContext context{driver, clock, prompter, "KX_USBLNK v2.0", {}};
        UploadControl control;
        const FirmwareUploadOutcome outcome =
            runFirmwareUpload(context, FirmwareImage(imageBytes(300)), control);
        EXPECT_EQ(outcome.operation.resultCode, c.code) << c.name;
        // Every case ends with EOT as the last write, and a result is shown for each of them, both
        // the successes and the failures.
        EXPECT_EQ(driver.script->writes.back(), "\x04") << c.name;
        EXPECT_TRUE(outcome.operation.showResult) << c.name;
    }
}
