#pragma once

#include <atomic>
#include <string>

namespace kolvex {

// What the program does when the user or the system ends it (Ctrl-C, a termination request, the
// terminal closed). The platform's handling sits behind these few calls; protocol code never sees it.

// For the whole run: an ending signal first releases every open converter line (its exclusive flag
// cleared, its lock dropped), then ends the program as the signal would have.
void releaseConvertersOnTermination();

// Converter lines to release should the program be ended: the serial port adds its descriptor while
// it is open. Safe to call from any thread.
void addOpenLine(int fd);
void removeOpenLine(int fd);

// While alive, an ending signal breaks the upload off instead (cancel is set and checked between
// blocks); a second one ends the program at once, the converter released first.
class UploadInterruption {
public:
    explicit UploadInterruption(std::atomic<bool>& cancel);
    ~UploadInterruption();
    UploadInterruption(const UploadInterruption&) = delete;
    UploadInterruption& operator=(const UploadInterruption&) = delete;

    // The signal that broke the upload off, 0 for none.
    int signal() const;
    // How the user knows it: "Ctrl-C", "SIGTERM", "SIGHUP".
    static std::string signalName(int signal);
};

// Ends the program as the signal that broke an upload off would have (Windows: status 130), every
// converter line released first.
[[noreturn]] void endAsSignalled(int signal);

} // namespace kolvex
