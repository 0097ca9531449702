// The kolvex commands through the Linux serial driver to kolvex-pty-module, against the faults of
// the virtual module, on the real clock: each run must end as the same command on the virtual
// converter does. Real time is costly, so the rows pick the faults that reach each operation's
// own exchanges; a silent or noisy module fails every operation in the same identification.

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "emulator/DemoWorld.h"
#include "emulator/FaultNames.h"
#include "emulator/VirtualClock.h"
#include "link/MessageText.h"
#include "link/ResultMessages.h"
#include "service/EepromDumpFile.h"
#include "service/EepromTable.h"
#include "support/FileBytes.h"
#include "support/PtyModuleProcess.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using namespace kolvex;
using test::slurp;

namespace {

enum class Op { Identify, ConfigRead, ConfigWrite, PresetWrite, ServiceWrite, Firmware };

const char* opName(Op op) {
    static const char* names[] = {"identify",      "config read",   "config write",
                                  "presets write", "service write", "firmware upload"};
    return names[static_cast<int>(op)];
}

// A completed upload leaves its image beside the state file.
bool changed(const std::string& state, const std::string& before) {
    return slurp(state) != before || QFileInfo::exists(QString::fromStdString(firmwareFileFor(state)));
}

DemoVersions versionsFor(const std::string& hw) {
    return {hw, hw == "3.0" ? "5.1" : hw == "5.0" ? "1.2" : "2.5"};
}

// The files the service write and the upload take: addresses 1..47 of a dump all zero, and a small
// v4.0 image of three blocks.
struct InputFiles {
    std::string presets;
    std::string dump;
    std::string firmware;
};

std::string zeroDump(const QTemporaryDir& dir, Generation generation) {
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a)
        table.setCell(a, "00");
    const std::string file = dir.path().toStdString() + "/zeros" + dumpExtension(generation);
    EXPECT_EQ(saveEepromDump(file, table), "");
    return file;
}

std::string firmwareFile(const QTemporaryDir& dir) {
    std::string bytes(300, '\x55');
    bytes.replace(10, 10, "HW4.0FW2.6");
    const std::string file = dir.path().toStdString() + "/small.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

struct Result {
    int code = -1;
    int status = -1;    // kolvex's exit status
    std::string errors; // what it wrote to standard error
    std::string message;
    bool unconfirmed = false;
    bool stateChanged = false;
    long long elapsedMs = 0;
};

// One side of the comparison: how kolvex reaches the module, and how the in-process operations do.
class Side {
public:
    virtual ~Side() = default;
    virtual std::vector<std::string> cliArguments() = 0;
    virtual Clock* cliClock() = 0; // nullptr: the real clock
    // Ends the module and tells whether it holds anything new: its EEPROM or a firmware image.
    virtual bool finish() = 0;
    virtual long long elapsedMs() = 0;
};

// The module's EEPROM in a state file that already holds a change, to see whether it is touched.
std::string makeState(const QTemporaryDir& dir, const DemoVersions& versions) {
    const std::string state = dir.path().toStdString() + "/module.eep";
    VirtualClock clock;
    DemoWorld world(clock, versions, state);
    world.module().eeprom()[200] = 0x11;
    EXPECT_TRUE(world.saveState());
    return state;
}

class VirtualSide final : public Side {
public:
    VirtualSide(const DemoVersions& versions, const std::string& fault, std::string state)
        : versions_(versions)
        , fault_(fault)
        , state_(std::move(state))
        , before_(slurp(state_)) {
        ModuleFaults faults;
        EXPECT_EQ(applyFaultName(faults, fault), "");
    }
    std::vector<std::string> cliArguments() override {
        return {"--demo=" + versions_.hw + "/" + versions_.fw, "--demo-fault", fault_, "--demo-state",
                state_};
    }
    Clock* cliClock() override { return &clock_; }
    bool finish() override { return changed(state_, before_); }
    long long elapsedMs() override { return clock_.nowMs(); }

private:
    DemoVersions versions_;
    std::string fault_;
    std::string state_;
    std::string before_;
    VirtualClock clock_;
};

class SerialSide final : public Side {
public:
    SerialSide(const DemoVersions& versions, const std::string& fault, std::string state)
        : state_(std::move(state))
        , before_(slurp(state_))
        , module_(
              {"--hw", versions.hw, "--fw", versions.fw, "--fault", fault, "--state", state_, "--unpaced"}) {
        EXPECT_FALSE(module_.slave().empty()) << "kolvex-pty-module did not start";
    }
    std::vector<std::string> cliArguments() override { return {"--port", module_.slave()}; }
    Clock* cliClock() override { return nullptr; }
    bool finish() override {
        module_.stop(); // it saves its EEPROM as it ends
        return changed(state_, before_);
    }
    long long elapsedMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start_)
            .count();
    }

private:
    std::string state_;
    std::string before_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    test::PtyModuleProcess module_;
};

// Files the commands read, made by a fault-free virtual module beforehand.
std::string presetFile(const QTemporaryDir& dir, const DemoVersions& versions) {
    const std::string file = dir.path().toStdString() + "/program.r" + versions.hw.substr(0, 1) + "0";
    VirtualClock clock;
    std::ostringstream out, err;
    EXPECT_EQ(runKolvex({"presets", "read", "--demo=" + versions.hw + "/" + versions.fw, "--out", file}, out,
                        err, &clock),
              0)
        << err.str();
    return file;
}

Result run(Side& side, Op op, const InputFiles& inputs) {
    Result result;
    std::vector<std::string> args{"--json", "--yes"};
    const std::vector<std::vector<std::string>> commands{{"identify"},
                                                         {"config", "read"},
                                                         {"config", "write", "--set", "Initialization=0"},
                                                         {"presets", "write", inputs.presets},
                                                         {"eeprom", "write", inputs.dump},
                                                         {"firmware", "upload", inputs.firmware}};
    const auto& command = commands[static_cast<std::size_t>(op)];
    args.insert(args.end(), command.begin(), command.end());
    const auto where = side.cliArguments();
    args.insert(args.end(), where.begin(), where.end());
    std::ostringstream text, err;
    const int status = runKolvex(args, text, err, side.cliClock());
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
    result.code = json["resultCode"].toInt(-1);
    // Checked on the run that counts: a first run may have met the pty still held by the case before.
    result.status = status;
    result.errors = err.str();
    // --json gives the message with plain line breaks; compared as such.
    result.message = json["message"].toString().toStdString();
    result.unconfirmed = result.message.find(withPlainLineBreaks(unconfirmedWriteNote)) != std::string::npos;
    result.elapsedMs = side.elapsedMs();
    result.stateChanged = side.finish();
    return result;
}

struct Column {
    std::string fault;
    int code;
    bool mayHaveLanded = false;
};

struct Row {
    Op op;
    std::vector<Column> columns;
};

struct Outcome {
    Op op;
    std::string where;
    Column column;
    Result virtualRun;
    Result serialRun;
};

Outcome runCase(Op op, const DemoVersions& versions, const Column& column, const InputFiles& inputs) {
    Outcome outcome{
        op, std::string(opName(op)) + " on v" + versions.hw + " with " + column.fault, column, {}, {}};
    QTemporaryDir virtualDir, serialDir;
    VirtualSide virtualSide(versions, column.fault, makeState(virtualDir, versions));
    outcome.virtualRun = run(virtualSide, op, inputs);
    SerialSide serialSide(versions, column.fault, makeState(serialDir, versions));
    outcome.serialRun = run(serialSide, op, inputs);
    return outcome;
}

std::string expectedMessage(const Column& column, std::optional<Generation> generation) {
    std::string message = resultMessage(static_cast<std::uint8_t>(column.code), generation).text;
    if (column.mayHaveLanded) message += unconfirmedWriteNote;
    return withPlainLineBreaks(message);
}

// The serial run ended as the row says, as checked below.
bool agrees(const Outcome& o, std::optional<Generation> generation) {
    const Result& seen = o.serialRun;
    return seen.code == o.column.code && seen.unconfirmed == o.column.mayHaveLanded &&
           seen.message == expectedMessage(o.column, generation) &&
           (o.column.mayHaveLanded || seen.stateChanged == reachedModule(o.column.code));
}

// The runs wait on the real clock most of the time, so a few go at once.
constexpr int parallelRuns = 3;

// A loaded machine can hold the module's process up beyond a protocol window, which a second run
// alone, with nothing beside it, does not repeat; a fault of ours does, or shows in more cases.
constexpr std::size_t secondRunsAllowed = 1;

// A run's outcome on one line.
std::string described(const Result& r) {
    std::string message;
    for (const char c : r.message)
        message += c == '\n' ? std::string("\\n") : std::string(1, c);
    return "code " + std::to_string(r.code) + (r.unconfirmed ? ", may have landed" : "") +
           (r.stateChanged ? ", module changed" : ", module unchanged") + ", " + std::to_string(r.elapsedMs) +
           " ms, \"" + message + "\"";
}

void runRows(const std::string& hw, const std::vector<Row>& rows) {
    const DemoVersions versions = versionsFor(hw);
    const auto generation = generationFromHardware(hw);
    QTemporaryDir folder;
    const InputFiles inputs{presetFile(folder, versions), zeroDump(folder, *generation),
                            firmwareFile(folder)};

    std::vector<std::pair<Op, Column>> cases;
    for (const Row& row : rows)
        for (const Column& column : row.columns)
            cases.emplace_back(row.op, column);
    std::vector<Outcome> outcomes(cases.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < parallelRuns; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < cases.size();)
                outcomes[i] = runCase(cases[i].first, versions, cases[i].second, inputs);
        });
    for (std::thread& worker : workers)
        worker.join();

    std::vector<std::string> secondRuns;
    for (Outcome& o : outcomes) {
        if (!agrees(o, generation)) {
            secondRuns.push_back(o.where + " (first run: " + described(o.serialRun) + ")");
            std::printf("run again: %s\n", secondRuns.back().c_str());
            o = runCase(o.op, versions, o.column, inputs);
        }
        const Column& column = o.column;
        const Result& expected = o.virtualRun;
        const Result& seen = o.serialRun;
        const std::string& where = o.where;
        // The row states what the virtual converter gives, and the serial path must give the same.
        EXPECT_EQ(expected.code, column.code) << where << " (virtual)";
        EXPECT_EQ(expected.unconfirmed, column.mayHaveLanded) << where << " (virtual)";
        EXPECT_EQ(seen.code, column.code) << where;
        EXPECT_EQ(expected.status, cliExitStatus(static_cast<std::uint8_t>(expected.code)))
            << where << " (virtual): " << expected.errors;
        EXPECT_EQ(seen.status, cliExitStatus(static_cast<std::uint8_t>(seen.code)))
            << where << ": " << seen.errors;
        EXPECT_EQ(seen.unconfirmed, column.mayHaveLanded) << where;
        EXPECT_EQ(seen.message, expected.message) << where;
        EXPECT_EQ(seen.message, expectedMessage(column, generation)) << where;
        // The module holds something new only after it confirmed a write. When the message says it
        // may, the frame may also have been lost with the line, before the module took it.
        if (!column.mayHaveLanded) {
            EXPECT_EQ(seen.stateChanged, reachedModule(column.code)) << where;
            EXPECT_EQ(expected.stateChanged, seen.stateChanged) << where;
        }
        // No wait beyond the protocol's own: the real run takes what the virtual one takes, plus the
        // start of the module and the load of the machine.
        EXPECT_LT(seen.elapsedMs, expected.elapsedMs + 4000) << where;
        std::printf("%-40s code %d%s (virtual %d), %lld ms (virtual %lld ms)\n", where.c_str(), seen.code,
                    seen.unconfirmed ? " landed" : "", expected.code, seen.elapsedMs, expected.elapsedMs);
    }
    // Every case run again is named in the results, also when its second run agreed.
    std::string named;
    for (const std::string& again : secondRuns)
        named += (named.empty() ? "" : "; ") + again;
    if (!secondRuns.empty()) ::testing::Test::RecordProperty("runAgain", named);
    EXPECT_LE(secondRuns.size(), secondRunsAllowed) << "cases that needed a second run: " << named;
}

// Every fault for an operation. The real run lags the virtual one by the load of the machine, or
// leads it by the module's late start, so each unplug moment lies well inside an exchange:
// unplug@300 in the identification's read and the second moment in the operation's last read
// (for a write, after the frame went out and before its answer was taken).
std::vector<Column> allFaults(Column late, Column badsum, Column unplugged) {
    return {{"silent", 20}, {"garbage", 20}, late, badsum, {"unplug@300", 20}, unplugged};
}

Column landed(std::string fault) {
    return {std::move(fault), 23, true};
}

} // namespace

TEST(SerialFaultMatrix, V30) {
    runRows("3.0", {
                       {Op::Identify, allFaults({"late", 10}, {"badsum", 10}, {"unplug@700", 10})},
                       {Op::ConfigRead, allFaults({"late", 22}, {"badsum", 21}, {"unplug@820", 22})},
                       {Op::ConfigWrite, allFaults({"late", 22}, {"badsum", 21}, landed("unplug@1480"))},
                       {Op::PresetWrite, allFaults(landed("late"), {"badsum", 4}, landed("unplug@1020"))},
                       {Op::ServiceWrite, allFaults({"late", 23}, {"badsum", 6}, landed("unplug@1280"))},
                   });
}

TEST(SerialFaultMatrix, V40) {
    runRows("4.0", {
                       {Op::Identify, allFaults({"late", 10}, {"badsum", 10}, {"unplug@700", 10})},
                       {Op::ConfigRead, allFaults({"late", 22}, {"badsum", 21}, {"unplug@820", 22})},
                       {Op::ConfigWrite, allFaults({"late", 22}, {"badsum", 21}, landed("unplug@1740"))},
                       {Op::PresetWrite, allFaults({"late", 22}, {"badsum", 21}, landed("unplug@1740"))},
                       {Op::ServiceWrite, allFaults({"late", 23}, {"badsum", 6}, landed("unplug@1280"))},
                       // The upload's own time-outs are shorter: its identification ends at 236 ms.
                       {Op::Firmware,
                        {{"silent", 20},
                         {"garbage", 20},
                         {"late", 22},
                         {"badsum", 7},
                         {"unplug@150", 20},
                         {"unplug@1000", 23}}},
                   });
}

TEST(SerialFaultMatrix, V50) {
    runRows("5.0", {
                       {Op::Identify, allFaults({"late", 10}, {"badsum", 10}, {"unplug@700", 10})},
                       {Op::ConfigRead, allFaults({"late", 22}, {"badsum", 21}, {"unplug@820", 22})},
                       {Op::ConfigWrite, allFaults({"late", 22}, {"badsum", 21}, landed("unplug@1480"))},
                       {Op::PresetWrite, allFaults(landed("late"), {"badsum", 4}, landed("unplug@1020"))},
                       {Op::ServiceWrite, allFaults({"late", 23}, {"badsum", 6}, landed("unplug@1280"))},
                   });
}
