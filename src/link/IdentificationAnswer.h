#pragma once

#include <cstddef>
#include <string_view>

namespace kolvex {

// The module's answer to ":" CR: "HW", three characters, "FW", three characters, then CR.
inline constexpr std::size_t identificationAnswerLength = 10; // without the CR

// Whether text from at on fits the answer as far as the text goes. A version character that is a byte
// of the request (":" or CR) is its echo: a try sent while the answer to an earlier one was on the
// wire, which leaves no answer.
bool fitsIdentificationAnswer(std::string_view text, std::size_t at);

// Whether a whole answer starts at at; withCr asks for its CR too.
bool identificationAnswerAt(std::string_view text, std::size_t at, bool withCr);

} // namespace kolvex
