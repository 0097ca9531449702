#pragma once

#include "link/Generation.h"
#include "link/Prompter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kolvex {

struct ResultMessage {
    BoxKind kind = BoxKind::Plain;
    std::string text;
};

// The message that ends an operation. selectedPage is the generation page chosen in the window
// (none on the about page); only code 30 uses it.
ResultMessage resultMessage(std::uint8_t code, std::optional<Generation> selectedPage);

void ShowResult(Prompter& prompter, std::uint8_t code, std::optional<Generation> selectedPage);

} // namespace kolvex
