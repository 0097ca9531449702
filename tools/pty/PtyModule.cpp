// kolvex-pty-module: a virtual module on the far side of a pseudo-terminal, standing in for the
// converter's /dev/ttyUSBn in end-to-end tests of the serial driver. The virtual converter sits in
// between, on the real clock: every byte received comes back first as its echo, paced at 9600 Bd,
// then the module's answer. The first line on standard output is the slave path; the tool runs until
// standard input closes, a signal arrives or the fault unplug@MS pulls the converter.

#include "emulator/DemoWorld.h"
#include "emulator/FaultNames.h"
#include "language/Language.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int usageError = 64;
constexpr int writeWaitMs = 1000;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

struct Options {
    std::string hw = "4.0";
    std::string fw = "2.5";
    kolvex::ModuleFaults faults;
    std::string state;
    bool unpaced = false;
    bool help = false;
};

std::string usage() {
    return "usage: kolvex-pty-module [--hw 4.0] [--fw 2.5] [--fault NAME]... [--state FILE] [--unpaced]\n"
           "  --fault NAME   the module shows a fault (repeatable), with the names of kolvex --demo-fault;\n"
           "                 the moment of unplug@MS counts from the program's first open of the terminal,\n"
           "                 and the unplug closes the terminal's master side:\n" +
           kolvex::faultNamesHelp() +
           "  --state FILE   the module's EEPROM kept in an EEPROM dump file, saved when the tool ends\n"
           "  --unpaced      bytes come back at once, not at 9600 Bd (a loaded machine may hold this\n"
           "                 tool up for longer than a reply leaves free in its read window)\n";
}

// Returns an empty text, or what was wrong.
std::string parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasNext = i + 1 < argc;
        if ((arg == "--hw" || arg == "--fw") && hasNext) {
            (arg == "--hw" ? options.hw : options.fw) = argv[++i];
        } else if (arg == "--state" && hasNext) {
            options.state = argv[++i];
        } else if ((arg == "--fault" && hasNext) || arg.rfind("--fault=", 0) == 0) {
            const std::string_view name = arg == "--fault" ? std::string_view(argv[++i]) : arg.substr(8);
            if (std::string error = kolvex::applyFaultName(options.faults, name); !error.empty())
                return "--fault: " + error;
        } else if (arg == "--unpaced") {
            options.unpaced = true;
        } else if (arg == "--help") {
            options.help = true;
        } else {
            return "unknown option or missing value: " + std::string(arg);
        }
    }
    return {};
}

// Writes everything, waiting a bounded time for room; what nobody reads in that time is dropped,
// as it would be on a line.
void writeAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, writeWaitMs) <= 0) return;
    }
}

int fail(const char* what) {
    std::fprintf(stderr, "kolvex-pty-module: %s: %s\n", what, std::strerror(errno));
    return EXIT_FAILURE;
}

// A time for ppoll from now until the clock reaches the moment; nothing for no moment.
std::optional<timespec> until(const kolvex::Clock& clock, std::optional<kolvex::Clock::Duration> moment) {
    if (!moment) return std::nullopt;
    const long long us = std::max<long long>(0, (*moment - clock.now()).count());
    return timespec{static_cast<time_t>(us / 1'000'000), static_cast<long>(us % 1'000'000) * 1000};
}

std::optional<kolvex::Clock::Duration> earliest(std::optional<kolvex::Clock::Duration> a,
                                                std::optional<kolvex::Clock::Duration> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

} // namespace

int main(int argc, char** argv) {
    // A tool for tests and for trying the serial path: it speaks English only, the shared texts too.
    kolvex::useLanguage(kolvex::Language::English);
    Options options;
    if (const std::string error = parseOptions(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "kolvex-pty-module: %s\n%s", error.c_str(), usage().c_str());
        return usageError;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return EXIT_SUCCESS;
    }

    // Signals are taken only inside ppoll, so none is lost between the check and the wait.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blocked, sig);
    sigset_t waiting;
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    struct sigaction action {};
    action.sa_handler = requestStop;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // The unplug moment counts from the program's first open, not from this start.
    const int unplugAfterMs = options.faults.unplugAfterMs;
    kolvex::ModuleFaults faults = options.faults;
    faults.unplugAfterMs = -1;
    kolvex::SystemClock clock;
    kolvex::DemoWorld world(clock, {options.hw, options.fw}, options.state, faults);
    if (std::string error; !world.stateLoaded(&error)) {
        std::fprintf(stderr, "kolvex-pty-module: %s\n", error.c_str());
        return usageError;
    }
    kolvex::VirtualConverter& converter = world.converter();
    if (options.unpaced) converter.setByteTime(kolvex::Clock::Duration::zero());

    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return fail("posix_openpt");
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) return fail("grantpt");
    const char* slaveName = ::ptsname(master);
    if (!slaveName) return fail("ptsname");
    const std::string slavePath = slaveName;

    // Raw until the driver sets the line itself: no echo or CR translation by the terminal.
    termios tio{};
    if (::tcgetattr(master, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    // Holding the slave keeps the pair alive between the driver's opens; without it the master
    // would report a hang-up after every close.
    int slaveHold = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold < 0) return fail("open slave");
    // Packet mode tells of the slave's flushes and settings too, so the first open is seen even before
    // a byte comes.
    int packetMode = 1;
    if (::ioctl(master, TIOCPKT, &packetMode) != 0) return fail("TIOCPKT");
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    std::printf("%s\n", slavePath.c_str());
    std::fflush(stdout);

    bool started = false;
    std::optional<kolvex::Clock::Duration> unplugAt;
    std::vector<std::uint8_t> buffer(4096);
    while (!stopRequested) {
        const auto wake = until(clock, earliest(converter.nextArrival(), unplugAt));
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = ::ppoll(fds, 2, wake ? &*wake : nullptr, &waiting);
        if (ready < 0 && errno != EINTR) return fail("ppoll");
        if (ready > 0 && fds[1].revents) {
            const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t n = ::read(master, buffer.data(), buffer.size());
            if (n < 0 && errno != EINTR && errno != EAGAIN) return fail("read");
            if (n > 0 && !started) {
                started = true;
                if (unplugAfterMs >= 0) {
                    unplugAt = clock.now() + std::chrono::milliseconds(unplugAfterMs);
                    converter.unplugAt(*unplugAt);
                }
            }
            // A packet is a status byte alone, or 0 and the data.
            if (n > 1 && buffer[0] == TIOCPKT_DATA) {
                std::uint32_t written = 0;
                converter.write(buffer.data() + 1, static_cast<std::uint32_t>(n - 1), written);
            }
        } else if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) {
            errno = EIO;
            return fail("master");
        }
        if (unplugAt && clock.now() >= *unplugAt) {
            // Pulled: the program sees an error or hang-up on its open terminal, then no node.
            ::close(master);
            ::close(slaveHold);
            master = slaveHold = -1;
            break;
        }
        std::uint32_t due = 0;
        if (converter.getQueueStatus(due) == kolvex::FtOk && due > 0) {
            std::uint32_t got = 0;
            buffer.resize(std::max<std::size_t>(buffer.size(), due));
            converter.read(buffer.data(), due, got);
            writeAll(master, buffer.data(), got);
        }
    }
    if (slaveHold >= 0) ::close(slaveHold);
    if (master >= 0) ::close(master);
    if (const kolvex::FileResult saved = world.saveState(); !saved) {
        std::fprintf(stderr, "kolvex-pty-module: the module state could not be saved: %s\n",
                     saved.error.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
