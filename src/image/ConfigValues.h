#pragma once

#include "image/ConfigurationLayout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

inline constexpr int noSelection = -1;

// One generation's configuration as its page holds it, by settings key: a list's item index
// (noSelection without one), a bar's position in microseconds, an up-down's position.
struct ConfigValues {
    Generation generation = Generation::V40;
    std::map<std::string, int, std::less<>> values;

    // noSelection for a key that is not there.
    int value(std::string_view key) const;
    void set(std::string_view key, int value);
    bool operator==(const ConfigValues&) const = default;
};

// The page as built, the settings file's defaults, and the page after its defaults button.
ConfigValues initialConfiguration(Generation generation);
ConfigValues settingsDefaultConfiguration(Generation generation);
void applyDefaultsButton(ConfigValues& values);

// What the control can show for a value: a list index it does not have leaves it without a
// selection; a bar or up-down holds the nearest end of its range.
int normalisedValue(const ConfigField& field, int value);
ConfigValues normalisedConfiguration(const ConfigValues& values);

// Image byte for a control value (normalised first): a list without a selection gives 0xFF, the limits
// (1376 - position) div 32 and (position - 1632) div 32, so a position between two steps is written as
// the step nearer the centre.
std::uint8_t encodeField(const ConfigField& field, int value);
// Control value for an image byte, normalised.
int decodeField(const ConfigField& field, std::uint8_t byte);

// The configuration write's data bytes: image addresses firstAddress .. firstAddress + byteCount - 1,
// the constant bytes included.
std::vector<std::uint8_t> configurationBytes(const ConfigValues& values);

// The page's values from a decoded image (index = EEPROM address). None when the image does not
// reach every configuration address.
std::optional<ConfigValues> configurationFromImage(Generation generation,
                                                   std::span<const std::uint8_t> image);

} // namespace kolvex
