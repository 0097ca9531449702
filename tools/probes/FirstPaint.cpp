// Loaded with LD_PRELOAD into an unchanged window program (the built one or the installed package's):
// at the first paint of any widget into its backing store it prints the milliseconds since the
// process was launched and ends the process. The launch time is KOLVEX_LAUNCH_US (microseconds of the
// real-time clock, set by the script just before exec), else the kernel's start time of the process.
#include <QBackingStore>
#include <QRegion>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSinceLaunch() {
    if (const char* launch = std::getenv("KOLVEX_LAUNCH_US"); launch && *launch)
        return nowMs(CLOCK_REALTIME) - std::strtod(launch, nullptr) / 1e3;
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return nowMs(CLOCK_BOOTTIME) - std::strtod(field.c_str(), nullptr) * 1e3 / sysconf(_SC_CLK_TCK);
}

} // namespace

// Widgets call this exported function of Qt Gui through the dynamic linker, so the preload takes it.
void QBackingStore::beginPaint(const QRegion& region) {
    std::printf("first paint: %.1f ms after launch\n", msSinceLaunch());
    std::fflush(stdout);
    (void)region;
    _exit(0);
}
