// kolvex-pty-module: a virtual module on the far side of a pseudo-terminal, standing in for the
// converter's /dev/ttyUSBn in end-to-end tests of the serial driver. Like the converter's
// single-wire line, every byte received comes back first, then the module's answer.
// The first line on standard output is the slave path; the tool runs until standard input
// closes or a signal arrives.

#include "emulator/VirtualModule.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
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
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--hw" || arg == "--fw") && i + 1 < argc) {
            (arg == "--hw" ? options.hw : options.fw) = argv[++i];
            continue;
        }
        return false;
    }
    return true;
}

// Writes everything, waiting a bounded time for room; what nobody reads in that time is dropped,
// as it would be on a line.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: kolvex-pty-module [--hw 4.0] [--fw 2.5]\n");
        return usageError;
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

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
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
    const int slaveHold = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold < 0) return fail("open slave");
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    std::printf("%s\n", slavePath.c_str());
    std::fflush(stdout);

    kolvex::VirtualModule module(options.hw, options.fw);
    char buffer[4096];
    while (!stopRequested) {
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = ::ppoll(fds, 2, nullptr, &waiting);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return fail("ppoll");
        }
        if (fds[1].revents) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n < 0 && errno != EINTR && errno != EAGAIN) return fail("read");
            std::string out;
            for (ssize_t i = 0; i < n; ++i) {
                const auto byte = static_cast<std::uint8_t>(buffer[i]);
                out.push_back(static_cast<char>(byte));
                out += module.receive(byte);
            }
            writeAll(master, out);
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            errno = EIO;
            return fail("master");
        }
    }
    ::close(slaveHold);
    ::close(master);
    return EXIT_SUCCESS;
}
