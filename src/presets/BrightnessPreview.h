#pragma once

#include <optional>

namespace kolvex {

// The v4.0 brightness preview: the lit colour of the LEDs of outputs 1 and 2 is (v, v, 255), v = 0
// full brightness, v = 160 the dimmest shown. The stick stand-in tbSim runs 0..160.
inline constexpr int stickPositions = 160;
inline constexpr int stickMiddle = stickPositions / 2;

struct PreviewShades {
    std::optional<int> led1; // none: unchanged
    std::optional<int> led2;
};

// From the transmitter modes 3, 4 and 5 and the stick position; other modes change nothing.
PreviewShades stickPreview(int mode, int position);

// The brightness-mode update's own choices for a mode (index 0..5, or one the list does not have).
struct BrightnessModeView {
    bool panelsWhite;         // mode 0: white panels; otherwise light grey
    bool stickEnabled;        // tbSim
    bool limitsEnabled;       // eMinPWM, udPwmMin, eMaxPWM, udPwmMax
    std::optional<int> stick; // where the mode puts the stick, none: where it stands
    bool ledsFullBlue;        // mode 0: both LEDs (0, 0, 255)
};
BrightnessModeView brightnessModeView(int mode);

} // namespace kolvex
