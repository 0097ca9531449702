#pragma once

#include "language/Generation.h"
#include "link/GenerationProtocol.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kolvex {

enum class ControlKind { List, Bar, UpDown };

// How a control value becomes its image byte.
enum class ByteEncoding {
    ItemIndex,  // the list's item index
    LowerLimit, // stick limit: position = 1376 - 32 * byte
    UpperLimit, // stick limit: position = 1632 + 32 * byte
    Position,   // the up-down position itself
};

inline constexpr int stickCentre = 1504;
inline constexpr int lowerLimitBase = 1376;
inline constexpr int upperLimitBase = 1632;
inline constexpr int stickStep = 32;

// One control of a generation's configuration page and its place in the image and the settings file.
struct ConfigField {
    std::string_view key;        // settings key in the "Configuration" section
    std::string_view objectName; // the page's control
    ControlKind kind;
    ByteEncoding encoding;
    std::uint8_t address; // image address
    int minimum;          // control value range: a list's 0..items-1, a bar's or up-down's positions
    int maximum;
    std::span<const std::string_view> items; // list items, empty for bars and up-downs
    int initial;                             // value when the page is built
    int settingsDefault;                     // value when the settings file lacks the key
    std::optional<int> defaultsButton;       // value set by the defaults button; none: left as it is
};

// An image byte of the configuration area that no control owns; the write always sends this value.
struct ConstantByte {
    std::uint8_t address;
    std::uint8_t value;
};

struct ConfigLayout {
    Generation generation;
    std::span<const ConfigField> fields; // in the order of the settings file's "Configuration" keys
    std::span<const ConstantByte> constantBytes;
    std::uint8_t firstAddress; // the configuration write covers firstAddress .. firstAddress + byteCount - 1
    std::uint8_t byteCount;
    // Lists the write refuses to send without a selection, by objectName, in the order they are checked.
    std::span<const std::string_view> requiredSelections;
    // Older firmware (below shortFrameBelowFirmware) takes a short frame of these addresses in this order.
    std::span<const std::uint8_t> shortFrameAddresses;
    std::string_view shortFrameBelowFirmware;
};

inline constexpr std::string_view configurationSection = "Configuration";

const ConfigLayout& configLayout(Generation generation);

// nullptr when the generation has no such field.
const ConfigField* findField(Generation generation, std::string_view key);
const ConfigField* findFieldByObjectName(Generation generation, std::string_view objectName);

// A list item of a ConfigField in the run's language.
std::string itemText(std::string_view item);

} // namespace kolvex
