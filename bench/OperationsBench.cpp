// Every module operation against the virtual module at 9600 Bd on the real clock, next to the
// protocol's own time: the same operation on a virtual clock, where only the pauses, polls, read
// time-outs and wire time the protocol fixes take time. Prints one markdown table row per operation
// (v4.0, and v3.0 and v5.0 where their timeline differs); CPU is process CPU time over wall time.
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "image/ConfigurationOperations.h"
#include "link/Clock.h"
#include "presets/PresetOperations.h"
#include "probes/SampleFirmware.h"
#include "service/FirmwareUpload.h"
#include "service/ServiceOperations.h"

#include "BenchArguments.h"
#include "BenchSupport.h"
#include "cli/Cli.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kolvex;

namespace {

std::string firmwareFor(Generation generation) {
    return generation == Generation::V30 ? "5.1" : generation == Generation::V40 ? "2.5" : "1.2";
}

// What the writes send: what the module's reads give back, so that a write changes nothing.
struct Inputs {
    explicit Inputs(Generation generation)
        : grid(generation) {}
    ConfigValues values;
    PresetGrid grid;
    std::string serviceFrame;
};

Inputs inputsFor(Generation generation) {
    VirtualClock clock;
    bench::Rig rig(clock, std::string(hardwareVersion(generation)), firmwareFor(generation));
    auto context = rig.context();
    Inputs inputs(generation);
    if (auto read = runConfigurationRead(context, generation); read.values) inputs.values = *read.values;
    if (auto read = runPresetRead(context, generation); read.grid) inputs.grid = *read.grid;
    if (auto read = runServiceRead(context, generation, EepromTable{}); read.table)
        inputs.serviceFrame = serviceWriteFrame(*read.table, generation).frame;
    return inputs;
}

FirmwareImage firmware32k() {
    return FirmwareImage(sampleFirmware(32 * 1024, "2.6"));
}

struct Operation {
    const char* name;
    std::uint8_t expected; // the result code of success
    bool v40only;
    std::function<std::uint8_t(OperationContext&, Generation, const Inputs&)> run;
};

const std::vector<Operation>& operations() {
    static const FirmwareImage image = firmware32k();
    static const std::vector<Operation> table{
        {"identify", 10, false,
         [](OperationContext& c, Generation, const Inputs&) { return autodetect(c).resultCode; }},
        {"config read", 1, false,
         [](OperationContext& c, Generation g, const Inputs&) {
             return runConfigurationRead(c, g).operation.resultCode;
         }},
        {"config write", 2, false,
         [](OperationContext& c, Generation, const Inputs& in) {
             return runConfigurationWrite(c, in.values).resultCode;
         }},
        {"presets read", 3, false,
         [](OperationContext& c, Generation g, const Inputs&) {
             return runPresetRead(c, g).operation.resultCode;
         }},
        {"presets write", 4, false,
         [](OperationContext& c, Generation, const Inputs& in) {
             return runPresetWrite(c, in.grid).resultCode;
         }},
        {"eeprom read (service read)", 5, false,
         [](OperationContext& c, Generation g, const Inputs&) {
             return runServiceRead(c, g, EepromTable{}).operation.resultCode;
         }},
        {"eeprom write (service write)", 6, false,
         [](OperationContext& c, Generation g, const Inputs& in) {
             return runServiceWrite(c, g, in.serviceFrame).resultCode;
         }},
        {"firmware upload 32 KiB", 7, true,
         [](OperationContext& c, Generation, const Inputs&) {
             UploadControl control;
             return runFirmwareUpload(c, image, control).operation.resultCode;
         }},
    };
    return table;
}

struct Run {
    std::uint8_t code = 0;
    double ms = 0; // on the run's own clock
    double cpuMs = 0;
};

Run runOnce(Clock& clock, const Operation& operation, Generation generation, const Inputs& inputs) {
    bench::Rig rig(clock, std::string(hardwareVersion(generation)), firmwareFor(generation));
    auto context = rig.context();
    Run run;
    const double cpuBefore = bench::cpuMs();
    const auto start = clock.now();
    run.code = operation.run(context, generation, inputs);
    run.ms = std::chrono::duration<double, std::milli>(clock.now() - start).count();
    run.cpuMs = bench::cpuMs() - cpuBefore;
    return run;
}

// `kolvex firmware upload` of the 32 KiB image, as a user runs it: converter search, the warning
// answered by --yes, the upload and its progress bar (drawn as on a terminal).
Run runCliUpload(Clock& clock, const std::string& file) {
    std::ostringstream out, err;
    Run run;
    const double cpuBefore = bench::cpuMs();
    const auto start = clock.now();
    const int status =
        runKolvex({"firmware", "upload", file, "--yes", "--demo"}, out, err, &clock, nullptr, true);
    run.ms = std::chrono::duration<double, std::milli>(clock.now() - start).count();
    run.cpuMs = bench::cpuMs() - cpuBefore;
    run.code = status == 0 ? 7 : 0;
    if (status != 0) std::fprintf(stderr, "kolvex firmware upload: %s\n", err.str().c_str());
    return run;
}

const char* label(Generation generation) {
    return generation == Generation::V30 ? "v3.0" : generation == Generation::V40 ? "v4.0" : "v5.0";
}

} // namespace

int main(int argc, char** argv) {
    // Short operations run several times on the real clock; the table shows the median.
    const auto repeats = static_cast<int>(bench::countArgument(argc, argv, 1, "REPEATS", 3, 1000));
    // Only the rows whose name holds this text ("kolvex", "presets write").
    const std::string only = argc > 2 ? argv[2] : "";
    const auto chosen = [&only](const std::string& name) { return name.find(only) != std::string::npos; };
    const Inputs inputs[3] = {inputsFor(Generation::V30), inputsFor(Generation::V40),
                              inputsFor(Generation::V50)};

    std::printf("| operation | wall ms | protocol ms | ratio | CPU %% |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    int failures = 0;
    int missed = 0; // rows beyond the targets: within 2 % of the protocol's time, below 2 % CPU
    for (const Operation& operation : operations()) {
        if (!chosen(operation.name)) continue;
        VirtualClock v40Clock;
        const Run v40 = runOnce(v40Clock, operation, Generation::V40, inputs[1]);
        for (const Generation g : {Generation::V40, Generation::V30, Generation::V50}) {
            if (operation.v40only && g != Generation::V40) continue;
            const Inputs& in = inputs[static_cast<int>(g)];
            VirtualClock virtualClock;
            const Run timeline = g == Generation::V40 ? v40 : runOnce(virtualClock, operation, g, in);
            if (g != Generation::V40 && timeline.code == v40.code && std::fabs(timeline.ms - v40.ms) < 0.5)
                continue; // the same timeline as v4.0's
            std::vector<Run> runs;
            SystemClock systemClock;
            const int n = operation.v40only ? 1 : repeats;
            for (int i = 0; i < n; ++i)
                runs.push_back(runOnce(systemClock, operation, g, in));
            double wallSum = 0, cpuSum = 0;
            bool ok = timeline.code == operation.expected;
            for (const Run& r : runs) {
                wallSum += r.ms;
                cpuSum += r.cpuMs;
                ok = ok && r.code == operation.expected;
            }
            std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
            const double wall = runs[runs.size() / 2].ms;
            const double cpu = 100.0 * cpuSum / wallSum;
            if (wall / timeline.ms > 1.02 || cpu >= 2.0) ++missed;
            std::printf("| %s %s | %.1f | %.1f | %.4f | %.2f |\n", operation.name, label(g), wall,
                        timeline.ms, wall / timeline.ms, cpu);
            std::fflush(stdout);
            if (!ok) {
                std::fprintf(stderr,
                             "%s %s: result code %d on the virtual clock, %d on the real one (want %d)\n",
                             operation.name, label(g), timeline.code, runs.front().code, operation.expected);
                ++failures;
            }
        }
    }
    if (chosen("kolvex firmware upload 32 KiB")) {
        const FirmwareImage image = firmware32k();
        const std::string file =
            (std::filesystem::temp_directory_path() / ("kolvex-bench-" + std::to_string(::getpid()) + ".bin"))
                .string();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes().data()),
                   static_cast<std::streamsize>(image.size()));
        VirtualClock virtualClock;
        const Run timeline = runCliUpload(virtualClock, file);
        SystemClock systemClock;
        const Run wall = runCliUpload(systemClock, file);
        std::filesystem::remove(file);
        const double cpu = 100.0 * wall.cpuMs / wall.ms;
        // The command line's own target: within 1 % of the protocol's time at under 1 % CPU.
        if (wall.ms / timeline.ms > 1.01 || cpu >= 1.0) ++missed;
        std::printf("| kolvex firmware upload 32 KiB (progress bar) | %.1f | %.1f | %.4f | %.2f |\n", wall.ms,
                    timeline.ms, wall.ms / timeline.ms, cpu);
        if (timeline.code != 7 || wall.code != 7) ++failures;
    }
    std::printf(
        "\nTargets (ratio at most 1.02, CPU below 2 %%; the command line's upload 1.01 and 1 %%): %s\n",
        missed == 0 ? "met by every row" : (std::to_string(missed) + " rows miss them").c_str());
    return failures == 0 ? 0 : 1;
}
