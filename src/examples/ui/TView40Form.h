#pragma once

#include "examples/ui/ExampleParts.h"

#include <array>
#include <vector>

namespace kolvex {

// The v4.0 lighting examples: aircraft, quadcopter and boat follow the outputs; the car's lights
// are switched by its own check box and its blinkers blink on their own.
class TView40Form final : public ExampleWindow {
    Q_OBJECT
public:
    static constexpr QSize clientSize{734, 548};

    explicit TView40Form(QWidget* mainWindow = nullptr);

    void mirror(std::uint8_t outputs) override;

public slots:
    void CheckBoxClick(QCheckBox* sender);
    void chbCarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    struct Driven {
        ThhALed* light;
        int output; // 1-based
    };
    struct Block {
        QCheckBox* box = nullptr;
        std::vector<Driven> lights;
    };
    std::array<Block, 3> blocks_;
    std::vector<ThhALed*> carLights_;
};

} // namespace kolvex
