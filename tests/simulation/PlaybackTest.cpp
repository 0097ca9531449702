#include "simulation/Playback.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kolvex;

namespace {

// A grid whose column c lights the outputs of c's bits (all eight, whatever the generation).
GridPlaybackSource countingGrid(int stepMs = 50, BrightnessFields fields = {}) {
    GridPlaybackSource grid;
    for (int c = 0; c < playbackColumns; ++c)
        grid.setColumn(c, static_cast<std::uint8_t>(0xA0 + c));
    grid.setTimeStep(stepMs);
    grid.setBrightness(fields);
    return grid;
}

} // namespace

// The counter is advanced before use: column 1 first, column 0 on the 20th tick, 20 ticks a loop.
TEST(PlaybackChannel, FirstTickShowsColumnOneAndTwentyTicksMakeALoop) {
    for (Generation g : allGenerations) {
        SCOPED_TRACE(std::string(nameSuffix(g)));
        const GridPlaybackSource grid = countingGrid();
        PlaybackChannel channel(g);
        EXPECT_EQ(channel.column(), 0);
        std::vector<int> columns;
        for (int tick = 0; tick < 41; ++tick)
            columns.push_back(channel.tick(&grid).column);
        EXPECT_EQ(columns[0], 1);
        EXPECT_EQ(columns[18], 19);
        EXPECT_EQ(columns[19], 0);
        EXPECT_EQ(columns[20], 1);
        for (int tick = 0; tick + 20 < 41; ++tick)
            EXPECT_EQ(columns[tick], columns[tick + 20]);
    }
}

// A tick reads the column it shows and keeps only the generation's outputs.
TEST(PlaybackChannel, OutputsAreTheColumnBitsOfTheGenerationsOutputs) {
    const GridPlaybackSource grid = countingGrid();
    for (const auto& [g, mask] :
         {std::pair{Generation::V30, 0x0F}, {Generation::V40, 0xFF}, {Generation::V50, 0x03}}) {
        PlaybackChannel channel(g);
        for (int tick = 0; tick < 20; ++tick) {
            const PlaybackStep step = channel.tick(&grid);
            EXPECT_EQ(step.outputs, (0xA0 + step.column) & mask)
                << nameSuffix(g) << " column " << step.column;
        }
    }
    PlaybackChannel empty(Generation::V40);
    EXPECT_EQ(empty.tick(nullptr).outputs, 0);
    EXPECT_EQ(empty.column(), 1);
}

// Changing the grid or the step between ticks changes what is shown, never the column reached.
TEST(PlaybackChannel, ChangesBetweenTicksKeepTheCounter) {
    GridPlaybackSource grid = countingGrid();
    PlaybackChannel channel(Generation::V30);
    for (int tick = 0; tick < 7; ++tick)
        channel.tick(&grid);
    grid.setTimeStep(500);
    grid.setColumn(8, 0x05);
    const PlaybackStep step = channel.tick(&grid);
    EXPECT_EQ(step.column, 8);
    EXPECT_EQ(step.outputs, 0x05);
    EXPECT_EQ(channel.tick(nullptr).column, 9);
}

struct RampCase {
    int column;
    Rgb counterLed1, counterLed2; // mode 1
};

// Mode 1 runs the two outputs against each other, mode 2 together; levels 9..0 then 0..9.
TEST(BrightnessRamp, ColoursOfTheAutomaticModes) {
    const RampCase cases[] = {
        {0, {162, 162, 255}, {0, 0, 255}},    {1, {144, 144, 255}, {18, 18, 255}},
        {9, {0, 0, 255}, {162, 162, 255}},    {10, {0, 0, 255}, {162, 162, 255}},
        {11, {18, 18, 255}, {144, 144, 255}}, {19, {162, 162, 255}, {0, 0, 255}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.column);
        const auto counter = brightnessRamp(1, c.column);
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->led1, c.counterLed1);
        EXPECT_EQ(counter->led2, c.counterLed2);
        const auto together = brightnessRamp(2, c.column);
        ASSERT_TRUE(together);
        EXPECT_EQ(together->led1, c.counterLed1);
        EXPECT_EQ(together->led2, c.counterLed1);
    }
    for (int mode : {0, 3, 4, 5, -1, 6})
        EXPECT_FALSE(brightnessRamp(mode, 0)) << mode;
}

// Only v4.0 carries the ramp, and only in modes 1 and 2.
TEST(PlaybackChannel, RampOnlyOnV40InTheAutomaticModes) {
    const GridPlaybackSource counter = countingGrid(50, {1, 0, 100});
    const GridPlaybackSource manual = countingGrid(50, {3, 0, 100});
    PlaybackChannel v40(Generation::V40), v30(Generation::V30), v40manual(Generation::V40);
    for (int tick = 0; tick < 20; ++tick) {
        const PlaybackStep step = v40.tick(&counter);
        ASSERT_TRUE(step.ramp);
        EXPECT_EQ(step.ramp->led1, brightnessRamp(1, step.column)->led1);
        EXPECT_FALSE(v30.tick(&counter).ramp);
        EXPECT_FALSE(v40manual.tick(&manual).ramp);
    }
}

struct PreviewCase {
    int pwm, position;
    std::optional<int> led1, led2; // v of (v, v, 255); empty: left alone
};

// The transmitter modes follow the stick; mode 0 is full blue; the automatic modes are the ramp's.
TEST(BrightnessPreview, StickPositions) {
    const PreviewCase cases[] = {
        {0, 0, 0, 0},      {0, 120, 0, 0},  {3, 0, 160, 160},  {3, 160, 0, 0},    {3, 40, 120, 120},
        {4, 80, 0, 0},     {4, 0, 160, {}}, {4, 40, 80, {}},   {4, 160, {}, 160}, {4, 120, {}, 80},
        {5, 80, 160, 160}, {5, 0, 0, 0},    {5, 81, 158, 158}, {5, 160, 0, 0},    {1, 50, {}, {}},
        {2, 50, {}, {}},   {6, 50, {}, {}}, {-1, 50, {}, {}},
    };
    const auto blue = [](std::optional<int> v) -> std::optional<Rgb> {
        if (!v) return std::nullopt;
        const auto level = static_cast<std::uint8_t>(*v);
        return Rgb{level, level, 255};
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.pwm << " at " << c.position);
        const PreviewColours colours = brightnessPreview(c.pwm, c.position);
        EXPECT_EQ(colours.led1, blue(c.led1));
        EXPECT_EQ(colours.led2, blue(c.led2));
    }
}

// A page's model wired in through functions is read at every tick, so edits show at the next one.
TEST(FunctionPlaybackSource, ReadsTheModelAtEveryTick) {
    std::array<std::uint8_t, playbackColumns> cells{};
    int step = 100;
    int mode = 0;
    const FunctionPlaybackSource source([&](int c) { return cells[static_cast<std::size_t>(c)]; },
                                        [&] { return step; },
                                        [&] {
                                            return BrightnessFields{mode, 0, 100};
                                        });
    PlaybackChannel channel(Generation::V40);
    cells[1] = 0x81;
    EXPECT_EQ(channel.tick(&source).outputs, 0x81);
    cells[2] = 0x02;
    mode = 2;
    const PlaybackStep step2 = channel.tick(&source);
    EXPECT_EQ(step2.outputs, 0x02);
    ASSERT_TRUE(step2.ramp);
    EXPECT_EQ(step2.ramp->led1, step2.ramp->led2);
    step = 5;
    EXPECT_EQ(source.timeStepMs(), 5);
    const FunctionPlaybackSource bare({}, {});
    EXPECT_EQ(bare.columnBits(3), 0);
    EXPECT_EQ(bare.timeStepMs(), initialPlaybackStepMs);
}
