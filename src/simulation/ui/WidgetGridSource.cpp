/*
 * Reads a preset grid straight from a page's widgets. The constructor looks up every check box,
 * the step spin box and, for V40 only, the PWM combo box, once each. The PlaybackSource methods
 * then read their current state on every call.
 */
#include "simulation/ui/WidgetGridSource.h"

#include "pagekit/ui/PageWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

namespace kolvex {

WidgetGridSource::WidgetGridSource(Generation generation, const QObject& page)
    : generation_(generation) {
    const QString suffix = suffixed("", generation);
    const auto buttons = namedChildren<QAbstractButton>(page);
    const int cells = playbackOutputs(generation) * playbackColumns;
    for (int k = 1; k <= cells; ++k)
        cells_.emplace_back(buttons.value(QStringLiteral("CheckBox%1_%2").arg(suffix).arg(k)));
    step_ = page.findChild<QSpinBox*>(QStringLiteral("udCasovaOsa") + suffix);
    if (generation == Generation::V40) pwm_ = page.findChild<QComboBox*>(QStringLiteral("cbPWM"));
}

bool WidgetGridSource::complete() const {
    return std::all_of(cells_.begin(), cells_.end(), [](const auto& cell) { return !cell.isNull(); });
}

std::uint8_t WidgetGridSource::columnBits(int column) const {
    // Example with 4 outputs: column 2 reads cells_ 8..11, that is k 9..12, and a checked k 10
    // sets bit 1.
    if (column < 0 || column >= playbackColumns) return 0;
    const int outputs = playbackOutputs(generation_);
    std::uint8_t bits = 0;
    for (int r = 1; r <= outputs; ++r) {
        const QAbstractButton* cell = cells_[static_cast<std::size_t>(column * outputs + r - 1)];
        if (cell && cell->isChecked()) bits |= static_cast<std::uint8_t>(1u << (r - 1));
    }
    return bits;
}

int WidgetGridSource::timeStepMs() const {
    // A spin box that has gone away falls back to the initial step.
    return step_ ? step_->value() : initialPlaybackStepMs;
}

BrightnessFields WidgetGridSource::brightness() const {
    BrightnessFields fields;
    fields.pwm = pwm_ ? pwm_->currentIndex() : 0;
    return fields;
}

} // namespace kolvex
