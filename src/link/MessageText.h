#pragma once

#include <string>
#include <string_view>

namespace kolvex {

// The system's texts break lines with CR, LF, CR LF and LF CR; each of these becomes one plain line
// break for display. The stored texts stay as they are.
std::string withPlainLineBreaks(std::string_view text);

} // namespace kolvex
