/*
 * Tests the emulated module and the parts built around it: the module's line protocol, read
 * replies and write frames per hardware generation, its XMODEM firmware receiver, the converter's
 * byte pacing and unplugging, the demo world's state file, the fault names and what the faults do.
 * Most tests drive a VirtualModule directly, one byte at a time, through receive(), which returns
 * whatever the module answers to that byte. The converter and demo world tests run on a
 * VirtualClock, so every delay is the clock's own advance or sleep and never real time. Errors
 * that the tests match are in Czech, the language used unless a test sets another.
 */
#include "emulator/VirtualModule.h"
#include "emulator/DemoWorld.h"
#include "emulator/FaultNames.h"
#include "link/Protocol.h"

#include "support/InLanguage.h"
#include "support/VirtualRig.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace kolvex;

namespace {

// Feeds a whole line to the module and returns its answer.
std::string say(VirtualModule& module, const std::string& line) {
    // Each byte can produce an answer or nothing, so the pieces are joined to give everything the
    // module said while taking the line.
    std::string answer;
    for (char c : line)
        answer += module.receive(static_cast<std::uint8_t>(c));
    return answer;
}

// Builds one 132-byte XMODEM block: SOH (0x01), the block number, its complement, 128 copies of
// fill and an 8-bit sum. For number 2 and fill 7 the complement is 253 and the sum is 128 * 7 =
// 896 = 0x380, giving 0x80, or 0x81 when corrupt.
std::string xmodemBlock(std::uint8_t number, std::uint8_t fill, bool corrupt = false) {
    std::string block;
    block += '\x01';
    block += static_cast<char>(number);
    block += static_cast<char>(255 - number);
    unsigned sum = 0;
    for (int i = 0; i < 128; ++i) {
        block += static_cast<char>(fill);
        sum += fill;
    }
    // Only the low byte of the sum is sent; corrupt adds one, so the block arrives complete but
    // fails its check.
    block += static_cast<char>((sum + (corrupt ? 1 : 0)) & 0xFF);
    return block;
}

} // namespace

// Until ":" the module stays silent. Once it has answered with its identification it answers
// commands, and after END it is silent again.
TEST(VirtualModule, AnswersOnlyInCommunicationMode) {
    VirtualModule module("4.0", "2.5");
    EXPECT_EQ(say(module, "READ\r"), "");
    EXPECT_EQ(say(module, "WRITE\r"), "");
    EXPECT_EQ(say(module, ":\r"), "HW4.0FW2.5\r");
    EXPECT_EQ(say(module, "WRITE\r"), "OK\r");
    // The ERCRC token is the one that 4.0 hardware uses; the next test lists the tokens of each
    // generation.
    EXPECT_EQ(say(module, "nonsense\r"), "ERCRC\r"); // the line after WRITE is taken as the frame
    EXPECT_EQ(say(module, "nonsense\r"), "");
    EXPECT_EQ(say(module, "END\r"), "OK\r");
    EXPECT_EQ(say(module, "READ\r"), "");
}

// The reply is one byte per address from 1 to the read count, then the marker R, then the low byte
// of the sum, all as hex. The trailer follows.
TEST(VirtualModule, ReadReplyIsHexOfAddressesMarkerSumAndTrailer) {
    for (const char* hw : {"3.0", "4.0", "5.0"}) {
        VirtualModule module(hw, "1.0");
        // Limits the dump to three addresses, so the expected reply stays short enough to write
        // out in full.
        module.setReadCount(3);
        module.eeprom()[1] = 0x12;
        module.eeprom()[2] = 0xAB;
        module.eeprom()[3] = 0xFF;
        say(module, ":\r");
        // Only 4.0 hardware adds an extra CRLF after OK.
        const std::string trailer = std::string(hw) == "4.0" ? "\r\nOK\r\n\r\n" : "\r\nOK\r\n";
        // sum of 0x12 + 0xAB + 0xFF + R(0x5A) = 0x216
        EXPECT_EQ(say(module, "READ\r"), "12ABFF5A16" + trailer) << hw;
    }
}

TEST(VirtualModule, WriteFramesAreJudgedPerGeneration) {
    struct Case {
        const char* hw;
        Generation frameGeneration;
        bool badCrc;
        std::string token;
    };
    const std::vector<Case> cases{
        {"3.0", Generation::V30, false, "OKW\r"},    {"3.0", Generation::V40, false, "ERV\r"},
        {"3.0", Generation::V30, true, "ERC\r"},     {"4.0", Generation::V40, false, "OKWRT\r"},
        {"4.0", Generation::V50, false, "ERVER\r"},  {"4.0", Generation::V40, true, "ERCRC\r"},
        {"5.0", Generation::V50, false, "#OKWRT\r"}, {"5.0", Generation::V30, false, "#ERVER\r"},
        {"5.0", Generation::V50, true, "#ERCRC\r"},
    };
    for (const auto& c : cases) {
        VirtualModule module(c.hw, "5.1");
        say(module, ":\r");
        say(module, "WRITE\r");
        const std::vector<unsigned> data{0x11, 0x22};
        std::string frame = buildWriteFrame(c.frameGeneration, 30, data);
        // Changes the character before the last one: a '0' becomes '1' and anything else becomes
        // '0'. The frame keeps its length, but its check no longer matches.
        if (c.badCrc) frame[frame.size() - 2] = frame[frame.size() - 2] == '0' ? '1' : '0';
        EXPECT_EQ(say(module, frame), c.token) << c.hw;
        // Addresses 30 and 31 must hold the data exactly when the token says OK; a refused frame
        // must leave them unwritten.
        const bool stored = c.token.find("OK") != std::string::npos;
        EXPECT_EQ(module.eeprom()[30] == 0x11 && module.eeprom()[31] == 0x22, stored) << c.hw;
    }
}

// The nine values are stored in a layout of the firmware's own, not in the order they are sent.
// For example, the single 1 (reverse) is expected at address 8.
TEST(VirtualModule, OldV30FirmwareTakesTheNineByteFrameInItsOwnOrder) {
    VirtualModule module("3.0", "4.9");
    say(module, ":\r");
    say(module, "WRITE\r");
    // program, initialisation, fail-safe, reverse, blink, neutral, corner, delay, transmitter
    const std::vector<unsigned> data{5, 3, 2, 1, 0, 2, 0, 3, 0};
    EXPECT_EQ(say(module, buildWriteFrame(Generation::V30, 1, data)), "OKW\r");
    const auto& e = module.eeprom();
    EXPECT_EQ(std::vector<int>({e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9]}),
              std::vector<int>({5, 3, 2, 0, 0, 3, 0, 1, 2}));
}

// A nakBurst of 1 makes the receiver refuse the first good block once. FWWRT starts the receiver,
// which answers with NAK (0x15) to ask for the first block.
TEST(VirtualModule, XmodemReceiverStoresGoodBlocksOnce) {
    VirtualModule module("4.0", "2.3");
    module.faults().nakBurst = 1;
    say(module, ":\r");
    EXPECT_EQ(say(module, "FWWRT\r"), "\x15");
    std::string firmware(128, 'x');
    // The version text sits inside the image; after the upload the module takes its firmware
    // version from it.
    firmware.replace(10, 10, "HW4.0FW2.4");
    std::string block1 = xmodemBlock(1, 0);
    // Offset 3 skips SOH, the number and its complement, so the 128 data bytes are replaced while
    // the header stays.
    block1.replace(3, 128, firmware);
    unsigned sum = 0;
    for (char c : firmware)
        sum += static_cast<unsigned char>(c);
    // Index 131 is the last byte, the checksum. It is recomputed because the data no longer
    // matches the zero fill the block was built with.
    block1[131] = static_cast<char>(sum & 0xFF);

    // The 0x1A bytes before SOH are ignored. The good block is then refused once because of the
    // NAK burst.
    EXPECT_EQ(say(module, "\x1A\x1A" + block1), "\x15");     // noise skipped, then the NAK burst
    EXPECT_EQ(say(module, block1), "\x06");                  // stored
    EXPECT_EQ(say(module, block1), "\x06");                  // repeated: acknowledged, not stored
    EXPECT_EQ(say(module, xmodemBlock(2, 7, true)), "\x15"); // bad checksum
    // Block 3 after block 1 skips a number, so it is refused and nothing is stored.
    EXPECT_EQ(say(module, xmodemBlock(3, 7)), "\x15");       // out of sequence
    EXPECT_EQ(say(module, xmodemBlock(2, 7)), "\x06");
    // EOT (0x04) ends the transfer and is acknowledged.
    EXPECT_EQ(say(module, "\x04"), "\x06");
    // Two stored blocks of 128 bytes give 256; the repeated block 1 was not stored again.
    EXPECT_EQ(module.firmwareImage().size(), 256u);
    EXPECT_EQ(module.fwVersion(), "2.4");
    EXPECT_EQ(say(module, ":\r"), "HW4.0FW2.4\r");
}

// One byte takes about 1042 µs at 9600 baud with 10 bits per character. The write returns at once,
// but nothing arrives before the echo has had time to go through.
TEST(VirtualConverter, EchoesAndPacesAt9600Baud) {
    test::VirtualRig rig;
    std::unique_ptr<Port> port;
    ASSERT_EQ(rig.driver.openByDescription("KX_USBLNK v2.0", port), FtOk);
    std::uint32_t written = 0;
    const std::string request = ":\r";
    port->write(reinterpret_cast<const std::uint8_t*>(request.data()), 2, written);
    EXPECT_EQ(written, 2u);
    std::uint32_t queued = 0;
    port->getQueueStatus(queued);
    EXPECT_EQ(queued, 0u);
    // After two byte times the echo of ":\r" has arrived.
    rig.clock.sleep(std::chrono::microseconds(2 * 1042));
    port->getQueueStatus(queued);
    EXPECT_EQ(queued, 2u); // the echo
    // the answer's 11 bytes follow after the latency
    rig.clock.sleep(std::chrono::microseconds(1000 + 11 * 1042));
    port->getQueueStatus(queued);
    EXPECT_EQ(queued, 13u);
}

// The read window must take the echo "READ\r", 130 bytes as two hex digits each and the trailer.
// For 4.0 that is 5 + 260 + 8 = 273 characters.
TEST(VirtualConverter, TheWholeReadReplyFitsTheReadWindow) {
    for (const char* hw : {"3.0", "4.0", "5.0"}) {
        test::VirtualRig rig(hw, "5.0");
        std::unique_ptr<Port> port;
        ASSERT_EQ(rig.driver.openByDescription("KX_USBLNK v2.0", port), FtOk);
        FrameExchange link(*port, rig.clock, rig.prompter);
        link.sendText(":\r");
        link.readReply();
        link.sendText("READ\r");
        const std::string reply = link.readReply();
        EXPECT_EQ(reply.substr(0, 5), "READ\r");
        EXPECT_EQ(reply.size(), 5 + 2 * 130 + (std::string(hw) == "4.0" ? 8u : 6u)) << hw;
    }
}

// The unplug is set for 50 ms ahead. Calls succeed before that moment and fail with FtIoError once
// the clock reaches it.
TEST(VirtualConverter, UnplugMidwayFailsTheCallsAndHidesTheDevice) {
    test::VirtualRig rig;
    std::unique_ptr<Port> port;
    ASSERT_EQ(rig.driver.openByDescription("KX_USBLNK v2.0", port), FtOk);
    rig.converter->unplugAt(rig.clock.now() + std::chrono::milliseconds(50));
    std::uint32_t queued = 0;
    EXPECT_EQ(port->getQueueStatus(queued), FtOk);
    rig.clock.sleepMs(50);
    EXPECT_EQ(port->getQueueStatus(queued), FtIoError);
    // Starting from 9 shows that deviceCount really wrote the zero.
    std::uint32_t count = 9;
    rig.driver.deviceCount(count);
    EXPECT_EQ(count, 0u);
    port->close();
    // The port is closed before the converter is plugged in again. After that the driver counts
    // one device.
    rig.converter->plug();
    rig.driver.deviceCount(count);
    EXPECT_EQ(count, 1u);
    // a replugged chip has lost its line settings
    EXPECT_EQ(rig.converter->lineSettings().baudRate, 0u);
}

// The file is removed first, so the first world starts from factory state; stateLoaded counts that
// as loaded. The saved file is 768 bytes long.
TEST(DemoWorld, StateFileCarriesTheEepromBetweenRuns) {
    const auto path = std::filesystem::temp_directory_path() / "kolvex-demo-state-test.e40";
    std::filesystem::remove(path);
    VirtualClock clock;
    {
        DemoWorld world(clock, {"4.0", "2.5"}, path.string());
        EXPECT_TRUE(world.stateLoaded());
        world.module().eeprom()[5] = 0x42;
        ASSERT_TRUE(world.saveState().ok);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 768u);
    {
        DemoWorld world(clock, {"4.0", "2.5"}, path.string());
        EXPECT_TRUE(world.stateLoaded());
        EXPECT_EQ(world.module().eeprom()[5], 0x42);
    }
    // A file of the wrong size is refused, and the error names the expected size of 768.
    std::ofstream(path, std::ios::trunc) << "broken";
    DemoWorld broken(clock, {"4.0", "2.5"}, path.string());
    std::string error;
    EXPECT_FALSE(broken.stateLoaded(&error));
    EXPECT_NE(error.find("768"), std::string::npos);
    std::filesystem::remove(path);
}

// Versions must have the form digit.digit/digit.digit. Refused: missing parts, no dot, a third
// part, letters, another separator, an empty firmware part and two decimal digits.
TEST(DemoWorld, ParsesVersions) {
    EXPECT_EQ(parseDemoVersions("4.0/2.3")->fw, "2.3");
    EXPECT_EQ(parseDemoVersions("3.0/4.9")->hw, "3.0");
    for (const char* bad : {"", "4.0", "4/2", "4.0/2.3/1", "a.b/c.d", "4.0-2.3", "abc", "4.0/", "4.00/2.55"})
        EXPECT_FALSE(parseDemoVersions(bad)) << bad;
    // Once a regular expression that recursed per character: a long value must not overflow the stack.
    EXPECT_FALSE(parseDemoVersions("4.0/" + std::string(200000, '5')));
}

// The paths cover a folder, a named pipe, a character device, a file too long and full of invalid
// bytes, and a file whose folder does not exist. Each error must give the reason and the path.
TEST(DemoWorld, StateFilesThatCannotBeUsedAreRefusedAndKept) {
    const QTemporaryDir folder;
    const auto path = [&](const char* name) { return folder.path().toStdString() + "/" + name; };
    std::filesystem::create_directory(path("folder"));
    std::ofstream(path("big")) << std::string(10000, '\x02');
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string says;
    };
    const std::vector<Case> cases{
        {path("folder"), "je složka"},
        {path("fifo"), "není obyčejný soubor"},
        {"/dev/zero", "není obyčejný soubor"},
        // the dump loader reads a longer file's first records, and names the first bad one
        {path("big"), "záznam 1 (adresa 00)"},
        {path("missing/state.e40"), "jeho složka neexistuje"},
    };
    VirtualClock clock;
    for (const auto& c : cases) {
        DemoWorld world(clock, {"4.0", "2.5"}, c.file);
        std::string error;
        EXPECT_FALSE(world.stateLoaded(&error)) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
}

// Saving the factory state creates no file. A changed state is written, and later saves go through
// a symlink to a file whose mode is changed.
TEST(DemoWorld, AStateIsSavedOnlyWhenItChangedAndKeepsItsLinkAndMode) {
    const QTemporaryDir folder;
    const std::string target = folder.path().toStdString() + "/module.e40";
    const std::string link = folder.path().toStdString() + "/link.e40";
    VirtualClock clock;
    {
        DemoWorld unchanged(clock, {"4.0", "2.5"}, target);
        ASSERT_TRUE(unchanged.saveState());
        EXPECT_FALSE(std::filesystem::exists(target)); // the factory state needs no file
        DemoWorld first(clock, {"4.0", "2.5"}, target);
        first.module().eeprom()[5] = 0x41;
        ASSERT_TRUE(first.saveState());
    }
    std::filesystem::create_symlink(target, link);
    // Only read bits are left, so the owner cannot write the target.
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    {
        // Unchanged: a read-only state serves reads.
        DemoWorld reader(clock, {"4.0", "2.5"}, link);
        EXPECT_TRUE(reader.stateLoaded());
        // A file that cannot be written is still read, but it is not replaceable, and saving
        // unchanged state succeeds without touching it.
        EXPECT_FALSE(reader.stateReplaceable());
        EXPECT_TRUE(reader.saveState());
        // Changed: the save is refused, the file stays as it was.
        reader.module().eeprom()[5] = 0x42;
        const FileResult saved = reader.saveState();
        EXPECT_FALSE(saved);
        EXPECT_NE(saved.error.find("jen pro čtení"), std::string::npos) << saved.error;
    }
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        DemoWorld writer(clock, {"4.0", "2.5"}, link);
        // The refused save left the file as it was, so 0x42 is not there.
        EXPECT_NE(writer.module().eeprom()[5], 0x42);
        writer.module().eeprom()[5] = 0x42;
        EXPECT_TRUE(writer.saveState());
    }
    // The save writes through the link: the link stays a link and the target keeps its owner read
    // and write mode.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    DemoWorld again(clock, {"4.0", "2.5"}, target);
    EXPECT_EQ(again.module().eeprom()[5], 0x42);
    // Only the target and the link remain in the folder, so the saves left no other file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// Each name sets its own switch. Names with a value take a number or, for block-answers, a string.
TEST(FaultNames, EveryNameReachesItsSwitchAndBadOnesAreRefused) {
    ModuleFaults faults;
    for (const char* name : {"silent", "garbage", "version-error", "crc-error", "wrong-read-checksum",
                             "nak-storm", "eot-unanswered", "answer-delay=250", "answer-from=3",
                             "nak-burst=2", "upload-silent-from=4", "block-answers=AN0?F-"})
        EXPECT_EQ(applyFaultName(faults, name), "") << name;
    EXPECT_TRUE(faults.silent && faults.garbage && faults.versionError && faults.crcError &&
                faults.wrongReadChecksum && faults.eotUnanswered);
    EXPECT_EQ(faults.answerDelayMs, 250u);
    EXPECT_EQ(faults.answerFromRequest, 3);
    // nak-storm comes before nak-burst=2 in the list, and the later value replaces the storm's.
    EXPECT_EQ(faults.nakBurst, 2); // the later switch wins over the storm
    EXPECT_EQ(faults.silentFromBlock, 4);
    EXPECT_EQ(faults.blockAnswers, "AN0?F-");

    // Refused: unknown names, a value on a plain switch, a missing, empty, negative,
    // trailing-garbage or overflowing number, and an empty or invalid block-answers string. Each
    // refused name must leave every field at its default.
    for (const char* bad : {"", "loud", "silent=1", "nak-burst", "nak-burst=", "nak-burst=-1", "nak-burst=2x",
                            "nak-burst=99999999999", "block-answers=", "block-answers=AX"}) {
        ModuleFaults untouched;
        EXPECT_NE(applyFaultName(untouched, bad), "") << bad;
        EXPECT_FALSE(untouched.silent);
        EXPECT_EQ(untouched.nakBurst, 0);
        EXPECT_TRUE(untouched.blockAnswers.empty());
    }
    // Each fault once: a second name is shown beside the first.
    EXPECT_NE(faultNamesHelp().find("eot-unanswered)"), std::string::npos);
    EXPECT_EQ(faultNamesHelp().find("  eot-unanswered "), std::string::npos);
    const std::string storm = "každý blok dostane NAK";
    ASSERT_NE(faultNamesHelp().find(storm), std::string::npos);
    EXPECT_EQ(faultNamesHelp().find(storm), faultNamesHelp().rfind(storm));
}

// The list is laid out by characters, not bytes, so that the Czech meanings keep their column.
TEST(FaultNames, TheCzechListKeepsItsColumnsAndWidth) {
    // Switches to Czech for this test; the helper object sets the language back when it is
    // destroyed.
    const test::InLanguage czech(Language::Czech);
    const QString help = QString::fromStdString(faultNamesHelp());
    EXPECT_TRUE(help.contains(
        QStringLiteral("    nakstorm                přehrání firmware: každý blok dostane NAK (také "
                       "nak-storm)\n")))
        << help.toStdString();
    for (const QString& line : help.split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_LE(line.size(), 100) << line.toStdString();
        // A meaning, or its continuation, starts at the same column.
        EXPECT_NE(line.mid(28, 1), QStringLiteral(" ")) << line.toStdString();
        EXPECT_EQ(line.mid(27, 1), QStringLiteral(" ")) << line.toStdString();
    }
}

// These are the short names that outside tools pass. Late sets a 600 ms delay, unplug@MS takes
// milliseconds and nakstorm sets a burst of more than 1000.
TEST(FaultNames, TheNamesOutsideToolsUse) {
    ModuleFaults faults;
    for (const char* name : {"silent", "late", "garbage", "badsum", "unplug@1500", "nakstorm", "noeot"})
        EXPECT_EQ(applyFaultName(faults, name), "") << name;
    EXPECT_TRUE(faults.silent && faults.garbage && faults.wrongReadChecksum && faults.eotUnanswered);
    EXPECT_EQ(faults.answerDelayMs, 600u);
    EXPECT_EQ(faults.unplugAfterMs, 1500);
    EXPECT_GT(faults.nakBurst, 1000);
    for (const char* name : {"silent", "late", "garbage", "badsum", "unplug@MS", "nakstorm", "noeot"})
        EXPECT_NE(faultNamesHelp().find(std::string("  ") + name + " "), std::string::npos) << name;

    // Refused: unplug without a valid non-negative @ number, a value on a switch that takes none,
    // @ on a name that uses =, a capital letter and a trailing space. Unplug then stays at -1 and
    // the delay at 0.
    for (const char* bad : {"unplug", "unplug@", "unplug@x", "unplug=500", "unplug@-5", "late=600",
                            "late@600", "nakstorm=1", "badsum@2", "answer-delay@5", "Silent", "silent "}) {
        ModuleFaults untouched;
        const std::string error = applyFaultName(untouched, bad);
        EXPECT_NE(error, "") << bad;
        EXPECT_EQ(untouched.unplugAfterMs, -1) << bad;
        EXPECT_EQ(untouched.answerDelayMs, 0u) << bad;
    }
    // An outside name is quoted cut short.
    EXPECT_LT(applyFaultName(faults, std::string(5000, 'x')).size(), 100u);
}

TEST(Faults, GarbageTurnsEveryAnswerIntoNoiseOfItsLength) {
    VirtualModule clean("4.0", "2.5");
    VirtualModule noisy("4.0", "2.5");
    // Unlike the file's own say(), this one adds the "\r" itself.
    const auto say = [](VirtualModule& module, const std::string& line) {
        std::string answer;
        for (char c : line + "\r")
            answer += module.receive(static_cast<std::uint8_t>(c));
        return answer;
    };
    say(clean, ":");
    say(noisy, ":");
    // The garbage fault is set only after ":", so both modules take the identification the same
    // way and are in communication mode.
    noisy.faults().garbage = true;
    for (const char* line : {"READ", "WRITE", "END"}) {
        const std::string usual = say(clean, line);
        const std::string noise = say(noisy, line);
        EXPECT_EQ(noise.size(), usual.size()) << line;
        EXPECT_NE(noise, usual) << line;
        // The string is built with an explicit length of 4, so the NUL is kept. The noise contains
        // no CR, ACK, NAK or NUL, which could pass for a real ending or answer.
        EXPECT_EQ(noise.find_first_of(std::string("\r\x06\x15\x00", 4)), std::string::npos) << line;
    }
    // The identification keeps its own garbage.
    VirtualModule fresh("4.0", "2.5");
    fresh.faults().garbage = true;
    // A fresh module with garbage answers the identification with a fixed 10-byte sequence. The
    // length is given so that the leading NUL is kept.
    EXPECT_EQ(say(fresh, ":"), std::string("\x00\xFF\x13\x80G#rb\x7F", 10));
}

TEST(Faults, TheDemoWorldPullsItsConverterAtTheUnplugMoment) {
    VirtualClock clock;
    // The clock runs 3 s before the world exists, so an unplug moment counted from zero would
    // already have passed.
    clock.advance(std::chrono::seconds(3)); // the moment counts from the world's start
    ModuleFaults faults;
    faults.unplugAfterMs = 500;
    faults.silent = true;
    // The faults passed to the world reach its module, as the silent flag shows.
    DemoWorld world(clock, {"4.0", "2.5"}, {}, faults);
    EXPECT_TRUE(world.module().faults().silent);
    clock.advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(world.converter().plugged());
    // At 499 ms the converter is still plugged in; the one more millisecond reaching 500 pulls it.
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(world.converter().plugged());
    std::uint32_t count = 1;
    world.driver().deviceCount(count);
    EXPECT_EQ(count, 0u);
}
