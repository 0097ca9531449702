/*
 * Checks the preset grid model and its helpers through their public calls: effects drawn into each
 * generation's grid, cell numbering and per-column output bytes, clamping of the time step, list
 * and brightness values, the display texts, the effect selector's placeholder entry, the relay
 * switching check on v5.0 and the brightness preview. Each test builds its own PresetGrid or
 * EffectSelector, so tests share no state. Random effects take a seeded std::mt19937 so their
 * results repeat.
 */
#include "presets/PresetGrid.h"
#include "presets/BrightnessPreview.h"
#include "presets/EffectSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolvex {
namespace {

// The effects as the tables draw them: one text per output, columns 1..20, X set.
struct EffectFixture {
    // Generation the fixture is drawn against. Its rows show four outputs on V30, eight on V40 and
    // two on V50.
    Generation generation;
    // Position in the generation's effect list. On V30 and V40, 6 is the separator and 12 the
    // random effect, so neither appears in this table.
    int index;
    const char* name;
    int timeAxe; // after clamping
    int onOff;
    // Expected drawing, one 20-character string per output from output 1 down, in the form drawn()
    // produces.
    std::vector<std::string> rows;
};

// Effects 6 and 12 are absent because the separator draws nothing and the random effect is tested
// by its statistics. The V50 list holds only two effects.
const EffectFixture effectFixtures[] = {
    {Generation::V30,
     0,
     "Antikolizní - letadla, heli, apd.",
     50,
     2,
     {"..........XX........", "..XX.XX.............", "XX..................", "..XX.XX............."}},
    {Generation::V30,
     1,
     "Poziční - letadla, heli, apd.",
     25,
     3,
     {"XXXXXXXXXXXXXXXXXXXX", "XXX...XXX...........", "XXXXXXXXXXXXXXXXXXXX", "...XXX...XXX........"}},
    {Generation::V30,
     2,
     "Heli",
     50,
     2,
     {"XXXXXXXXXX..........", ".X..X..X............", "............XX..XX..", "XXXXXXXXXXXXXXXXXXXX"}},
    {Generation::V30,
     3,
     "Maják",
     75,
     2,
     {"X...X...X...X...X...", ".X...X...X...X...X..", "..X...X...X...X...X.", "...X...X...X...X...X"}},
    {Generation::V30,
     4,
     "Maják II",
     50,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX..........", "..........XXXXXXXXXX", "..........XXXXXXXXXX"}},
    {Generation::V30,
     5,
     "Knight Rider - mini K.I.T.T. efekt",
     50,
     2,
     {"XXXXX..........XXXXX", ".XXXXXXX....XXXXXXX.", "..XXXXXXX..XXXXXXX..", ".....XXXXXXXXXX....."}},
    {Generation::V30,
     7,
     "Sinusovka",
     100,
     2,
     {"X.......XXX.......XX", ".X.....X...X.....X..", "..X...X.....X...X...", "...XXX.......XXX...."}},
    {Generation::V30,
     8,
     "Sinusovky křížem",
     100,
     2,
     {"X..XXX..XXX..XXX..XX", ".XX...XX...XX...XX..", ".XX...XX...XX...XX..", "X..XXX..XXX..XXX..XX"}},
    {Generation::V30,
     9,
     "Obdelník",
     100,
     2,
     {"XXXX..XXXX..XXXX..XX", "X..X..X..X..X..X..X.", "X..X..X..X..X..X..X.", "X..XXXX..XXXX..XXXX."}},
    {Generation::V30,
     10,
     "Pila",
     100,
     2,
     {"X.....X.....X.....X.", ".X...X.X...X.X...X..", "..X.X...X.X...X.X...", "...X.....X.....X...."}},
    {Generation::V30,
     11,
     "Záblesky",
     100,
     2,
     {"X...X...X...........", "X...X...X...........", "..........X..X..X..X", "..........X..X..X..X"}},
    {Generation::V40,
     0,
     "Antikolizní - letadla, heli, apd.",
     50,
     2,
     {"..........XX........", "..XX.XX.............", "XX..................", "..XX.XX.............",
      "............XX...XX.", "............XX...XX.", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX"}},
    {Generation::V40,
     1,
     "Poziční - letadla, heli, apd.",
     25,
     3,
     {"XXXXXXXXXXXXXXXXXXXX", "XXX...XXX...........", "XXXXXXXXXXXXXXXXXXXX", "...XXX...XXX........",
      "..XXX...XXX.........", ".....XXX...XXX......", "........XXX...XXX...", "...........XXX...XXX"}},
    {Generation::V40,
     2,
     "Heli",
     50,
     2,
     {"XXXXXXXXXX..........", ".X..X..X............", "............XX..XX..", "XXXXXXXXXXXXXXXXXXXX",
      "X.....X.............", ".X...X.X............", "..X.X...X...........", "...X.....X.........."}},
    {Generation::V40,
     3,
     "Maják",
     25,
     2,
     {"XX..................", "..XXX...............", ".....XX.............", ".......XXX..........",
      "..........XX........", "............XXX.....", "...............XX...", ".................XXX"}},
    {Generation::V40,
     4,
     "Maják II",
     80,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX..........", "XXXXXXXXXX..........", "XXXXXXXXXX..........",
      "..........XXXXXXXXXX", "..........XXXXXXXXXX", "..........XXXXXXXXXX", "..........XXXXXXXXXX"}},
    {Generation::V40,
     5,
     "Knight Rider - K.I.T.T. efekt",
     50,
     2,
     {"XXXX.............XXX", ".XXXX...........XXXX", "..XXXX.........XXXX.", "...XXXX.......XXXX..",
      "....XXXX.....XXXX...", ".....XXXX...XXXX....", "......XXXX.XXXX.....", ".......XXXXXXX......"}},
    {Generation::V40,
     7,
     "Sinusovka",
     100,
     2,
     {"X.......XXX.......XX", ".X.....X...X.....X..", "..X...X.....X...X...", "...XXX.......XXX....",
      "....................", "....................", "....................", "...................."}},
    {Generation::V40,
     8,
     "Sinusovky křížem",
     100,
     2,
     {"X..XXX..XXX..XXX..XX", ".XX...XX...XX...XX..", ".XX...XX...XX...XX..", "X..XXX..XXX..XXX..XX",
      "....................", "....................", "....................", "...................."}},
    {Generation::V40,
     9,
     "Obdelník",
     100,
     2,
     {"XXXX..XXXX..XXXX..XX", "X..X..X..X..X..X..X.", "X..X..X..X..X..X..X.", "X..XXXX..XXXX..XXXX.",
      "....................", "....................", "....................", "...................."}},
    {Generation::V40,
     10,
     "Pila",
     100,
     2,
     {"X.....X.....X.....X.", ".X...X.X...X.X...X..", "..X.X...X.X...X.X...", "...X.....X.....X....",
      "....................", "....................", "....................", "...................."}},
    {Generation::V40,
     11,
     "Záblesky",
     100,
     2,
     {"X...X...X...........", "X...X...X...........", "..........X..X..X..X", "..........X..X..X..X",
      "X...................", "X.X.................", "..X.X...............", "....X..............."}},
    {Generation::V50, 0, "50 / 0", 50, 2, {"XXXXXXXXXX..........", "XXXXXXXXXX.........."}},
    {Generation::V50, 1, "50 / 0 -  0 / 50", 50, 3, {"XXXXXXXXXX..........", "..........XXXXXXXXXX"}},
};

// Renders the grid as the fixtures write it: row r is output r, with an X for each set cell in
// columns 1 to presetColumns. Both loops are 1-based like cellAt.
std::vector<std::string> drawn(const PresetGrid& grid) {
    std::vector<std::string> rows;
    for (int r = 1; r <= grid.outputs(); ++r) {
        std::string row;
        for (int c = 1; c <= presetColumns; ++c)
            row += grid.cellAt(r, c) ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

// For every fixture this checks the effect's name in the layout, the cells it draws, and the time
// step and on/off selection it sets.
TEST(PresetEffects, EveryTableEffectDrawsItsRowsTimeStepAndMode) {
    std::mt19937 rng(1);
    for (const EffectFixture& f : effectFixtures) {
        SCOPED_TRACE(f.name);
        PresetGrid grid(f.generation);
        // Filling every cell first makes the comparison fail if an effect only adds cells instead
        // of redrawing the whole grid.
        grid.setAll(true); // the effect starts from a cleared grid
        const auto effects = grid.layout().effects;
        // ASSERT stops at a short list before the next line indexes past its end.
        ASSERT_LT(f.index, static_cast<int>(effects.size()));
        EXPECT_EQ(effects[static_cast<std::size_t>(f.index)].name, f.name);
        // One generator serves the whole loop, so these effects must draw the same rows whatever
        // state it is in.
        ASSERT_TRUE(grid.applyEffect(f.index, rng));
        EXPECT_EQ(drawn(grid), f.rows);
        EXPECT_EQ(grid.timeAxe(), f.timeAxe);
        EXPECT_EQ(grid.onOff(), f.onOff);
    }
}

// V30 and V40 share a 13-entry shape: six effects, the separator at 6, five more, and the random
// entry at 12.
TEST(PresetEffects, ListsHaveTheirSizesSeparatorAndRandomEntry) {
    for (Generation g : {Generation::V30, Generation::V40}) {
        const auto effects = presetLayout(g).effects;
        ASSERT_EQ(effects.size(), 13u);
        EXPECT_EQ(effects[6].name, "-");
        EXPECT_EQ(effects[12].name, "Náhodné generování");
    }
    ASSERT_EQ(presetLayout(Generation::V50).effects.size(), 2u);
    // Two blanks after the hyphen.
    EXPECT_EQ(presetLayout(Generation::V50).effects[1].name, "50 / 0 -  0 / 50");
}

// applyEffect returns false both for the separator and for an index one past the list's end, and
// leaves cells and values untouched.
TEST(PresetEffects, SeparatorChangesNothing) {
    std::mt19937 rng(1);
    // The settings defaults give a non-empty grid, so an accidental clear would show in the
    // comparison.
    PresetGrid grid = settingsDefaultPresets(Generation::V40);
    const PresetGrid before = grid;
    EXPECT_FALSE(grid.applyEffect(6, rng));
    EXPECT_FALSE(grid.applyEffect(13, rng));
    EXPECT_EQ(grid, before);
}

// Random generation on V40 replaces any time step and on/off selection with 100 and 2, and sets
// each cell with a chance of about one third.
TEST(PresetEffects, RandomSetsAboutEveryThirdCellWithItsTimeStepAndMode) {
    std::mt19937 rng(12345);
    int set = 0;
    int cells = 0;
    // 50 grids of 160 cells give 8000 draws; cells / 3 is 2666 after integer division.
    for (int round = 0; round < 50; ++round) {
        PresetGrid grid(Generation::V40);
        grid.setAll(true);
        // 300 is within range, so finding 100 afterwards proves the effect sets the step rather
        // than the setter clamping it.
        grid.setTimeAxe(300);
        grid.setOnOff(7);
        ASSERT_TRUE(grid.applyEffect(12, rng));
        EXPECT_EQ(grid.timeAxe(), 100);
        EXPECT_EQ(grid.onOff(), 2);
        for (int k = 1; k <= grid.cellCount(); ++k)
            set += grid.cell(k);
        cells += grid.cellCount();
    }
    // 8000 draws of p = 1/3: the standard deviation is about 42 cells.
    EXPECT_NEAR(set, cells / 3, 250);
}

// One cell given both by its number k and by its output and column, for one generation.
struct CellCase {
    Generation generation;
    int k;
    int output;
    int column;
};

// Cells are numbered down each column first: k = (column − 1) × outputs + output. V40 with 8
// outputs puts output 1, column 2 at k = 9; V30 with 4 puts output 3, column 2 at k = 7. A set
// cell appears as bit output − 1 of its own column byte and in no other column.
TEST(PresetGridCells, NumberingAndColumnBits) {
    for (const CellCase& c : {CellCase{Generation::V40, 9, 1, 2}, CellCase{Generation::V30, 80, 4, 20},
                              CellCase{Generation::V50, 40, 2, 20}, CellCase{Generation::V40, 1, 1, 1},
                              CellCase{Generation::V40, 160, 8, 20}, CellCase{Generation::V30, 7, 3, 2}}) {
        PresetGrid grid(c.generation);
        EXPECT_EQ(PresetGrid::cellNumber(grid.outputs(), c.output, c.column), c.k);
        grid.setCell(c.k, true);
        EXPECT_TRUE(grid.cellAt(c.output, c.column));
        for (int column = 1; column <= presetColumns; ++column)
            EXPECT_EQ(grid.columnByte(column), column == c.column ? 1u << (c.output - 1) : 0u)
                << c.k << " column " << column;
    }
}

// Column bytes are masked to the generation's outputs. On V50, 0xFE keeps only bit 1, so 0x02
// reads back and output 1 stays clear.
TEST(PresetGridCells, ColumnBytesIgnoreBitsAboveTheOutputs) {
    PresetGrid grid(Generation::V50);
    grid.setColumnByte(3, 0xFE);
    EXPECT_FALSE(grid.cellAt(1, 3));
    EXPECT_TRUE(grid.cellAt(2, 3));
    EXPECT_EQ(grid.columnByte(3), 0x02);
    // V30 keeps the low four bits: 0xF9 gives 0x09, which is outputs 1 and 4 of column 20. Those
    // are cells 77 and 80, while 78 (output 2) stays clear.
    PresetGrid v30(Generation::V30);
    v30.setColumnByte(20, 0xF9);
    EXPECT_EQ(v30.columnByte(20), 0x09);
    EXPECT_TRUE(v30.cell(80));
    EXPECT_TRUE(v30.cell(77));
    EXPECT_FALSE(v30.cell(78));
}

// invertAll undoes itself, inverting a full grid empties it, and a full V40 grid reads 0xFF in
// every column because all eight bits are outputs.
TEST(PresetGridCells, SetClearInvert) {
    PresetGrid grid = settingsDefaultPresets(Generation::V40);
    const PresetGrid before = grid;
    grid.invertAll();
    EXPECT_NE(grid, before);
    // The defaults set every seventh cell, so inverting turns cell 1 on and cell 7 off.
    EXPECT_TRUE(grid.cell(1));
    EXPECT_FALSE(grid.cell(7));
    grid.invertAll();
    EXPECT_EQ(grid, before);
    grid.setAll(true);
    grid.invertAll();
    EXPECT_FALSE(grid.anySet());
    grid.setAll(true);
    for (int column = 1; column <= presetColumns; ++column)
        EXPECT_EQ(grid.columnByte(column), 0xFF);
}

// These cases fix a range of 5 to 500 ms on V30 and V40 and 50 to 500 ms on V50. Values round down
// to a multiple of 5: 33 becomes 30, 57 becomes 55, and 255 stays.
TEST(PresetGridValues, TimeStepClampedToRangeAndSteps) {
    struct Case {
        Generation generation;
        int given;
        int kept;
    };
    for (const Case& c :
         {Case{Generation::V40, 0, 5}, Case{Generation::V40, 1275, 500}, Case{Generation::V40, 33, 30},
          Case{Generation::V40, 255, 255}, Case{Generation::V30, -4, 5}, Case{Generation::V50, 25, 50},
          Case{Generation::V50, 45, 50}, Case{Generation::V50, 57, 55}, Case{Generation::V50, 501, 500}}) {
        PresetGrid grid(c.generation);
        grid.setTimeAxe(c.given);
        EXPECT_EQ(grid.timeAxe(), c.kept) << c.given;
    }
}

// An index beyond a list leaves nothing selected rather than being clamped. V50's on/off list ends
// at 8, V40's reaches 9, and the PWM list ends at 5.
TEST(PresetGridValues, ListIndexesOutsideTheListsLeaveNoSelection) {
    PresetGrid v50(Generation::V50);
    v50.setOnOff(8);
    EXPECT_EQ(v50.onOff(), 8);
    v50.setOnOff(9); // v5.0 has no item 9
    EXPECT_FALSE(v50.onOffSelected());
    PresetGrid v40(Generation::V40);
    v40.setOnOff(9);
    EXPECT_EQ(v40.onOff(), 9);
    v40.setPwm(6);
    EXPECT_FALSE(v40.pwmSelected());
    v40.setPwm(255);
    EXPECT_FALSE(v40.pwmSelected());
    v40.setPwm(5);
    EXPECT_EQ(v40.pwm(), 5);
}

// Fresh grids start empty with a 100 ms step. Only the on/off default differs by generation, and
// V40 starts its brightness limits at 0 and 100.
TEST(PresetGridValues, InitialValuesPerGeneration) {
    EXPECT_EQ(PresetGrid(Generation::V30).onOff(), 2);
    EXPECT_EQ(PresetGrid(Generation::V40).onOff(), 0);
    EXPECT_EQ(PresetGrid(Generation::V50).onOff(), 6);
    for (Generation g : allGenerations) {
        EXPECT_EQ(PresetGrid(g).timeAxe(), 100);
        EXPECT_FALSE(PresetGrid(g).anySet());
    }
    const PresetGrid v40(Generation::V40);
    EXPECT_EQ(v40.pwm(), 0);
    EXPECT_EQ(v40.pwmMin(), 0);
    EXPECT_EQ(v40.pwmMax(), 100);
}

// The limits stay 10 apart: the maximum's lower bound is minimum + 10 and the minimum's upper
// bound is maximum − 10. A setter holds its value at that bound instead of moving the other limit.
TEST(PresetGridValues, BrightnessLimitsKeepTheirCrossBounds) {
    PresetGrid grid(Generation::V40);
    grid.setPwmMin(50);
    EXPECT_EQ(grid.pwmMin(), 50);
    EXPECT_EQ(grid.pwmMaxBottom(), 60);
    grid.setPwmMax(40); // below its bound: held at 60
    EXPECT_EQ(grid.pwmMax(), 60);
    grid.setPwmMin(0);
    grid.setPwmMax(40);
    EXPECT_EQ(grid.pwmMax(), 40);
    EXPECT_EQ(grid.pwmMinTop(), 30);
    // 90 exceeds the top of 30 set by the maximum of 40, so the minimum stops at 30.
    grid.setPwmMin(90);
    EXPECT_EQ(grid.pwmMin(), 30);
    // From data: the maximum first, the minimum below it; both on their 10 % steps.
    grid.setPwmLimits(90, 50);
    EXPECT_EQ(grid.pwmMax(), 50);
    // setPwmLimits(90, 50) stores the maximum 50 first, then holds 90 at 50 − 10 = 40.
    EXPECT_EQ(grid.pwmMin(), 40);
    // Out-of-range data goes to the ends of the range: −5 becomes 0 and 1000 becomes 100.
    grid.setPwmLimits(-5, 1000);
    EXPECT_EQ(grid.pwmMin(), 0);
    EXPECT_EQ(grid.pwmMax(), 100);
    // Data values round down to tens: 25 becomes 20 and 77 becomes 70.
    grid.setPwmLimits(25, 77);
    EXPECT_EQ(grid.pwmMin(), 20);
    EXPECT_EQ(grid.pwmMax(), 70);
}

// The ruler splits the 20 columns into four texts of five columns each. At 500 ms per column they
// read 2500, 5000, 7500 and 10000 ms, and at 5 ms the first reads 25 ms. Spacing and dash counts
// differ between texts and are compared exactly.
TEST(PresetTexts, TimeStepAndRuler) {
    EXPECT_EQ(timeStepText(100), "Časová osa - 100 ms / sloupec");
    EXPECT_EQ(rulerTexts(500), (std::array<std::string, 4>{
                                   "[----------- 2500 ms -----------,", ",----------- 5000ms -----------,",
                                   ",----------- 7500ms -----------,", ",----------- 10000ms ----------]"}));
    EXPECT_EQ(rulerTexts(5)[0], "[----------- 25 ms -----------,");
    EXPECT_EQ(initialRulerTexts()[3], ",----------- 1000 ms --------]");
}

// Settings defaults set every fifth cell on V30 and every seventh on V40, and select on/off item 2
// on V30 and V50.
TEST(PresetSettingsDefaults, EveryFifthOrSeventhCell) {
    const PresetGrid v30 = settingsDefaultPresets(Generation::V30);
    const PresetGrid v40 = settingsDefaultPresets(Generation::V40);
    for (int k = 1; k <= 80; ++k)
        EXPECT_EQ(v30.cell(k), k % 5 == 0) << k;
    for (int k = 1; k <= 160; ++k)
        EXPECT_EQ(v40.cell(k), k % 7 == 0) << k;
    EXPECT_EQ(v30.onOff(), 2);
    EXPECT_EQ(settingsDefaultPresets(Generation::V50).onOff(), 2);
}

// ---- effect selector ----

TEST(EffectSelectorStates, PlaceholderComesAndGoes) {
    // A V40 selector starts with nothing current and its 13 effect names.
    EffectSelector selector(Generation::V40);
    EXPECT_EQ(selector.currentIndex(), -1);
    EXPECT_EQ(selector.entries().size(), 13u);

    // Closing without a choice: the placeholder is inserted and selected, once.
    selector.closeUp();
    EXPECT_EQ(selector.entries().front(), "Předvolené efekty ...");
    EXPECT_EQ(selector.currentIndex(), 0);
    selector.closeUp();
    EXPECT_EQ(selector.entries().size(), 14u);

    // Opening removes it; the user picks "Heli", which is effect 2 whatever stood before.
    selector.dropDown();
    EXPECT_EQ(selector.entries().size(), 13u);
    EXPECT_EQ(selector.currentIndex(), -1);
    // select returns the effect index, which equals the entry index while no placeholder stands in
    // the list.
    EXPECT_EQ(selector.select(2), 2);
    selector.closeUp();
    EXPECT_EQ(selector.currentText(), "Heli");

    // Set/clear/invert: placeholder inserted and selected; a second press inserts nothing more.
    selector.markEdited();
    EXPECT_EQ(selector.currentIndex(), 0);
    EXPECT_EQ(selector.entries().size(), 14u);
    selector.markEdited();
    EXPECT_EQ(selector.entries().size(), 14u);
    // With the placeholder standing first, entry 3 is "Heli": effect 2.
    EXPECT_EQ(selector.select(3), 2);
    // Entry 0 is the placeholder and yields −1 for no effect, the same as the separator.
    EXPECT_EQ(selector.select(0), -1);
    EXPECT_EQ(selector.select(7), -1); // the separator
    // Closing with the placeholder current keeps it at 0 and adds no second one.
    selector.closeUp();
    EXPECT_EQ(selector.currentIndex(), 0);
}

// markSaved swaps a plain effect name for the placeholder but keeps a name that contains a full
// stop. In that case it adds no entry.
TEST(EffectSelectorStates, SavingMarksOnlyNamesWithoutFullStop) {
    EffectSelector selector(Generation::V40);
    selector.select(2); // "Heli"
    selector.markSaved();
    EXPECT_EQ(selector.currentText(), "Předvolené efekty ...");
    EffectSelector kitt(Generation::V40);
    kitt.select(5); // "Knight Rider - K.I.T.T. efekt"
    kitt.markSaved();
    EXPECT_EQ(kitt.currentText(), "Knight Rider - K.I.T.T. efekt");
    EXPECT_EQ(kitt.entries().size(), 13u);
}

// markEdited compares only the current text with the placeholder. After an effect is selected, the
// existing placeholder at 0 no longer counts, so a second one is inserted, giving 15 entries.
TEST(EffectSelectorStates, MarkEditedLooksOnlyAtTheCurrentText) {
    EffectSelector selector(Generation::V30);
    selector.closeUp(); // placeholder at 0
    EXPECT_EQ(selector.select(1), 0);
    selector.markEdited(); // a second placeholder: only the current text decides
    EXPECT_EQ(selector.entries().size(), 15u);
    EXPECT_EQ(selector.currentIndex(), 0);
    // Neither placeholder counts: the entry after both is effect 0, "-" is still the separator.
    EXPECT_EQ(selector.select(1), -1);
    EXPECT_EQ(selector.select(2), 0);
    // Entry 5 is effect 3 (5 − 2). Entry 8 is effect 6, the separator, and entry 14 is effect 12,
    // the random entry.
    EXPECT_EQ(selector.select(5), 3);
    EXPECT_EQ(selector.select(8), -1);
    EXPECT_EQ(selector.select(14), 12);
}

// ---- relay check (v5.0) ----

PresetGrid relayGrid(int timeAxe, const std::string& output1,
                     const std::string& output2 = std::string(20, '.')) {
    // Builds a V50 grid from two 20-character strings, one per output, with X for an on column.
    // Output 2 defaults to all off.
    PresetGrid grid(Generation::V50);
    grid.setTimeAxe(timeAxe);
    for (int c = 1; c <= presetColumns; ++c) {
        grid.setCellAt(1, c, output1[static_cast<std::size_t>(c - 1)] == 'X');
        grid.setCellAt(2, c, output2[static_cast<std::size_t>(c - 1)] == 'X');
    }
    return grid;
}

// Each case drives output 1 only, so output 2 reports 9999 and 0 in every case. half_on's
// 10-column on run at 50 ms gives maxOn 500 while minOff stays 9999. The warning comes with
// alternating 50 ms columns but not at 250 ms.
TEST(RelaySpeed, TableOfIntervals) {
    struct Case {
        const char* name;
        int timeAxe;
        std::string output1;
        int minOff;
        int maxOn;
        bool warn;
    };
    const Case cases[] = {
        {"alternate_fast", 50, "X.X.X.X.X.X.X.X.X.X.", 50, 200, true},
        {"alternate_slow", 250, "X.X.X.X.X.X.X.X.X.X.", 250, 1000, false},
        {"half_on", 50, "XXXXXXXXXX..........", 9999, 500, false},
        {"never_changes", 50, "XXXXXXXXXXXXXXXXXXXX", 9999, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RelaySpeedResult result = RelaySpeedCheck(relayGrid(c.timeAxe, c.output1));
        EXPECT_EQ(result.outputs[0].minOff, c.minOff);
        EXPECT_EQ(result.outputs[0].maxOn, c.maxOn);
        EXPECT_EQ(result.outputs[1].minOff, 9999);
        EXPECT_EQ(result.outputs[1].maxOn, 0);
        EXPECT_EQ(result.warn, c.warn);
    }
}

// The check covers output 2 too: its runs of two columns last 200 ms at 100 ms per column and
// warn, but last 600 ms at 300 ms and do not.
TEST(RelaySpeed, SecondOutputWarnsToo) {
    EXPECT_TRUE(RelaySpeedCheck(relayGrid(100, std::string(20, '.'), "XX..XX..XX..XX..XX..")).warn);
    EXPECT_FALSE(RelaySpeedCheck(relayGrid(300, std::string(20, '.'), "XX..XX..XX..XX..XX..")).warn);
}

} // namespace
} // namespace kolvex

namespace kolvex {
namespace {

// stickPreview maps a stick position p from 0 to 160 to LED shades. Mode 3 gives 160 − p on both
// LEDs (p = 40 gives 120). Mode 4 lights led1 below the centre 80 and led2 above it with |80 − p|
// × 2, so p = 30 gives 100. Mode 5 peaks at 160 in the centre and falls by 2 per step, so p = 81
// gives 158. Modes 0 and 2 give no shade.
TEST(BrightnessPreviewTable, StickPositionsPerMode) {
    struct Case {
        int mode;
        int p;
        std::optional<int> led1;
        std::optional<int> led2;
    };
    for (const Case& c :
         {Case{3, 0, 160, 160}, Case{3, 160, 0, 0}, Case{3, 40, 120, 120}, Case{4, 80, 0, 0},
          Case{4, 0, 160, std::nullopt}, Case{4, 160, std::nullopt, 160}, Case{4, 30, 100, std::nullopt},
          Case{5, 80, 160, 160}, Case{5, 0, 0, 0}, Case{5, 81, 158, 158}, Case{5, 160, 0, 0},
          Case{0, 50, std::nullopt, std::nullopt}, Case{2, 50, std::nullopt, std::nullopt}}) {
        const PreviewShades shades = stickPreview(c.mode, c.p);
        EXPECT_EQ(shades.led1, c.led1) << c.mode << " " << c.p;
        EXPECT_EQ(shades.led2, c.led2) << c.mode << " " << c.p;
    }
}

// Mode 0 shows white panels and full blue LEDs with the stick and limits disabled. Modes 3, 4 and
// 5 place the stick at 0, 80 and 80, and mode 5 enables the limits. Modes 1 and 2 and the
// out-of-range −1 and 9 turn every flag off.
TEST(BrightnessPreviewTable, ModeView) {
    const BrightnessModeView none = brightnessModeView(0);
    EXPECT_TRUE(none.panelsWhite && none.ledsFullBlue);
    EXPECT_FALSE(none.stickEnabled || none.limitsEnabled);
    EXPECT_EQ(brightnessModeView(3).stick, 0);
    EXPECT_EQ(brightnessModeView(4).stick, 80);
    EXPECT_EQ(brightnessModeView(5).stick, 80);
    EXPECT_FALSE(brightnessModeView(1).stick);
    for (int mode : {1, 2, -1, 9}) {
        const BrightnessModeView view = brightnessModeView(mode);
        EXPECT_FALSE(view.panelsWhite || view.stickEnabled || view.limitsEnabled || view.ledsFullBlue)
            << mode;
    }
    EXPECT_TRUE(brightnessModeView(5).limitsEnabled);
}

} // namespace
} // namespace kolvex
