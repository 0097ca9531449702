#pragma once

#include "service/FirmwareUpload.h"

namespace kolvex {

// While it lives, Ctrl-C, Ctrl-Break and closing the console break a firmware upload off between
// blocks (CAN CAN goes out), as SIGINT does on Linux; a second Ctrl-C or Ctrl-Break ends the
// program at once.
class ConsoleInterruptGuard {
public:
    explicit ConsoleInterruptGuard(UploadControl& control);
    ~ConsoleInterruptGuard();
    ConsoleInterruptGuard(const ConsoleInterruptGuard&) = delete;
    ConsoleInterruptGuard& operator=(const ConsoleInterruptGuard&) = delete;
};

} // namespace kolvex
