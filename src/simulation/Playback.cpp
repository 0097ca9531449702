/*
 * Turns a preset grid into what each playback tick shows. PlaybackChannel advances its column,
 * masks the source's bits to the generation's outputs and, for v4.0, adds the ramp colours of
 * brightness modes 1 and 2. brightnessPreview gives the colours that the stick position sets for
 * the other modes.
 */
#include "simulation/Playback.h"

namespace kolvex {

GridPlaybackSource GridPlaybackSource::full(Generation g, int stepMs, BrightnessFields fields) {
    std::array<std::uint8_t, playbackColumns> columns{};
    // v4.0 has 8 outputs, so each column gets 0xFF; v3.0 gets 0x0F and v5.0 gets 0x03.
    columns.fill(static_cast<std::uint8_t>((1u << playbackOutputs(g)) - 1u));
    return GridPlaybackSource(columns, stepMs, fields);
}

std::optional<RampColours> brightnessRamp(int pwm, int column) {
    if (pwm != 1 && pwm != 2) return std::nullopt;
    if (column < 0 || column >= playbackColumns) return std::nullopt;
    // Level 9..0 over the first ten columns, 0..9 over the last ten; paler is dimmer.
    const int level = column <= 9 ? 9 - column : column - 10;
    // Column 3 gives level 6 and whitening 108, so output 1 is (108,108,255); in mode 1, output 2
    // gets 162 - 108 = 54, the mirrored ramp.
    const auto whitening = static_cast<std::uint8_t>(18 * level);
    RampColours colours;
    colours.led1 = {whitening, whitening, 255};
    if (pwm == 2) {
        colours.led2 = colours.led1;
    } else {
        const auto other = static_cast<std::uint8_t>(162 - whitening);
        colours.led2 = {other, other, 255};
    }
    return colours;
}

namespace {

// (v, v, 255): full blue at 0, paler (dimmer) as v grows.
Rgb dimmedBlue(int v) {
    const auto level = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    return {level, level, 255};
}

} // namespace

PreviewColours brightnessPreview(int pwm, int p) {
    switch (pwm) {
    case 0:
        return {dimmedBlue(0), dimmedBlue(0)};
    case 3:
        // Paler towards position 0: position 40 gives 120, and 160 gives full blue.
        return {dimmedBlue(stickPositions - p), dimmedBlue(stickPositions - p)};
    case 4: {
        // Counter-running: below the middle only output 1 dims, above it only output 2; both full at the
        // middle.
        PreviewColours colours;
        if (p <= stickPositions / 2) colours.led1 = dimmedBlue(stickPositions - 2 * p);
        if (p >= stickPositions / 2) colours.led2 = dimmedBlue(2 * p - stickPositions);
        return colours;
    }
    case 5: {
        // Palest at the middle: positions 40 and 120 both give 80, and 80 gives 160; dimmedBlue
        // clamps any value outside 0..255.
        const int v = p <= stickPositions / 2 ? 2 * p : 2 * (stickPositions - p);
        return {dimmedBlue(v), dimmedBlue(v)};
    }
    default:
        return {};
    }
}

PlaybackStep PlaybackChannel::tick(const PlaybackSource* source) {
    // Advanced before use, so the first tick shows column 1, and column 0 follows column 19.
    SimColumn_ = SimColumn_ >= playbackColumns - 1 ? 0 : static_cast<std::uint8_t>(SimColumn_ + 1);
    PlaybackStep step;
    step.column = SimColumn_;
    if (!source) return step;
    const unsigned mask = (1u << playbackOutputs(generation_)) - 1u;
    step.outputs = static_cast<std::uint8_t>(source->columnBits(SimColumn_) & mask);
    if (generation_ == Generation::V40) step.ramp = brightnessRamp(source->brightness().pwm, SimColumn_);
    return step;
}

} // namespace kolvex
