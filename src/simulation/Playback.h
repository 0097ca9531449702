#pragma once

#include "language/Generation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace kolvex {

inline constexpr int playbackColumns = 20;
// The time step before the preset page sets one, and the shortest a timer is ever given.
inline constexpr int initialPlaybackStepMs = 50;
inline constexpr int shortestPlaybackStepMs = 5;

// Outputs of a generation: rows of its preset grid.
constexpr int playbackOutputs(Generation g) {
    switch (g) {
    case Generation::V30:
        return 4;
    case Generation::V40:
        return 8;
    case Generation::V50:
        return 2;
    }
    return 0;
}

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The v4.0 brightness fields of a preset (the mode is the index of its list).
struct BrightnessFields {
    int pwm = 0;
    int pwmMin = 0;
    int pwmMax = 100;
};

// What the playback reads of one generation's preset. A preset page implements it; the playback
// only reads, once per tick, and never changes the preset.
class PlaybackSource {
public:
    virtual ~PlaybackSource() = default;
    // Column 0..19 of the grid: bit r - 1 is output r.
    virtual std::uint8_t columnBits(int column) const = 0;
    // Milliseconds per column.
    virtual int timeStepMs() const = 0;
    virtual BrightnessFields brightness() const { return {}; }
};

// A grid held as its 20 column bytes, as the module stores it.
class GridPlaybackSource final : public PlaybackSource {
public:
    GridPlaybackSource() = default;
    GridPlaybackSource(std::array<std::uint8_t, playbackColumns> columns, int stepMs,
                       BrightnessFields fields = {})
        : columns_(columns)
        , stepMs_(stepMs)
        , fields_(fields) {}

    std::uint8_t columnBits(int column) const override {
        return column >= 0 && column < playbackColumns ? columns_[static_cast<std::size_t>(column)] : 0;
    }
    int timeStepMs() const override { return stepMs_; }
    BrightnessFields brightness() const override { return fields_; }

    void setColumn(int column, std::uint8_t bits) { columns_.at(static_cast<std::size_t>(column)) = bits; }
    void setTimeStep(int stepMs) { stepMs_ = stepMs; }
    void setBrightness(BrightnessFields fields) { fields_ = fields; }

    // Every output of the generation lit in every column.
    static GridPlaybackSource full(Generation g, int stepMs, BrightnessFields fields = {});

private:
    std::array<std::uint8_t, playbackColumns> columns_{};
    int stepMs_ = initialPlaybackStepMs;
    BrightnessFields fields_;
};

// A source over a model of someone else's: the window wires a preset page's grid in with three
// functions (the brightness may be left out).
class FunctionPlaybackSource final : public PlaybackSource {
public:
    FunctionPlaybackSource(std::function<std::uint8_t(int column)> columnBits,
                           std::function<int()> timeStepMs, std::function<BrightnessFields()> brightness = {})
        : columnBits_(std::move(columnBits))
        , timeStepMs_(std::move(timeStepMs))
        , brightness_(std::move(brightness)) {}

    std::uint8_t columnBits(int column) const override { return columnBits_ ? columnBits_(column) : 0; }
    int timeStepMs() const override { return timeStepMs_ ? timeStepMs_() : initialPlaybackStepMs; }
    BrightnessFields brightness() const override { return brightness_ ? brightness_() : BrightnessFields{}; }

private:
    std::function<std::uint8_t(int)> columnBits_;
    std::function<int()> timeStepMs_;
    std::function<BrightnessFields()> brightness_;
};

// On-colours of the v4.0 outputs 1 and 2 in the automatic brightness modes.
struct RampColours {
    Rgb led1;
    Rgb led2;
};

// The ramp of a column for brightness mode pwm: modes 1 (counter-running) and 2 (together) only;
// other modes leave the colours to the brightness preview.
std::optional<RampColours> brightnessRamp(int pwm, int column);

// On-colours of outputs 1 and 2 that the brightness preview sets: for mode 0 full blue, for the
// transmitter modes 3..5 from the stick position (0..160); an empty side is left as it is.
struct PreviewColours {
    std::optional<Rgb> led1;
    std::optional<Rgb> led2;
};
inline constexpr int stickPositions = 160;
PreviewColours brightnessPreview(int pwm, int stickPosition);

// What one tick shows.
struct PlaybackStep {
    int column = 0;
    std::uint8_t outputs = 0; // bit r - 1 = output r, only the generation's outputs
    std::optional<RampColours> ramp;
};

// One generation's playback: the column counter, advanced before use and never reset.
class PlaybackChannel {
public:
    explicit PlaybackChannel(Generation generation)
        : generation_(generation) {}

    // One tick: the next column of source (an empty grid without one).
    PlaybackStep tick(const PlaybackSource* source);
    int column() const { return SimColumn_; }
    Generation generation() const { return generation_; }

private:
    Generation generation_;
    std::uint8_t SimColumn_ = 0;
};

} // namespace kolvex
