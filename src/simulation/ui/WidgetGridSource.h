#pragma once

#include "simulation/Playback.h"

#include <QPointer>

#include <vector>

class QAbstractButton;
class QComboBox;
class QObject;
class QSpinBox;

namespace kolvex {

// A preset page's grid read from its controls: cell (row r, column c) is the check box
// CheckBoxNN_k with k = c * R + r, the time step the up-down udCasovaOsaNN and, on v4.0, the
// brightness mode the index of cbPWM. Controls that go away read as empty.
class WidgetGridSource final : public PlaybackSource {
public:
    WidgetGridSource(Generation generation, const QObject& page);

    // Every cell of the grid was found.
    bool complete() const;

    std::uint8_t columnBits(int column) const override;
    int timeStepMs() const override;
    BrightnessFields brightness() const override;

private:
    Generation generation_;
    std::vector<QPointer<QAbstractButton>> cells_; // cell k at k - 1
    QPointer<QSpinBox> step_;
    QPointer<QComboBox> pwm_;
};

} // namespace kolvex
