#pragma once

#include "emulator/VirtualModule.h"

#include <string>
#include <string_view>

namespace kolvex {

// The fault switches by the names users give them (--demo-fault NAME or NAME=VALUE), one table for
// both programs. Returns an empty text when applied, else what was wrong with the name or value.
std::string applyFaultName(ModuleFaults& faults, std::string_view text);

// "NAME" or "NAME=VALUE" with its meaning, a line each, for the programs' help texts.
std::string faultNamesHelp();

} // namespace kolvex
