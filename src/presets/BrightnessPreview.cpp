#include "presets/BrightnessPreview.h"

namespace kolvex {

PreviewShades stickPreview(int mode, int p) {
    switch (mode) {
    case 3:
        return {stickPositions - p, stickPositions - p};
    case 4: {
        // At the middle both rows apply: both LEDs at full brightness.
        PreviewShades shades;
        if (p <= stickMiddle) shades.led1 = stickPositions - 2 * p;
        if (p >= stickMiddle) shades.led2 = 2 * p - stickPositions;
        return shades;
    }
    case 5: {
        const int v = p <= stickMiddle ? 2 * p : 2 * (stickPositions - p);
        return {v, v};
    }
    default:
        return {};
    }
}

BrightnessModeView brightnessModeView(int mode) {
    BrightnessModeView view{};
    view.panelsWhite = mode == 0;
    view.ledsFullBlue = mode == 0;
    // A mode the list does not have counts as a regulated one with its controls disabled.
    const bool transmitter = mode >= 3 && mode <= 5;
    view.stickEnabled = transmitter;
    view.limitsEnabled = transmitter;
    if (mode == 3) view.stick = 0;
    if (mode == 4 || mode == 5) view.stick = stickMiddle;
    return view;
}

} // namespace kolvex
