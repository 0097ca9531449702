#include "link/Interruption.h"

#include <array>
#include <csignal>

#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kolvex {

namespace {

// Ctrl-C, a termination request (kill, shutdown) and the terminal closed. SIGKILL cannot be caught:
// after it the exclusive flag of an open line stays until the converter is plugged in again.
constexpr std::array endingSignals{SIGINT, SIGTERM, SIGHUP};

// Lock-free, as the handler reads them: a converter line or two is all a run ever opens. A slot holds
// the descriptor + 1, so that a zeroed slot is a free one.
std::array<std::atomic<int>, 8> openLines{};

std::atomic<std::atomic<bool>*> uploadCancel{nullptr};
std::atomic<int> uploadSignal{0};

// Only async-signal-safe calls: the descriptor's close drops its lock, TIOCNXCL the flag that would
// outlive it on a tty held open elsewhere.
void releaseLines() {
    for (auto& line : openLines) {
        const int fd = line.exchange(0) - 1;
        if (fd < 0) continue;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}

extern "C" void onEndingSignal(int signal) {
    std::atomic<bool>* cancel = uploadCancel.load();
    if (cancel && uploadSignal.load() == 0) {
        uploadSignal.store(signal);
        cancel->store(true);
        return;
    }
    releaseLines();
    // Ends the program as the signal would have: the shell sees 128 + its number.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void install(std::array<struct sigaction, endingSignals.size()>* previous) {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        // A signal the caller ignores (nohup) stays ignored.
        struct sigaction before {};
        sigaction(endingSignals[i], nullptr, &before);
        if (previous) (*previous)[i] = before;
        if (before.sa_handler == SIG_IGN) continue;
        sigaction(endingSignals[i], &action, nullptr);
    }
}

std::array<struct sigaction, endingSignals.size()> beforeUpload{};

} // namespace

void releaseConvertersOnTermination() {
    install(nullptr);
}

void addOpenLine(int fd) {
    for (auto& line : openLines) {
        int free = 0;
        if (line.compare_exchange_strong(free, fd + 1)) return;
    }
}

void removeOpenLine(int fd) {
    for (auto& line : openLines) {
        int held = fd + 1;
        if (line.compare_exchange_strong(held, 0)) return;
    }
}

UploadInterruption::UploadInterruption(std::atomic<bool>& cancel) {
    uploadSignal.store(0);
    uploadCancel.store(&cancel);
    install(&beforeUpload);
}

UploadInterruption::~UploadInterruption() {
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        sigaction(endingSignals[i], &beforeUpload[i], nullptr);
    uploadCancel.store(nullptr);
}

void endAsSignalled(int signal) {
    releaseLines();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

int UploadInterruption::signal() const {
    return uploadSignal.load();
}

std::string UploadInterruption::signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "Ctrl-C";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace kolvex
