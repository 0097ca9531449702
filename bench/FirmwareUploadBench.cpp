// The firmware upload against the virtual module at 9600 Bd on the real clock: its wall time next to
// the protocol's own timeline (the same upload on a virtual clock: pauses, wire time, answers and read
// time-outs, nothing else), and the CPU time it used while waiting.
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "link/Clock.h"
#include "service/FirmwareUpload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace kolvex;

namespace {

class SilentPrompter final : public Prompter {
public:
    void showMessage(BoxKind, const std::string& text) override {
        std::fprintf(stderr, "box: %s\n", text.c_str());
    }
    bool askYesNo(BoxKind, const std::string&) override { return false; }
};

struct Run {
    std::uint8_t code = 0;
    double elapsedMs = 0; // on the run's own clock
    double cpuMs = 0;
};

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Run upload(Clock& clock, const FirmwareImage& image) {
    auto module = std::make_shared<VirtualModule>("4.0", "2.5");
    VirtualDriver driver(clock);
    auto converter = driver.addConverter(module);
    std::unique_ptr<Port> setup;
    driver.openByDescription(converter->identity().description, setup);
    setup->setBaudRate(9600);
    setup->setTimeouts(350, 1);
    setup->close();

    SilentPrompter prompter;
    OperationContext context{driver, clock, prompter, converter->identity().description, {}};
    UploadControl control;
    Run run;
    const double cpuBefore = cpuMs();
    const auto start = clock.now();
    run.code = runFirmwareUpload(context, image, control).operation.resultCode;
    run.elapsedMs = std::chrono::duration<double, std::milli>(clock.now() - start).count();
    run.cpuMs = cpuMs() - cpuBefore;
    if (module->firmwareImage().size() != image.blockCount() * FirmwareImage::blockSize) run.code = 0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32 * 1024;
    std::vector<std::uint8_t> bytes(size, 0x5A);
    const std::string signature = "HW4.0FW2.6";
    std::copy(signature.begin(), signature.end(), bytes.begin());
    const FirmwareImage image(bytes);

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
