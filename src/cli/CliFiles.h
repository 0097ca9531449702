#pragma once

#include "language/Generation.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kolvex {

// File names the command line is given. Extensions are recognised without regard to case, so that
// "L.R40" is a v4.0 preset file name as "L.r40" is.

bool endsWithIgnoringCase(std::string_view name, std::string_view ending);
bool holdsIgnoringCase(std::string_view name, std::string_view part);

// The generation whose extension the name ends in; extension gives each generation's (".r40", ".e40").
std::optional<Generation> generationOfName(std::string_view name,
                                           const std::function<std::string(Generation)>& extension);

// The name with the extension appended unless it holds it anywhere, as the window's save dialogs do.
std::string completedName(std::string_view name, std::string_view extension);

// A name that ends in '/' or names a folder: where a file of that name cannot go.
bool namesFolder(const std::string& name);

} // namespace kolvex
