// The firmware upload against the virtual module at 9600 Bd on the real clock: its wall time next to
// the protocol's own timeline (the same upload on a virtual clock: pauses, wire time, answers and read
// time-outs, nothing else), and the CPU time it used while waiting.
#include "BenchArguments.h"
#include "BenchSupport.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "link/Clock.h"
#include "probes/SampleFirmware.h"
#include "service/FirmwareUpload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace kolvex;

namespace {

struct Run {
    std::uint8_t code = 0;
    double elapsedMs = 0; // on the run's own clock
    double cpuMs = 0;
};

Run upload(Clock& clock, const FirmwareImage& image) {
    bench::Rig rig(clock, "4.0", "2.5");
    OperationContext context = rig.context();
    UploadControl control;
    Run run;
    const double cpuBefore = bench::cpuMs();
    const auto start = clock.now();
    run.code = runFirmwareUpload(context, image, control).operation.resultCode;
    run.elapsedMs = std::chrono::duration<double, std::milli>(clock.now() - start).count();
    run.cpuMs = bench::cpuMs() - cpuBefore;
    if (rig.module->firmwareImage().size() != image.blockCount() * FirmwareImage::blockSize) run.code = 0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const auto size =
        static_cast<std::size_t>(bench::countArgument(argc, argv, 1, "SIZE", 32 * 1024, 1 << 20));
    const FirmwareImage image(sampleFirmware(size, "2.6"));

    VirtualClock virtualClock;
    const Run timeline = upload(virtualClock, image);
    SystemClock systemClock;
    const Run wall = upload(systemClock, image);
    if (timeline.code != 7 || wall.code != 7) {
        std::fprintf(stderr, "upload failed: codes %d and %d\n", timeline.code, wall.code);
        return 1;
    }
    std::printf("image %zu bytes, %zu blocks\n", size, image.blockCount());
    std::printf("protocol timeline %.1f ms (%.3f ms per block)\n", timeline.elapsedMs,
                timeline.elapsedMs / static_cast<double>(image.blockCount()));
    std::printf("wall time         %.1f ms (%+.3f %%)\n", wall.elapsedMs,
                100.0 * (wall.elapsedMs - timeline.elapsedMs) / timeline.elapsedMs);
    std::printf("CPU time          %.1f ms (%.3f %% of the wall time)\n", wall.cpuMs,
                100.0 * wall.cpuMs / wall.elapsedMs);
    return 0;
}
