/*
 * Converts one generation's configuration between three forms: the keyed values a page holds, the
 * byte block written to the device, and values read back from an EEPROM image. Every conversion
 * walks the generation's field list from configLayout, so a key that is not in the layout is never
 * encoded or decoded. Values pass through normalisedValue in both directions, which keeps list
 * indexes valid and bars and up-downs within their limits.
 */
#include "image/ConfigValues.h"

#include <algorithm>

namespace kolvex {

int ConfigValues::value(std::string_view key) const {
    const auto it = values.find(key);
    // A missing key reads as noSelection, which a bar then clamps to its lower end. Example: a
    // missing lower limit becomes 896 and encodes as (1376 - 896) / 32 = 15.
    return it == values.end() ? noSelection : it->second;
}

void ConfigValues::set(std::string_view key, int value) {
    // find comes before emplace, so a std::string is built only for a new key; the transparent
    // comparator lets a string_view search the map.
    const auto it = values.find(key);
    if (it != values.end())
        it->second = value;
    else
        values.emplace(std::string(key), value);
}

namespace {

template <typename Pick> ConfigValues configurationFrom(Generation generation, Pick pick) {
    ConfigValues result{generation, {}};
    for (const ConfigField& field : configLayout(generation).fields)
        result.set(field.key, pick(field));
    return result;
}

} // namespace

ConfigValues initialConfiguration(Generation generation) {
    return configurationFrom(generation, [](const ConfigField& f) { return f.initial; });
}

ConfigValues settingsDefaultConfiguration(Generation generation) {
    return configurationFrom(generation, [](const ConfigField& f) { return f.settingsDefault; });
}

void applyDefaultsButton(ConfigValues& values) {
    for (const ConfigField& field : configLayout(values.generation).fields)
        if (field.defaultsButton) values.set(field.key, *field.defaultsButton);
}

int normalisedValue(const ConfigField& field, int value) {
    // Lists check against their item count, not minimum and maximum. Example: for a three-item
    // list, 3 and -1 both become noSelection.
    if (field.kind == ControlKind::List)
        return value >= 0 && value < static_cast<int>(field.items.size()) ? value : noSelection;
    return std::clamp(value, field.minimum, field.maximum);
}

ConfigValues normalisedConfiguration(const ConfigValues& values) {
    // Keys outside the layout are copied through unchanged; a layout key missing from the input is
    // added as its normalised noSelection.
    ConfigValues result = values;
    for (const ConfigField& field : configLayout(values.generation).fields)
        result.set(field.key, normalisedValue(field, values.value(field.key)));
    return result;
}

std::uint8_t encodeField(const ConfigField& field, int value) {
    const int v = normalisedValue(field, value);
    switch (field.encoding) {
    case ByteEncoding::ItemIndex:
        // A list without a selection becomes 0xFF, and decodeField turns that back into
        // noSelection for any list of fewer than 256 items.
        return v == noSelection ? 0xFF : static_cast<std::uint8_t>(v);
    case ByteEncoding::LowerLimit:
        // Integer division truncates: 1136 gives 240 / 32 = 7, which decodes to 1376 - 224 = 1152.
        return static_cast<std::uint8_t>((lowerLimitBase - v) / stickStep);
    case ByteEncoding::UpperLimit:
        return static_cast<std::uint8_t>((v - upperLimitBase) / stickStep);
    case ByteEncoding::Position:
        return static_cast<std::uint8_t>(v);
    }
    return 0xFF;
}

int decodeField(const ConfigField& field, std::uint8_t byte) {
    switch (field.encoding) {
    case ByteEncoding::ItemIndex:
        return normalisedValue(field, byte);
    case ByteEncoding::LowerLimit:
        // A byte above 15 runs past the bar's range and is clamped, so byte 255 reads as 896.
        return normalisedValue(field, lowerLimitBase - stickStep * byte);
    case ByteEncoding::UpperLimit:
        return normalisedValue(field, upperLimitBase + stickStep * byte);
    case ByteEncoding::Position:
        return normalisedValue(field, byte);
    }
    return noSelection;
}

std::vector<std::uint8_t> configurationBytes(const ConfigValues& values) {
    const ConfigLayout& layout = configLayout(values.generation);
    // Bytes that no constant or field covers stay 0.
    std::vector<std::uint8_t> bytes(layout.byteCount, 0);
    const auto put = [&](std::uint8_t address, std::uint8_t byte) {
        const int offset = address - layout.firstAddress;
        // An address outside the window is dropped without notice.
        if (offset >= 0 && offset < static_cast<int>(bytes.size())) bytes[offset] = byte;
    };
    for (const ConstantByte& constant : layout.constantBytes)
        put(constant.address, constant.value);
    for (const ConfigField& field : layout.fields)
        put(field.address, encodeField(field, values.value(field.key)));
    return bytes;
}

std::optional<ConfigValues> configurationFromImage(Generation generation,
                                                   std::span<const std::uint8_t> image) {
    ConfigValues result{generation, {}};
    for (const ConfigField& field : configLayout(generation).fields) {
        // The image is indexed by raw address, not by offset from firstAddress. One field past the
        // end aborts the whole read.
        if (field.address >= image.size()) return std::nullopt;
        result.set(field.key, decodeField(field, image[field.address]));
    }
    return result;
}

} // namespace kolvex
