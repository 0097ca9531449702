#include "cli/Console.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kolvex {

namespace {

UINT previousOutputPage = 0;

void restoreOutputPage() {
    if (previousOutputPage) SetConsoleOutputCP(previousOutputPage);
}

// A console handle answers GetConsoleMode; a pipe, a file or NUL does not.
bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

void prepareStandardStreams() {
    // Text mode would turn every LF into CR LF: files and pipes get the Linux bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The console's own code page (852 or 437) would show the Czech letters as other ones. The
    // console outlives the command, so its page is put back at exit.
    if (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) {
        const UINT page = GetConsoleOutputCP();
        if (page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
            previousOutputPage = page;
            std::atexit(restoreOutputPage);
        }
    }
}

bool standardInputIsTerminal() {
    return isConsole(STD_INPUT_HANDLE);
}

bool standardErrorIsTerminal() {
    return isConsole(STD_ERROR_HANDLE);
}

} // namespace kolvex
