/*
 * Names the three module generations and maps each to the hardware version string it reports, the
 * suffix its control and handler names carry, and the byte that leads its write frames.
 * generationFromHardware() inverts hardwareVersion() by scanning allGenerations in order and
 * returns none for any other string, so "3.0" gives V30 and "3.1" gives nothing.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kolvex {

enum class Generation { V30, V40, V50 };

inline constexpr std::array<Generation, 3> allGenerations{Generation::V30, Generation::V40, Generation::V50};

// "3.0", "4.0", "5.0": the hardware version the module reports.
constexpr std::string_view hardwareVersion(Generation g) {
    switch (g) {
    case Generation::V30:
        return "3.0";
    case Generation::V40:
        return "4.0";
    case Generation::V50:
        return "5.0";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// "30", "40", "50": the suffix of control and handler names.
constexpr std::string_view nameSuffix(Generation g) {
    switch (g) {
    case Generation::V30:
        return "30";
    case Generation::V40:
        return "40";
    case Generation::V50:
        return "50";
    }
    return "";
}

// Leading byte of every write frame.
constexpr std::uint8_t generationByte(Generation g) {
    switch (g) {
    case Generation::V30:
        return 0x03;
    case Generation::V40:
        return 0x04;
    case Generation::V50:
        return 0x05;
    }
    return 0;
}

constexpr std::optional<Generation> generationFromHardware(std::string_view hw) {
    for (Generation g : allGenerations)
        if (hardwareVersion(g) == hw) return g;
    return std::nullopt;
}

} // namespace kolvex
