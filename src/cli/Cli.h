#pragma once

#include "diagnostics/WireLogFormat.h"
#include "link/Clock.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kolvex {

// The `kolvex` command: args without the program name. clock replaces the system clock (tests);
// terminal is where questions are answered, nullptr when standard input is no terminal;
// errorIsTerminal tells that err is a terminal, where a progress bar may redraw its line.
int runKolvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              Clock* clock = nullptr, std::istream* terminal = nullptr, bool errorIsTerminal = false);

// Terminal form of a message: the system's CR and LF pairs become plain line ends.
std::string terminalText(const std::string& text);

// The exit status for an operation's result code: 0 for the success codes 1..10.
int cliExitStatus(std::uint8_t resultCode);

} // namespace kolvex
