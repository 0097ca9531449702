/*
 * Holds one generation's preset grid: N on/off cells, addressed 1..N or by output row and column.
 * It also holds the time step, the on/off selection and, on layouts with brightness, the PWM
 * selection and limits. The setters clamp, step or reject their input against the layout.
 * applyEffect fills the grid from an effect's rows or at random. columnBytes packs each column
 * into one byte. RelaySpeedCheck measures the shortest off run and longest on run of the first two
 * outputs across the looping pattern.
 */
#include "presets/PresetGrid.h"

#include "language/Language.h"

#include <algorithm>

namespace kolvex {

namespace {

// Clamped to [low, high], then down to the step counted from low.
int stepped(int value, int low, int high, int step) {
    // For example, 137 with low 20, high 500 and step 10 becomes 20 + 117 / 10 * 10 = 130.
    value = std::clamp(value, low, high);
    return low + (value - low) / step * step;
}

int listIndex(int index, std::size_t items) {
    // Any index outside 0..items-1 becomes noPresetSelection.
    return index >= 0 && index < static_cast<int>(items) ? index : noPresetSelection;
}

constexpr int relayShortestMs = 250;

} // namespace

const std::string_view relaySpeedQuestion = QT_TRANSLATE_NOOP(
    "Messages",
    "Příliš vysoká rychlost přepínání Relé !!! Jako nejkratší interval se doporučuje 250 ms.\r"
    "Při dlouhodobějším použití se zvyšuje riziko poškození relé v RC Kolvex !\r\rOpravdu zapsat?");

PresetGrid::PresetGrid(Generation generation)
    : generation_(generation)
    , cells_(static_cast<std::size_t>(presetLayout(generation).cells), false)
    , timeAxe_(presetLayout(generation).timeAxeInitial)
    , onOff_(presetLayout(generation).onOffInitial) {}

bool PresetGrid::cell(int k) const {
    // A k outside 1..N reads as clear, and setCell ignores it.
    if (k < 1 || k > cellCount()) return false;
    return cells_[static_cast<std::size_t>(k - 1)];
}

void PresetGrid::setCell(int k, bool set) {
    if (k < 1 || k > cellCount()) return;
    cells_[static_cast<std::size_t>(k - 1)] = set;
}

bool PresetGrid::anySet() const {
    return std::find(cells_.begin(), cells_.end(), true) != cells_.end();
}

std::uint8_t PresetGrid::columnByte(int column) const {
    unsigned byte = 0;
    for (int r = 1; r <= outputs(); ++r)
        if (cellAt(r, column)) byte |= 1u << (r - 1);
    return static_cast<std::uint8_t>(byte);
}

void PresetGrid::setColumnByte(int column, std::uint8_t byte) {
    for (int r = 1; r <= outputs(); ++r)
        setCellAt(r, column, (byte >> (r - 1)) & 1u);
}

std::array<std::uint8_t, presetColumns> PresetGrid::columnBytes() const {
    std::array<std::uint8_t, presetColumns> bytes{};
    for (int c = 1; c <= presetColumns; ++c)
        bytes[static_cast<std::size_t>(c - 1)] = columnByte(c);
    return bytes;
}

void PresetGrid::setAll(bool set) {
    std::fill(cells_.begin(), cells_.end(), set);
}

void PresetGrid::invertAll() {
    // cells_ is a std::vector<bool>, whose flip() inverts every cell.
    cells_.flip();
}

bool PresetGrid::applyEffect(int effectIndex, std::mt19937& rng) {
    const auto effects = layout().effects;
    if (effectIndex < 0 || effectIndex >= static_cast<int>(effects.size())) return false;
    const PresetEffect& effect = effects[static_cast<std::size_t>(effectIndex)];
    if (effect.kind == EffectKind::Separator) return false;

    // Cleared first, so cells that the effect's rows do not reach stay off.
    setAll(false);
    if (effect.kind == EffectKind::Random) {
        // Each cell is set with a chance of one in three (a draw of 0 out of 0..2).
        std::uniform_int_distribution<int> draw(0, 2);
        for (int k = 1; k <= cellCount(); ++k)
            setCell(k, draw(rng) == 0);
    } else {
        for (int r = 1; r <= outputs(); ++r) {
            const std::string_view row = effect.rows[static_cast<std::size_t>(r - 1)];
            // 'X' marks a set cell and any other character a clear one. A row shorter than the
            // column count leaves the remaining columns clear.
            for (int c = 1; c <= presetColumns && c <= static_cast<int>(row.size()); ++c)
                setCellAt(r, c, row[static_cast<std::size_t>(c - 1)] == 'X');
        }
    }
    // The effect's time step and on/off go through the same setters as user input; the PWM values
    // are not touched.
    setTimeAxe(effect.timeAxe);
    setOnOff(effect.onOff);
    return true;
}

void PresetGrid::setTimeAxe(int milliseconds) {
    const PresetLayout& l = layout();
    timeAxe_ = stepped(milliseconds, l.timeAxeMinimum, l.timeAxeMaximum, l.timeAxeStep);
}

void PresetGrid::setOnOff(int index) {
    onOff_ = listIndex(index, layout().onOffItems.size());
}

void PresetGrid::setPwm(int index) {
    if (!layout().hasBrightness) return;
    pwm_ = listIndex(index, pwmItems().size());
}

void PresetGrid::setPwmMin(int percent) {
    if (!layout().hasBrightness) return;
    // The top is the lower of pwmMinimumTop and pwmMinTop(); the bottom of the maximum below is
    // the higher of pwmMaximumBottom and pwmMaxBottom().
    pwmMin_ = stepped(percent, pwmMinimumLimit, std::min(pwmMinimumTop, pwmMinTop()), pwmStep);
}

void PresetGrid::setPwmMax(int percent) {
    if (!layout().hasBrightness) return;
    pwmMax_ = stepped(percent, std::max(pwmMaximumBottom, pwmMaxBottom()), pwmMaximumLimit, pwmStep);
}

void PresetGrid::setPwmLimits(int minimum, int maximum) {
    if (!layout().hasBrightness) return;
    // The maximum is set first, without pwmMaxBottom(). The minimum is then clamped with
    // pwmMinTop() as it stands after that.
    pwmMax_ = stepped(maximum, pwmMaximumBottom, pwmMaximumLimit, pwmStep);
    pwmMin_ = stepped(minimum, pwmMinimumLimit, std::min(pwmMinimumTop, pwmMinTop()), pwmStep);
}

PresetGrid settingsDefaultPresets(Generation generation) {
    PresetGrid grid(generation);
    const int divisor = grid.layout().defaultCellDivisor;
    // Every divisor-th cell is set: with a divisor of 3, cells 3, 6, 9 and so on.
    for (int k = 1; k <= grid.cellCount(); ++k)
        grid.setCell(k, k % divisor == 0);
    grid.setTimeAxe(100);
    grid.setOnOff(2);
    // setPwm and setPwmLimits do nothing on a layout without brightness.
    grid.setPwm(0);
    grid.setPwmLimits(pwmMinimumLimit, pwmMaximumLimit);
    return grid;
}

bool isEffectText(std::string_view text) {
    // An empty text, any text holding "..." such as the placeholder, and the separator do not
    // count as effects.
    return !text.empty() && text.find("...") == std::string_view::npos && text != effectSeparator;
}

std::string timeStepText(int timeAxe) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "Časová osa - %1 ms / sloupec"),
                       {QString::number(timeAxe)});
}

std::array<std::string, 4> rulerTexts(int t) {
    // Each text marks the end of a quarter of the 20 columns: with t = 50 they read 250, 500, 750
    // and 1000 ms.
    return {"[----------- " + std::to_string(5 * t) + " ms -----------,",
            ",----------- " + std::to_string(10 * t) + "ms -----------,",
            ",----------- " + std::to_string(15 * t) + "ms -----------,",
            ",----------- " + std::to_string(20 * t) + "ms ----------]"};
}

std::array<std::string, 4> initialRulerTexts() {
    return {"[----------- 250 ms -----------,", ",----------- 500 ms -----------,",
            ",----------- 750 ms -----------,", ",----------- 1000 ms --------]"};
}

RelaySpeedResult RelaySpeedCheck(const PresetGrid& grid) {
    RelaySpeedResult result;
    const int t = grid.timeAxe();
    // Only the first two outputs are checked.
    const int outputs = std::min(grid.outputs(), 2);
    for (int r = 1; r <= outputs; ++r) {
        RelayIntervals& extremes = result.outputs[static_cast<std::size_t>(r - 1)];
        int offSum = 0;
        int onSum = 0;
        bool started = false;
        const auto restart = [&] {
            offSum = 0;
            onSum = 0;
            started = true;
        };
        // Columns 11..20, then 1..18: the loop is entered in its middle so that the first change
        // only starts the measurement.
        for (int visit = 0; visit < 28; ++visit) {
            // Visit 0 gives column 11, visit 9 column 20, visit 10 column 1, and visit 27 column
            // 18.
            const int c = (10 + visit) % presetColumns + 1;
            // Column 20 is followed by column 1, since the pattern loops.
            const int next = c == presetColumns ? 1 : c + 1;
            const bool on = grid.cellAt(r, c);
            const bool nextOn = grid.cellAt(r, next);
            if (!on) offSum += t;
            if (on) onSum += t;
            // An off-to-on edge ends an off run. The first edge found, of either kind, only starts
            // the measurement, and the partial run before it is dropped.
            if (!on && nextOn && offSum < extremes.minOff) {
                if (started) {
                    extremes.minOff = offSum;
                    offSum = 0;
                } else {
                    restart();
                }
            }
            // An on-to-off edge ends an on run; it is recorded only when it is longer than the
            // longest so far.
            if (on && !nextOn && onSum > extremes.maxOn) {
                if (started) {
                    extremes.maxOn = onSum;
                    onSum = 0;
                } else {
                    restart();
                }
            }
        }
    }
    for (const RelayIntervals& extremes : result.outputs)
        for (int value : {extremes.minOff, extremes.maxOn})
            if (value > 0 && value < relayShortestMs) result.warn = true;
    return result;
}

} // namespace kolvex
