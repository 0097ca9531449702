/*
 * Holds the READ and WRITE differences per generation in a three-row table. Rows are selected by
 * the generation's underlying value, and at() throws for any value past the table.
 */
#include "link/GenerationProtocol.h"

#include <array>

namespace kolvex {

namespace {

const std::array<GenerationProtocol, 3> protocols{{
    {3, true, "5.0", false, {"ERV", "ERC", "OKW"}},
    {4, false, "", true, {"ERVER", "ERCRC", "OKWRT"}},
    {3, true, "", false, {"#ERVER", "#ERCRC", "#OKWRT"}},
}};

} // namespace

const GenerationProtocol& generationProtocol(Generation generation) {
    return protocols.at(static_cast<std::size_t>(generation));
}

} // namespace kolvex
