#pragma once

#include "language/Language.h"
#include "presets/PresetLayout.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kolvex {

inline constexpr int noPresetSelection = -1;

// One generation's program 0: cells 1..N over R outputs and 20 columns (cell k is output
// ((k - 1) mod R) + 1 in column ((k - 1) div R) + 1), the time step, the switching mode and, on v4.0,
// the brightness of outputs 1 and 2. Values from outside (files, the module, the settings file) are
// brought into what the controls can show: the time step and the limits are clamped to their ranges
// and steps, a list index the list does not have becomes noPresetSelection.
class PresetGrid {
public:
    explicit PresetGrid(Generation generation);

    Generation generation() const { return generation_; }
    const PresetLayout& layout() const { return presetLayout(generation_); }
    int outputs() const { return layout().outputs; }
    int cellCount() const { return layout().cells; }

    static int cellNumber(int outputs, int output, int column) { return (column - 1) * outputs + output; }

    // Cells 1..N; out-of-range numbers read as clear and are not written.
    bool cell(int k) const;
    void setCell(int k, bool set);
    bool cellAt(int output, int column) const { return cell(cellNumber(outputs(), output, column)); }
    void setCellAt(int output, int column, bool set) { setCell(cellNumber(outputs(), output, column), set); }
    bool anySet() const;

    // The module byte of column c (1..20): bit r - 1 is output r, bits R..7 are 0.
    std::uint8_t columnByte(int column) const;
    // Bits R..7 are not read.
    void setColumnByte(int column, std::uint8_t byte);
    std::array<std::uint8_t, presetColumns> columnBytes() const;

    // Operation 1: Tag 0 clears, Tag 1 sets, Tag 3 inverts every cell.
    void setAll(bool set);
    void invertAll();

    // Clears the grid, sets the effect's cells, time step and switching mode. Separators do nothing;
    // the random effect sets each cell with probability 1/3 from rng. False when nothing changed.
    bool applyEffect(int effectIndex, std::mt19937& rng);

    int timeAxe() const { return timeAxe_; }
    void setTimeAxe(int milliseconds);

    int onOff() const { return onOff_; }
    void setOnOff(int index);
    bool onOffSelected() const { return onOff_ != noPresetSelection; }

    // v4.0 only; the other generations keep their initial values.
    int pwm() const { return pwm_; }
    void setPwm(int index);
    bool pwmSelected() const { return pwm_ != noPresetSelection; }
    int pwmMin() const { return pwmMin_; }
    int pwmMax() const { return pwmMax_; }
    // PWM_Min stays below PWM_Max by at least 10 and the other way round: the value set yields.
    void setPwmMin(int percent);
    void setPwmMax(int percent);
    // Both from data: PWM_Max first, then PWM_Min below it.
    void setPwmLimits(int minimum, int maximum);
    // The cross bounds the up-downs show.
    int pwmMinTop() const { return pwmMax_ - pwmStep; }
    int pwmMaxBottom() const { return pwmMin_ + pwmStep; }

    bool operator==(const PresetGrid&) const = default;

private:
    Generation generation_;
    std::vector<bool> cells_; // index k - 1
    int timeAxe_;
    int onOff_;
    int pwm_ = 0;
    int pwmMin_ = pwmMinimumLimit;
    int pwmMax_ = pwmMaximumLimit;
};

// The grid as the settings file's defaults give it (every 5th or 7th cell, 100 ms, item 2, ...).
PresetGrid settingsDefaultPresets(Generation generation);

// Whether a text names a real effect: the placeholder ("...") and the separator ("-") do not.
bool isEffectText(std::string_view text);

// "Časová osa - 100 ms / sloupec".
std::string timeStepText(int timeAxe);
// The four ruler labels for a time step, and what they show before the first update.
std::array<std::string, 4> rulerTexts(int timeAxe);
std::array<std::string, 4> initialRulerTexts();

// v5.0 relays: the shortest off and the longest on interval of each output in the looping sequence.
struct RelayIntervals {
    int minOff = 9999;
    int maxOn = 0;
};
struct RelaySpeedResult {
    std::array<RelayIntervals, 2> outputs;
    bool warn = false; // some interval above 0 and below 250 ms
};
RelaySpeedResult RelaySpeedCheck(const PresetGrid& grid);
extern const std::string_view relaySpeedQuestion; // shown through messageText()

} // namespace kolvex
