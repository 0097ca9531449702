#include "cli/windows/ConsoleInterrupt.h"

#include <atomic>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kolvex {

namespace {

std::atomic<UploadControl*> interruptedUpload{nullptr};
// Set when the guarded upload has ended: a closing console waits for the CAN CAN to go out.
HANDLE uploadEnded = nullptr;

// The system calls this on a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    UploadControl* control = interruptedUpload.load();
    if (!control) return FALSE;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        if (control->cancel.load()) return FALSE; // the default handler ends the process
        control->cancel.store(true);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process is ended when this returns, and at the latest a few seconds after the
        // event; a block of 132 bytes at 9600 Bd with its answer takes well under one.
        control->cancel.store(true);
        WaitForSingleObject(uploadEnded, 4000);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

ConsoleInterruptGuard::ConsoleInterruptGuard(UploadControl& control) {
    if (!uploadEnded) uploadEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(uploadEnded);
    interruptedUpload.store(&control);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

ConsoleInterruptGuard::~ConsoleInterruptGuard() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    interruptedUpload.store(nullptr);
    SetEvent(uploadEnded);
}

} // namespace kolvex
