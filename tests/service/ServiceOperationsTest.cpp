// "Service read" and "Service write" against the virtual module, and the answers it never gives.
#include "service/ServiceOperations.h"
#include "emulator/VirtualModule.h"
#include "link/Protocol.h"
#include "service/EepromDumpFile.h"
#include "service/ScriptedLine.h"
#include "support/VirtualRig.h"

#include <functional>

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kolvex;
using kolvex::test::VirtualRig;

namespace {

// The generations every per-generation loop below runs over.
const Generation generations[] = {Generation::V30, Generation::V40, Generation::V50};

// Firmware each rig reports per generation; "5.1" on V30 clears the firmware 5.0 the v3.0 read
// requires, unlike the "4.9" rig further down.
std::string firmwareFor(Generation generation) {
    return generation == Generation::V30 ? "5.1" : generation == Generation::V40 ? "2.5" : "1.2";
}

VirtualRig rigFor(Generation generation) {
    return VirtualRig(std::string(hardwareVersion(generation)), firmwareFor(generation));
}

// "--" marks cells the read never reached, so a test can tell untouched cells from written ones.
EepromTable blank() {
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a)
        table.setCell(a, "--");
    return table;
}

// Every cell "00": a whole byte everywhere, so serviceWriteFrame accepts the table.
EepromTable zeros() {
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a)
        table.setCell(a, "00");
    return table;
}

// Requires the module to have received at least one frame; back() on an empty vector is undefined.
const std::string& lastFrame(VirtualModule& module) {
    return module.receivedFrames().back();
}

} // namespace

// The module holds a*3 truncated to a byte, e.g. address 1 → "03" and 128 → 384 & 0xFF = 0x80.
// Addresses 46 and 47 instead follow the marker reference: 0x5A, and 0x5A − 27 = 0x3F. The reply
// covers only 1..128, so 129 keeps its "--".
TEST(ServiceRead, FillsTheAddressesTheModuleSendsOnEveryGeneration) {
    for (Generation generation : generations) {
        VirtualRig rig = rigFor(generation);
        for (int a = 1; a < 256; ++a)
            rig.module->eeprom()[a] = static_cast<std::uint8_t>(a * 3);
        rig.module->setMarkerReference(0x5A);
        auto context = rig.context();
        const ServiceReadResult read = runServiceRead(context, generation, blank());
        EXPECT_EQ(read.operation.resultCode, 5);
        ASSERT_TRUE(read.table);
        EXPECT_EQ(read.markerReference, 0x5A);
        EXPECT_EQ(read.table->cell(0), "--"); // address 0 is never transferred
        EXPECT_EQ(read.table->cell(1), "03");
        EXPECT_EQ(read.table->cell(46), "5A");
        EXPECT_EQ(read.table->cell(47), "3F");
        EXPECT_EQ(read.table->cell(128), hexPair(128 * 3 & 0xFF)); // the module sends 1..128
        EXPECT_EQ(read.table->cell(129), "--");
        EXPECT_TRUE(rig.prompter.boxes.empty()); // no marker question
    }
}

TEST(ServiceRead, ADamagedMarkerIsRepairedInTheTableOnlyWhenAsked) {
    // One run answers the marker question Yes and one answers No; each run uses a fresh rig, so
    // the queued answer is the only one available.
    for (const bool repair : {true, false}) {
        VirtualRig rig;
        // Zeroing address 47 breaks the marker pair, so the read must ask about it.
        rig.module->eeprom()[47] = 0x00;
        rig.prompter.answers.push_back(repair);
        auto context = rig.context();
        const ServiceReadResult read = runServiceRead(context, Generation::V40, blank());
        ASSERT_EQ(rig.prompter.boxes.size(), 1u);
        EXPECT_TRUE(rig.prompter.boxes[0].question);
        EXPECT_EQ(rig.prompter.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(rig.prompter.boxes[0].text, "Zjištěno poškození datové oblasti v EEPROM !!! Opravit?");
        // The repaired run gives code 9, the other code 5; only the repaired table gets "3F" back
        // in cell 47.
        EXPECT_EQ(read.operation.resultCode, repair ? 9 : 5);
        ASSERT_TRUE(read.table);
        EXPECT_EQ(read.table->cell(46), "5A");
        EXPECT_EQ(read.table->cell(47), repair ? "3F" : "00");
        EXPECT_EQ(rig.module->eeprom()[47], 0x00); // the module is mended only by a write
    }
}

TEST(ServiceRead, AReplyShortOfTheMarkerComparesTheCellsAsTheyWere) {
    VirtualRig rig;
    // A 20-address reply stops before the marker at 46/47, so the check has to fall back on the
    // table passed in. That table already holds the default marker, so no question appears.
    rig.module->setReadCount(20);
    EepromTable before = blank();
    before.repairMarker(VirtualModule::defaultMarkerReference);
    auto context = rig.context();
    EXPECT_EQ(runServiceRead(context, Generation::V40, before).operation.resultCode, 5);
    EXPECT_TRUE(rig.prompter.boxes.empty());
}

// Each case builds its own rig, so one fault never leaks into the next; every failure must also
// leave the converter closed.
TEST(ServiceRead, FailuresLeaveNoTable) {
    struct Case {
        const char* name;
        std::function<void(VirtualRig&)> setup;
        Generation generation;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"unplugged", [](VirtualRig& r) { r.converter->unplug(); }, Generation::V40, 24},
        {"silent", [](VirtualRig& r) { r.module->faults().silent = true; }, Generation::V40, 20},
        {"other generation", [](VirtualRig&) {}, Generation::V50, 30},
        {"wrong sum", [](VirtualRig& r) { r.module->faults().wrongReadChecksum = true; }, Generation::V40,
         21},
    };
    for (const Case& c : cases) {
        VirtualRig rig;
        c.setup(rig);
        auto context = rig.context();
        const ServiceReadResult read = runServiceRead(context, c.generation, blank());
        EXPECT_EQ(read.operation.resultCode, c.code) << c.name;
        EXPECT_FALSE(read.table) << c.name;
        EXPECT_FALSE(rig.converter->isOpen()) << c.name;
    }
    VirtualRig old("3.0", "4.9"); // the v3.0 read needs firmware 5.0
    auto context = old.context();
    EXPECT_EQ(runServiceRead(context, Generation::V30, blank()).operation.resultCode, 31);
}

TEST(ServiceWrite, ATableReadSavedAndOpenedOnAnotherPageIsWrittenAsRead) {
    QTemporaryDir dir;
    // The source module holds 0xFF − a, with a marker reference of 0x40 stored at address 46.
    VirtualRig source;
    for (int a = 1; a < 256; ++a)
        source.module->eeprom()[a] = static_cast<std::uint8_t>(0xFF - a);
    source.module->setMarkerReference(0x40);
    auto sourceContext = source.context();
    const ServiceReadResult read = runServiceRead(sourceContext, Generation::V40, blank());
    ASSERT_TRUE(read.table);
    const std::string path = dumpFileName(dir.filePath("modul").toStdString(), Generation::V40);
    ASSERT_EQ(saveEepromDump(path, *read.table), "");

    // The v5.0 page opens the v4.0 file: the content carries no generation.
    const DumpLoad load = loadEepromDump(path);
    ASSERT_TRUE(load.table);
    EepromTable table = *load.table;
    // Cells 0 and 48 are changed after loading. The frame carries only 1..47, so neither change
    // may reach the target module.
    table.setCell(0, "00");
    table.setCell(48, "77"); // not sent
    VirtualRig target("5.0", "1.2");
    const std::uint8_t before48 = target.module->eeprom()[48];
    const ServiceFrame frame = serviceWriteFrame(table, Generation::V50);
    ASSERT_TRUE(frame.ok());
    auto context = target.context();
    EXPECT_EQ(runServiceWrite(context, Generation::V50, frame.frame).resultCode, 6);
    // Received frames are stored without their closing carriage return, hence the "\r" added
    // before comparing.
    EXPECT_EQ(lastFrame(*target.module) + "\r", frame.frame);
    // The frame before the last one: the "WRITE" request must come just before the data frame.
    EXPECT_EQ(target.module->receivedFrames().rbegin()[1], "WRITE");
    for (int a = 1; a <= 47; ++a)
        EXPECT_EQ(target.module->eeprom()[a], source.module->eeprom()[a]) << a;
    EXPECT_EQ(target.module->eeprom()[48], before48);
    EXPECT_EQ(target.module->eeprom()[46], 0x40);
}

// Fault 0 is a clean write (code 6), 1 a version error (30), 2 a CRC error (21), checked on every
// generation.
TEST(ServiceWrite, JudgesTheAnswersWithEachGenerationsTokens) {
    for (Generation generation : generations) {
        for (const auto& [fault, code] :
             std::vector<std::pair<int, std::uint8_t>>{{0, 6}, {1, 30}, {2, 21}}) {
            VirtualRig rig = rigFor(generation);
            rig.module->faults().versionError = fault == 1;
            rig.module->faults().crcError = fault == 2;
            auto context = rig.context();
            const ServiceFrame frame = serviceWriteFrame(zeros(), generation);
            EXPECT_EQ(runServiceWrite(context, generation, frame.frame).resultCode, code)
                << hardwareVersion(generation) << " fault " << fault;
        }
    }
}

// The service write's answer is judged alike on every generation: the configuration writes' own
// tokens (v3.0 "OKW", v5.0 "#OKWRT") do not stand for it.
TEST(ServiceWrite, TheAnswerIsJudgedWithTheSameTokensOnEveryGeneration) {
    using kolvex::test::ScriptedLineDriver;
    struct Case {
        Generation generation;
        const char* answer;
        std::uint8_t code;
    };
    // Only whole tokens count. On V30, "OKW" and "ERV" give 23 rather than success or a version
    // error. On V50, both "OKWRT" and "#OKWRT" give 6.
    const Case cases[] = {
        {Generation::V30, "OKWRT\r", 6},  {Generation::V30, "OKW\r", 23},   {Generation::V30, "ERVER\r", 30},
        {Generation::V30, "ERV\r", 23},   {Generation::V30, "ERCRC\r", 21}, {Generation::V50, "OKWRT\r", 6},
        {Generation::V50, "#OKWRT\r", 6}, {Generation::V50, "ERCRC\r", 21}, {Generation::V50, "ERVER\r", 30},
        {Generation::V40, "OKWRT\r", 6},
    };
    for (const Case& c : cases) {
        const std::string hw(hardwareVersion(c.generation));
        ScriptedLineDriver driver;
        // The three replies answer, in order, the identification query, the "WRITE" request and
        // the data frame; the "HW…FW…" text matches the generation under test.
        driver.script->replies = {"HW" + hw + "FW" + firmwareFor(c.generation) + "\r", "OK\r", c.answer};
        VirtualClock clock;
        kolvex::test::RecordingPrompter prompter;
        // The device description given here is the one the scripted driver reports.
        OperationContext context{driver, clock, prompter, "KX_USBLNK v2.0", {}};
        const std::string frame = serviceWriteFrame(zeros(), c.generation).frame;
        EXPECT_EQ(runServiceWrite(context, c.generation, frame).resultCode, c.code) << hw << " " << c.answer;
    }
    // The virtual module answers the service write so, and its configuration writes as before.
    for (Generation generation : generations) {
        VirtualModule module(std::string(hardwareVersion(generation)), firmwareFor(generation));
        // Feeds the bytes one by one and collects whatever the module answers along the way.
        const auto feed = [&module](std::string_view bytes) {
            std::string answer;
            for (char byte : bytes)
                answer += module.receive(static_cast<std::uint8_t>(byte));
            return answer;
        };
        // The answers to these lead-in frames are thrown away; only the reply to the frame that
        // follows is checked.
        feed(":\rWRITE\r");
        EXPECT_EQ(feed(serviceWriteFrame(zeros(), generation).frame), "OKWRT\r")
            << hardwareVersion(generation);
        feed("WRITE\r");
        const std::vector<unsigned> presets{1, 2};
        // A configuration write of two presets to address 48, for comparison: its success token
        // differs by generation, unlike the service write's.
        const std::string answer = feed(buildWriteFrame(generation, 48, presets));
        EXPECT_EQ(answer, generation == Generation::V30   ? "OKW\r"
                          : generation == Generation::V40 ? "OKWRT\r"
                                                          : "#OKWRT\r");
    }
}

TEST(ServiceWrite, AnswersTheModuleNeverGives) {
    using kolvex::test::ScriptedLineDriver;
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::uint8_t code;
        bool frameSent;
        bool unconfirmed;
    };
    // Matches the V40 identity with the 2.5 firmware used elsewhere for that generation.
    const std::string hello = "HW4.0FW2.5\r";
    const Case cases[] = {
        {"no answer to WRITE", {hello, ""}, 22, false, false},
        {"ERVER instead of OK", {hello, "ERVER\r"}, 30, false, false},
        {"ERCRC instead of OK", {hello, "xERCRC"}, 21, false, false},
        {"garbage instead of OK", {hello, "\x13\x80"}, 23, false, false},
        {"OK then OKWRT", {hello, "OK\r", "OKWRT\r"}, 6, true, false},
        {"OK then nothing", {hello, "OK\r", ""}, 23, true, true},
        {"OK then garbage", {hello, "OK\r", "?!"}, 23, true, true},
    };
    for (const Case& c : cases) {
        ScriptedLineDriver driver;
        driver.script->replies.assign(c.replies.begin(), c.replies.end());
        VirtualClock clock;
        kolvex::test::RecordingPrompter prompter;
        OperationContext context{driver, clock, prompter, "KX_USBLNK v2.0", {}};
        const std::string frame = serviceWriteFrame(zeros(), Generation::V40).frame;
        const ModuleOperationOutcome outcome = runServiceWrite(context, Generation::V40, frame);
        EXPECT_EQ(outcome.resultCode, c.code) << c.name;
        // The last write equals the frame only if the frame was actually sent; otherwise it is an
        // earlier request.
        EXPECT_EQ(driver.script->writes.back() == frame, c.frameSent) << c.name;
        EXPECT_EQ(outcome.writeUnconfirmed, c.unconfirmed) << c.name;
        // The port is closed last, whatever the answer was.
        EXPECT_EQ(driver.script->calls.back(), "close") << c.name;
    }
}

TEST(ServiceWrite, NothingIsSentWithoutTheRightModule) {
    struct Case {
        const char* name;
        std::function<void(VirtualRig&)> setup;
        Generation generation;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"unplugged", [](VirtualRig& r) { r.converter->unplug(); }, Generation::V40, 24},
        {"silent", [](VirtualRig& r) { r.module->faults().silent = true; }, Generation::V40, 20},
        {"garbage", [](VirtualRig& r) { r.module->faults().garbage = true; }, Generation::V40, 20},
        {"other generation", [](VirtualRig&) {}, Generation::V30, 30},
    };
    for (const Case& c : cases) {
        VirtualRig rig;
        c.setup(rig);
        // Snapshot of the EEPROM, to show that no failed run changed a byte.
        const auto before = rig.module->eeprom();
        auto context = rig.context();
        const ModuleOperationOutcome outcome =
            runServiceWrite(context, c.generation, serviceWriteFrame(zeros(), c.generation).frame);
        EXPECT_EQ(outcome.resultCode, c.code) << c.name;
        const auto& frames = rig.module->receivedFrames();
        EXPECT_EQ(std::find(frames.begin(), frames.end(), "WRITE"), frames.end()) << c.name;
        EXPECT_EQ(rig.module->eeprom(), before) << c.name;
        EXPECT_FALSE(rig.converter->isOpen()) << c.name;
    }
}
