#include "link/Interruption.h"

#include <csignal>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kolvex {

namespace {

std::atomic<std::atomic<bool>*> uploadCancel{nullptr};
std::atomic<int> brokenOffBy{0};
// Set when the guarded upload has ended: a closing console waits for the CAN CAN to go out.
HANDLE uploadEnded = nullptr;

// The system calls this on a thread of its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    std::atomic<bool>* cancel = uploadCancel.load();
    if (!cancel) return FALSE;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        if (cancel->load()) return FALSE; // a second one: the default handler ends the process
        brokenOffBy.store(SIGINT);
        cancel->store(true);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process is ended when this returns, at the latest a few seconds after the event; a
        // block of 132 bytes at 9600 Bd with its answer takes well under one.
        brokenOffBy.store(SIGINT);
        cancel->store(true);
        WaitForSingleObject(uploadEnded, 4000);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Windows closes a process's COM handles as it ends it, and a COM port has no flag that outlives them.
void releaseConvertersOnTermination() {}
void addOpenLine(int) {}
void removeOpenLine(int) {}

UploadInterruption::UploadInterruption(std::atomic<bool>& cancel) {
    if (!uploadEnded) uploadEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(uploadEnded);
    brokenOffBy.store(0);
    uploadCancel.store(&cancel);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

UploadInterruption::~UploadInterruption() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    uploadCancel.store(nullptr);
    SetEvent(uploadEnded);
}

void endAsSignalled(int) {
    ExitProcess(130);
}

int UploadInterruption::signal() const {
    return brokenOffBy.load();
}

// Ctrl-C, Ctrl-Break and a closed console all end as Ctrl-C does on Linux: status 130.
std::string UploadInterruption::signalName(int) {
    return "Ctrl-C";
}

} // namespace kolvex
