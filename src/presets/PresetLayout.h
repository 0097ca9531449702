#pragma once

#include "image/ConfigurationLayout.h"
#include "language/Generation.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <QtGlobal>

namespace kolvex {

inline constexpr int presetColumns = 20;
inline constexpr int maxOutputs = 8;
inline constexpr std::string_view presetsSection = "Presets";
inline constexpr std::string_view effectPlaceholder =
    QT_TRANSLATE_NOOP("PresetLayout", "Předvolené efekty ...");
inline constexpr std::string_view effectSeparator = "-";

enum class EffectKind { Pattern, Separator, Random };

// A predefined effect: one text per output, columns 1..20 from left to right, 'X' set, '.' clear.
struct PresetEffect {
    std::string_view name;
    EffectKind kind;
    int timeAxe;
    int onOff;
    std::array<std::string_view, maxOutputs> rows;
};

// What differs between the generations' preset grids, files and writes.
struct PresetLayout {
    Generation generation;
    int outputs; // R
    int cells;   // N = 20 R
    int timeAxeMinimum;
    int timeAxeMaximum;
    int timeAxeStep;
    int timeAxeInitial;
    std::span<const std::string_view> onOffItems;
    int onOffInitial;       // before the settings file is applied
    int defaultCellDivisor; // settings default: cell k set when k is divisible by it
    std::span<const PresetEffect> effects;
    bool hasBrightness;             // v4.0: PWM, PWM_Min, PWM_Max
    std::uint8_t frameCount;        // data bytes of the preset frame
    WriteTokens tokens;             // of the preset write
    std::string_view fileExtension; // ".r30"
    std::string_view fileVersion;   // "v3.0"
    std::string_view fileFilter;    // "RC Kolvex v3.0 (*.r30)"
    std::string_view groupCaption;  // shown through presetText()
    std::string_view invertHint;
};

inline constexpr std::uint8_t presetFirstAddress = 48;
inline constexpr std::uint8_t timeAxeAddress = 68;
inline constexpr std::uint8_t onOffAddress = 69;
inline constexpr std::uint8_t pwmAddress = 70;
inline constexpr std::uint8_t pwmMinAddress = 71;
inline constexpr std::uint8_t pwmMaxAddress = 72;

// Brightness (v4.0): PWM items, PWM_Min 0..90 and PWM_Max 10..100 in steps of 10.
inline constexpr int pwmMinimumLimit = 0;
inline constexpr int pwmMinimumTop = 90;
inline constexpr int pwmMaximumBottom = 10;
inline constexpr int pwmMaximumLimit = 100;
inline constexpr int pwmStep = 10;
std::span<const std::string_view> pwmItems();

const PresetLayout& presetLayout(Generation generation);

// A text of these tables (list items, effect names, captions, hints) in the run's language.
std::string presetText(std::string_view text);

} // namespace kolvex
