/*
 * Reads figures about the running process from its own /proc files: a named number from status,
 * the count of open descriptors, the thread names and the time since it started. Every call reads
 * the files afresh and nothing is kept between calls. A file that cannot be read gives -1, or an
 * empty string for the thread names.
 */
#include "probes/ProcessFigures.h"

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace kolvex {

// Matches the name and its colon only at the start of a line; for "Threads:\t7" strtol skips the
// tab and returns 7.
long statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

int openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int count = 0;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    // The directory stream opened here is itself listed in fd, so one is taken off.
    return count - 1; // the listing's own
}

std::string threadNames() {
    std::string names;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            names += (names.empty() ? "" : ", ") + name;
        }
        closedir(tasks);
    }
    return names;
}

// Field 22 of stat holds the start time in clock ticks since boot. Fields are counted from after
// the last ')' because the command name can hold spaces. Example: 500 ticks at 100 per second is
// 5000 ms, so a boot clock at 12000 ms gives 7000.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double startMs =
        std::strtod(field.c_str(), nullptr) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6 - startMs;
}

} // namespace kolvex
