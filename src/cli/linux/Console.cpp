/*
 * Reports whether standard input or standard error is a terminal through isatty; stream
 * preparation does nothing here.
 */
#include "cli/Console.h"

#include <unistd.h>

namespace kolvex {

void prepareStandardStreams() {}

bool standardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace kolvex
