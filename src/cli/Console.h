#pragma once

namespace kolvex {

// Readies the standard streams for the command's bytes: on Windows the console shows UTF-8 and a
// line end stays one LF byte, so that output and --json are the same bytes as on Linux.
void prepareStandardStreams();

// Questions are asked where standard input is a terminal; progress redraws its line where
// standard error is one.
bool standardInputIsTerminal();
bool standardErrorIsTerminal();

} // namespace kolvex
