#pragma once

#include "examples/ui/ExampleParts.h"

#include <array>
#include <vector>

namespace kolvex {

// The v3.0 lighting examples: aircraft, quadcopter, boat and two lamps in parallel on each output.
// The tick mirrors the outputs onto every group whose check box is checked and sets the check
// boxes' captions; the window has no handler of its own for them.
class TView30Form final : public ExampleWindow {
    Q_OBJECT
public:
    static constexpr QSize clientSize{734, 509};

    explicit TView30Form(QWidget* mainWindow = nullptr);

    void mirror(std::uint8_t outputs) override;

private:
    struct Driven {
        ThhALed* light;
        int output;    // 1-based
        QLabel* label; // the number beside it, coloured by the tick; null where none
    };
    struct Block {
        QCheckBox* box = nullptr;
        std::vector<Driven> lights;
    };
    std::array<Block, 4> blocks_;
};

} // namespace kolvex
