// Every module operation against every fault switch of the virtual module, on the virtual clock.

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "emulator/DemoWorld.h"
#include "emulator/FaultNames.h"
#include "emulator/VirtualClock.h"
#include "image/ConfigurationLayout.h"
#include "image/ConfigurationOperations.h"
#include "link/ConverterSearch.h"
#include "link/MessageText.h"
#include "link/ResultMessages.h"
#include "presets/PresetOperations.h"
#include "service/EepromTable.h"
#include "service/FirmwareUpload.h"
#include "service/ServiceOperations.h"
#include "support/FileBytes.h"
#include "support/RecordingPrompter.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

using namespace kolvex;
using test::slurp;

namespace {

// The operations as the pages run them, and the commands of kolvex that run them.
enum class Op {
    Autodetect,
    ConfigRead,
    ConfigWrite,
    PresetRead,
    PresetWrite,
    ServiceRead,
    ServiceWrite,
    Firmware,
    End,
    CliIdentify,
    CliConfigRead,
    CliConfigWrite,
    CliPresetRead,
    CliPresetWrite,
};

const char* opName(Op op) {
    static const char* names[] = {"Autodetekce",         "config read",         "config write",
                                  "presets read",        "presets write",       "service read",
                                  "service write",       "firmware upload",     "END",
                                  "kolvex identify",     "kolvex config read",  "kolvex config write",
                                  "kolvex presets read", "kolvex presets write"};
    return names[static_cast<int>(op)];
}

bool viaCli(Op op) {
    return op >= Op::CliIdentify;
}

const std::vector<std::string> faultColumns{"silent",     "late",        "garbage",  "badsum", "unplug@300",
                                            "unplug@700", "unplug@1000", "nakstorm", "noeot"};

// A result code, and whether the module may hold what was written although the answer was lost:
// then the message must say so and the module's state may have changed.
struct Expected {
    Expected(int c)
        : code(c) {}
    int code;
    bool mayHaveLanded = false;
};
Expected landed(int code) {
    Expected e(code);
    e.mayHaveLanded = true;
    return e;
}

struct Row {
    Op op;
    std::string hw;
    std::vector<Expected> codes; // one per fault column
};

void spit(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

DemoVersions versionsFor(const std::string& hw) {
    return {hw, hw == "3.0" ? "5.1" : hw == "5.0" ? "1.2" : "2.5"};
}

// Values that differ from the factory state in every list, so that a write shows in the EEPROM.
ConfigValues changedConfiguration(Generation g) {
    ConfigValues values = initialConfiguration(g);
    for (const ConfigField& field : configLayout(g).fields)
        if (field.kind == ControlKind::List) values.set(field.key, field.maximum);
    return values;
}

PresetGrid changedPresets(Generation g) {
    PresetGrid grid(g);
    std::mt19937 rng(7);
    grid.applyEffect(4, rng);
    return grid;
}

EepromTable zeros() {
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a)
        table.setCell(a, "00");
    return table;
}

FirmwareImage firmware() {
    std::vector<std::uint8_t> bytes(300, 0x55);
    const std::string signature = "HW4.0FW2.6";
    std::copy(signature.begin(), signature.end(), bytes.begin() + 10);
    return FirmwareImage(bytes);
}

struct Result {
    int code = -1;
    std::string message;
    bool unconfirmed = false;
    bool converterOpen = false;
    bool stateChanged = false;
    bool outputWritten = false; // kolvex presets read --out
    long long elapsedMs = 0;
};

// Files a command of kolvex reads, made by the fault-free module beforehand.
struct Inputs {
    std::string settings; // config read output with one value changed
    std::string presets;  // a preset file of the module's program 0
};

Inputs makeInputs(const QTemporaryDir& dir, const DemoVersions& versions) {
    Inputs inputs;
    const std::string demo = "--demo=" + versions.hw + "/" + versions.fw;
    VirtualClock clock;
    std::ostringstream out, err;
    EXPECT_EQ(runKolvex({"config", "read", demo}, out, err, &clock), 0) << err.str();
    std::string section = out.str();
    const auto at = section.find("Initialization=1");
    EXPECT_NE(at, std::string::npos);
    section.replace(at, 16, "Initialization=0");
    inputs.settings = dir.path().toStdString() + "/module.ini";
    spit(inputs.settings, section);
    inputs.presets = dir.path().toStdString() + "/program.r" + versions.hw.substr(0, 1) + "0";
    std::ostringstream out2, err2;
    EXPECT_EQ(runKolvex({"presets", "read", demo, "--out", inputs.presets}, out2, err2, &clock), 0)
        << err2.str();
    return inputs;
}

// One of the window's operations, as its page runs it; END gives an empty outcome.
ModuleOperationOutcome runWindowOperation(Op op, Generation g, OperationContext& context) {
    switch (op) {
    case Op::Autodetect:
        return autodetect(context);
    case Op::ConfigRead:
        return runConfigurationRead(context, g).operation;
    case Op::ConfigWrite:
        return runConfigurationWrite(context, changedConfiguration(g));
    case Op::PresetRead:
        return runPresetRead(context, g).operation;
    case Op::PresetWrite:
        return runPresetWrite(context, changedPresets(g));
    case Op::ServiceRead:
        return runServiceRead(context, g, EepromTable()).operation;
    case Op::ServiceWrite:
        return runServiceWrite(context, g, serviceWriteFrame(zeros(), g).frame);
    case Op::Firmware: {
        UploadControl control;
        return runFirmwareUpload(context, firmware(), control).operation;
    }
    default:
        sendEnd(context);
        return {};
    }
}

// One operation on a fresh virtual module with the fault, keeping its EEPROM in a state file as the
// demo modes do. Through kolvex when the row says so; otherwise as the window runs it: the search
// first, END when a module was identified, the state saved afterwards.
Result run(Op op, const std::string& hw, const std::string& fault) {
    const Generation g = *generationFromHardware(hw);
    const DemoVersions versions = versionsFor(hw);
    QTemporaryDir dir;
    const std::string state = dir.path().toStdString() + "/module.eep";
    {
        // A state file that already holds an EEPROM, to see whether it is touched.
        VirtualClock clock;
        DemoWorld world(clock, versions, state);
        world.module().eeprom()[200] = 0x11;
        EXPECT_TRUE(world.saveState());
    }
    const std::string before = slurp(state);
    Result result;
    VirtualClock clock;
    if (viaCli(op)) {
        const Inputs inputs = makeInputs(dir, versions);
        const std::string out = dir.path().toStdString() + "/read.r" + hw.substr(0, 1) + "0";
        std::vector<std::string> args{"--json",       "--yes", "--demo=" + versions.hw + "/" + versions.fw,
                                      "--demo-fault", fault,   "--demo-state",
                                      state};
        const std::vector<std::vector<std::string>> commands{
            {"identify"},
            {"config", "read"},
            {"config", "write", inputs.settings},
            {"presets", "read", "--out", out},
            {"presets", "write", inputs.presets, "--set", "TimeAxe=200"}};
        const auto& command =
            commands[static_cast<std::size_t>(op) - static_cast<std::size_t>(Op::CliIdentify)];
        args.insert(args.end(), command.begin(), command.end());
        std::ostringstream text, err;
        const int status = runKolvex(args, text, err, &clock);
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
        result.code = json["resultCode"].toInt(-1);
        EXPECT_EQ(status, cliExitStatus(static_cast<std::uint8_t>(result.code))) << err.str();
        result.message = json["message"].toString().toStdString();
        // --json gives the message with plain line breaks.
        result.unconfirmed =
            result.message.find(withPlainLineBreaks(unconfirmedWriteNote)) != std::string::npos;
        result.outputWritten = QFileInfo::exists(QString::fromStdString(out));
    } else {
        ModuleFaults faults;
        EXPECT_EQ(applyFaultName(faults, fault), "") << fault;
        DemoWorld world(clock, versions, state, faults);
        test::RecordingPrompter prompter;
        // The search sets the converter's line up, as both programs do before an operation.
        const ConverterSearchOutcome search = FindConverter(world.driver(), clock, prompter, true);
        EXPECT_EQ(search.state, ConverterState::Ready) << fault;
        OperationContext context{world.driver(), clock, prompter, search.description, {}};
        const ModuleOperationOutcome outcome = runWindowOperation(op, g, context);
        result.code = outcome.resultCode;
        result.unconfirmed = outcome.writeUnconfirmed;
        result.message = op == Op::End ? std::string() : cliResultMessage(outcome);
        if (op != Op::End && outcome.identity && outcome.identity->inCommMode) sendEnd(context);
        result.converterOpen = world.converter().isOpen();
        EXPECT_TRUE(world.saveState());
    }
    result.stateChanged = slurp(state) != before;
    result.elapsedMs = clock.nowMs();
    return result;
}

// Whether the code says the module confirmed a write to its EEPROM (the upload leaves it alone).
bool confirmedWrite(Op op, int code) {
    return op != Op::Firmware && reachedModule(code);
}

} // namespace

TEST(FaultMatrix, EveryOperationAgainstEveryFault) {
    // Columns: silent, late, garbage, badsum, unplug@300 (during the identification), unplug@700
    // (after it), unplug@1000 (while the answer to a write frame is on its way), nakstorm, noeot.
    // A silent or noisy module fails the identification (20) whatever the operation; a late one
    // answers each request with the previous answer, which no reply takes for its own.
    const Expected l23 = landed(23);
    const std::vector<Row> rows{
        {Op::Autodetect, "3.0", {20, 10, 20, 10, 20, 10, 10, 10, 10}},
        {Op::ConfigRead, "3.0", {20, 22, 20, 21, 20, 22, 1, 1, 1}},
        {Op::ConfigWrite, "3.0", {20, l23, 20, 2, 20, 23, l23, 2, 2}},
        {Op::PresetRead, "3.0", {20, 22, 20, 21, 20, 22, 3, 3, 3}},
        {Op::PresetWrite, "3.0", {20, l23, 20, 4, 20, 23, l23, 4, 4}},
        {Op::ServiceRead, "3.0", {20, 22, 20, 21, 20, 22, 5, 5, 5}},
        {Op::ServiceWrite, "3.0", {20, 23, 20, 6, 20, 22, 23, 6, 6}},
        {Op::End, "3.0", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Op::Autodetect, "4.0", {20, 10, 20, 10, 20, 10, 10, 10, 10}},
        {Op::ConfigRead, "4.0", {20, 22, 20, 21, 20, 22, 1, 1, 1}},
        {Op::ConfigWrite, "4.0", {20, 23, 20, 2, 20, 23, 23, 2, 2}},
        {Op::PresetRead, "4.0", {20, 22, 20, 21, 20, 22, 3, 3, 3}},
        {Op::PresetWrite, "4.0", {20, 23, 20, 4, 20, 22, 23, 4, 4}},
        {Op::ServiceRead, "4.0", {20, 22, 20, 21, 20, 22, 5, 5, 5}},
        {Op::ServiceWrite, "4.0", {20, 23, 20, 6, 20, 22, 23, 6, 6}},
        {Op::Firmware, "4.0", {20, 22, 20, 7, 23, 23, 23, 25, 22}},
        {Op::End, "4.0", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Op::Autodetect, "5.0", {20, 10, 20, 10, 20, 10, 10, 10, 10}},
        {Op::ConfigRead, "5.0", {20, 22, 20, 21, 20, 22, 1, 1, 1}},
        {Op::ConfigWrite, "5.0", {20, l23, 20, 2, 20, 23, l23, 2, 2}},
        {Op::PresetRead, "5.0", {20, 22, 20, 21, 20, 22, 3, 3, 3}},
        {Op::PresetWrite, "5.0", {20, l23, 20, 4, 20, 23, l23, 4, 4}},
        {Op::ServiceRead, "5.0", {20, 22, 20, 21, 20, 22, 5, 5, 5}},
        {Op::ServiceWrite, "5.0", {20, 23, 20, 6, 20, 22, 23, 6, 6}},
        {Op::End, "5.0", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Op::CliIdentify, "3.0", {20, 10, 20, 10, 20, 10, 10, 10, 10}},
        {Op::CliConfigRead, "3.0", {20, 22, 20, 21, 20, 22, 1, 1, 1}},
        {Op::CliConfigWrite, "3.0", {20, 22, 20, 21, 20, 22, 23, 2, 2}},
        {Op::CliPresetRead, "3.0", {20, 22, 20, 21, 20, 22, 3, 3, 3}},
        {Op::CliPresetWrite, "3.0", {20, l23, 20, 4, 20, 23, l23, 4, 4}},
        {Op::CliIdentify, "4.0", {20, 10, 20, 10, 20, 10, 10, 10, 10}},
        {Op::CliConfigRead, "4.0", {20, 22, 20, 21, 20, 22, 1, 1, 1}},
        {Op::CliConfigWrite, "4.0", {20, 22, 20, 21, 20, 22, 23, 2, 2}},
        {Op::CliPresetRead, "4.0", {20, 22, 20, 21, 20, 22, 3, 3, 3}},
        {Op::CliPresetWrite, "4.0", {20, 22, 20, 21, 20, 22, 23, 4, 4}},
        {Op::CliIdentify, "5.0", {20, 10, 20, 10, 20, 10, 10, 10, 10}},
        {Op::CliConfigRead, "5.0", {20, 22, 20, 21, 20, 22, 1, 1, 1}},
        {Op::CliConfigWrite, "5.0", {20, 22, 20, 21, 20, 22, 23, 2, 2}},
        {Op::CliPresetRead, "5.0", {20, 22, 20, 21, 20, 22, 3, 3, 3}},
        {Op::CliPresetWrite, "5.0", {20, l23, 20, 4, 20, 23, l23, 4, 4}},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(row.codes.size(), faultColumns.size()) << opName(row.op);
        std::string seen; // the row as observed, for a failure
        bool rowFailed = false;
        for (std::size_t k = 0; k < faultColumns.size(); ++k) {
            const std::string& fault = faultColumns[k];
            const Expected& expected = row.codes[k];
            const Result r = run(row.op, row.hw, fault);
            seen += (k ? ", " : "") +
                    (r.unconfirmed ? "landed(" + std::to_string(r.code) + ")" : std::to_string(r.code));
            rowFailed |= r.code != expected.code || r.unconfirmed != expected.mayHaveLanded;
            const std::string where = std::string(opName(row.op)) + " on v" + row.hw + " with " + fault;
            EXPECT_EQ(r.code, expected.code) << where;
            EXPECT_EQ(r.unconfirmed, expected.mayHaveLanded) << where;
            if (row.op != Op::End) {
                const auto generation = generationFromHardware(row.hw);
                std::string message =
                    resultMessage(static_cast<std::uint8_t>(expected.code), generation).text;
                if (expected.mayHaveLanded) message += unconfirmedWriteNote;
                EXPECT_EQ(withPlainLineBreaks(r.message), withPlainLineBreaks(message)) << where;
            }
            EXPECT_FALSE(r.converterOpen) << where;
            // The module's state changes only by a confirmed write, or by one the message says may
            // have landed; a file is saved only from a read that succeeded.
            EXPECT_EQ(r.stateChanged, confirmedWrite(row.op, expected.code) || expected.mayHaveLanded)
                << where;
            EXPECT_EQ(r.outputWritten, row.op == Op::CliPresetRead && expected.code == 3) << where;
            // No fault makes an operation hang: the longest waits of the protocol add up to seconds.
            EXPECT_LT(r.elapsedMs, 10000) << where;
        }
        if (rowFailed) ADD_FAILURE() << opName(row.op) << " on v" << row.hw << " gave {" << seen << "}";
    }
}

TEST(FaultMatrix, UnpluggedAtEveryMomentOfEveryOperation) {
    // The converter pulled out at every moment of each of the window's operations, 10 ms apart: the
    // call that finds it gone is the last one made, its boxes are the only ones before the result,
    // and the operation ends with its own code or an error code of the link.
    struct Row {
        Op op;
        std::string hw;
        int success; // the code without a fault
    };
    std::vector<Row> rows;
    for (const std::string hw : {"3.0", "4.0", "5.0"}) {
        for (const auto& [op, code] : std::vector<std::pair<Op, int>>{{Op::Autodetect, 10},
                                                                      {Op::ConfigRead, 1},
                                                                      {Op::ConfigWrite, 2},
                                                                      {Op::PresetRead, 3},
                                                                      {Op::PresetWrite, 4},
                                                                      {Op::ServiceRead, 5},
                                                                      {Op::ServiceWrite, 6},
                                                                      {Op::End, 0}})
            rows.push_back({op, hw, code});
    }
    rows.push_back({Op::Firmware, "4.0", 7});
    constexpr int stepMs = 10;

    for (const Row& row : rows) {
        const Generation g = *generationFromHardware(row.hw);
        long long lengthMs = -1; // of the fault-free run, found by the first pass
        for (int unplugMs = 0; lengthMs < 0 || unplugMs <= lengthMs + stepMs; unplugMs += stepMs) {
            const bool faultFree = lengthMs < 0;
            VirtualClock clock;
            DemoWorld world(clock, versionsFor(row.hw));
            test::RecordingPrompter prompter;
            ASSERT_EQ(FindConverter(world.driver(), clock, prompter, true).state, ConverterState::Ready);
            const auto eepromBefore = world.module().eeprom();
            const auto started = clock.now();
            if (!faultFree) world.converter().unplugAt(started + std::chrono::milliseconds(unplugMs));
            OperationContext context{
                world.driver(), clock, prompter, world.converter().identity().description, {}};
            const ModuleOperationOutcome outcome = runWindowOperation(row.op, g, context);
            const std::string where = std::string(opName(row.op)) + " on v" + row.hw + ", unplugged at " +
                                      (faultFree ? std::string("no time") : std::to_string(unplugMs) + " ms");
            if (faultFree) {
                lengthMs =
                    std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - started).count();
                ASSERT_EQ(outcome.resultCode, row.success) << where;
                ASSERT_TRUE(prompter.boxes.empty()) << where;
                unplugMs = -stepMs;
                continue;
            }

            EXPECT_LE(world.converter().callsWhileUnplugged(), 1) << where;
            std::vector<std::string> texts = prompter.texts();
            const auto callBoxes = std::count_if(texts.begin(), texts.end(),
                                                 [](const std::string& t) { return t.starts_with("FT_"); });
            EXPECT_LE(callBoxes, 1) << where;
            EXPECT_LE(texts.size(), 3u) << where; // a short write: the call's box, the count, the piece
            std::sort(texts.begin(), texts.end());
            EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << where;

            const int code = outcome.resultCode;
            EXPECT_TRUE(code == row.success || code == 20 || code == 22 || code == 23 || code == 24)
                << where << ": " << code;
            EXPECT_FALSE(world.converter().isOpen()) << where;
            // The module's memory changes only by a write it confirmed or one the message says may
            // have landed.
            if (world.module().eeprom() != eepromBefore) {
                EXPECT_TRUE(confirmedWrite(row.op, code) || outcome.writeUnconfirmed) << where;
            }
        }
    }
}
