#include "simulation/Playback.h"

namespace kolvex {

GridPlaybackSource GridPlaybackSource::full(Generation g, int stepMs, BrightnessFields fields) {
    std::array<std::uint8_t, playbackColumns> columns{};
    columns.fill(static_cast<std::uint8_t>((1u << playbackOutputs(g)) - 1u));
    return GridPlaybackSource(columns, stepMs, fields);
}

std::optional<RampColours> brightnessRamp(int pwm, int column) {
    if (pwm != 1 && pwm != 2) return std::nullopt;
    if (column < 0 || column >= playbackColumns) return std::nullopt;
    // Level 9..0 over the first ten columns, 0..9 over the last ten; paler is dimmer.
    const int level = column <= 9 ? 9 - column : column - 10;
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

PlaybackStep PlaybackChannel::tick(const PlaybackSource* source) {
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
