#pragma once

#include "link/Clock.h"

#include <ostream>
#include <string>
#include <vector>

namespace kolvex {

// The `kolvex` command: args without the program name. clock replaces the system clock (tests).
int runKolvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              Clock* clock = nullptr);

// Terminal form of a message: the system's CR and LF pairs become plain line ends.
std::string terminalText(const std::string& text);

// Bytes as printable text: \r, \n, \\ and \xNN for the rest.
std::string escapeBytes(std::string_view bytes);

} // namespace kolvex
