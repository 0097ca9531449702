/*
 * Holds the constant tables behind each generation's preset grid and hands them out by generation.
 * These are the OnOff list items, v4.0's brightness list, the predefined effects and one
 * PresetLayout record per generation. Display texts are stored untranslated and wrapped in
 * QT_TRANSLATE_NOOP under the context "PresetLayout", so Qt's translation tools collect them;
 * presetText turns one into the run's language when it is shown. All tables have static storage,
 * so the spans and string_views inside each record stay valid for the whole run. The grid, the
 * settings file and the module operations read their limits and texts through presetLayout and
 * pwmItems.
 */
#include "presets/PresetLayout.h"

#include "language/Language.h"

namespace kolvex {

namespace {

// The position of an item is the value that is saved: the settings file and the module's OnOff
// byte both hold the list index. Inserting or reordering items therefore changes the meaning of
// values already stored.
constexpr std::string_view onOff30[] = {
    QT_TRANSLATE_NOOP("PresetLayout", "Spustit program po zapnutí napájení"),
    QT_TRANSLATE_NOOP("PresetLayout", "Aktivovat jen v krajní poloze kniplu"),
    QT_TRANSLATE_NOOP("PresetLayout", "Pohybem kniplu -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "2 polohový Kolvex -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "3 polohový Kolvex -> OFF, S1, S2"),
    QT_TRANSLATE_NOOP("PresetLayout", "Sekce ovládány nezávisle"),
    QT_TRANSLATE_NOOP("PresetLayout", "Sekce nezávisle -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "Postupně sepni -> [1..4]"),
    QT_TRANSLATE_NOOP("PresetLayout", "Kódově sepni -> [1..4]"),
    QT_TRANSLATE_NOOP("PresetLayout", "Sepni krátce / dlouze"),
};
// Same ten items as v3.0 except items 7 and 8, whose ranges follow the eight outputs.
constexpr std::string_view onOff40[] = {
    QT_TRANSLATE_NOOP("PresetLayout", "Spustit program po zapnutí napájení"),
    QT_TRANSLATE_NOOP("PresetLayout", "Aktivovat jen v krajní poloze kniplu"),
    QT_TRANSLATE_NOOP("PresetLayout", "Pohybem kniplu -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "2 polohový Kolvex -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "3 polohový Kolvex -> OFF, S1, S2"),
    QT_TRANSLATE_NOOP("PresetLayout", "Sekce ovládány nezávisle"),
    QT_TRANSLATE_NOOP("PresetLayout", "Sekce nezávisle -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "Postupně sepni -> [1..8]"),
    QT_TRANSLATE_NOOP("PresetLayout", "Kódově sepni -> [1..8]"),
    QT_TRANSLATE_NOOP("PresetLayout", "Sepni krátce / dlouze"),
};
// Nine items against ten on the other generations, so listSetting rejects a saved index 9 for
// v5.0, because it tests against onOffItems.size().
constexpr std::string_view onOff50[] = {
    QT_TRANSLATE_NOOP("PresetLayout", "Spustit program po zapnutí napájení"),
    QT_TRANSLATE_NOOP("PresetLayout", "Aktivovat jen v krajní poloze kniplu"),
    QT_TRANSLATE_NOOP("PresetLayout", "Pohybem kniplu -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "2 polohový Kolvex -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "3 polohový Kolvex -> OFF, S1, S2"),
    QT_TRANSLATE_NOOP("PresetLayout", "Výstupy ovládány nezávisle"),
    QT_TRANSLATE_NOOP("PresetLayout", "Výstupy nezávisle -> Zap / Vyp"),
    QT_TRANSLATE_NOOP("PresetLayout", "Postupně sepni -> [1..2]"),
    QT_TRANSLATE_NOOP("PresetLayout", "Kódově sepni -> [1..2]"),
};

// Returned by pwmItems and used only where hasBrightness is set; the chosen index is sent
// unchanged as the byte at pwmAddress (70).
constexpr std::string_view pwm40[] = {
    QT_TRANSLATE_NOOP("PresetLayout", "Neregulovat jas výstupu č.1 a č.2"),
    QT_TRANSLATE_NOOP("PresetLayout", "Protiběžná regulace jasu výstupu č.1 a č.2"),
    QT_TRANSLATE_NOOP("PresetLayout", "Souběžná regulace jasu výstupu č.1 a č.2"),
    QT_TRANSLATE_NOOP("PresetLayout", "Souběžně reg. jas výst. č.1 a č.2 vysílačem"),
    QT_TRANSLATE_NOOP("PresetLayout", "Protiběžně regulovat jas výst. vysílačem"),
    QT_TRANSLATE_NOOP("PresetLayout", "Obousměrně reg. jas výst. č.1 a č.2 vysílačem"),
};

// Each row is one output, columns 1..20 from left to right.
constexpr PresetEffect effects30[] = {
    {QT_TRANSLATE_NOOP("PresetLayout", "Antikolizní - letadla, heli, apd."),
     EffectKind::Pattern,
     50,
     2,
     {"..........XX........", "..XX.XX.............", "XX..................", "..XX.XX............."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Poziční - letadla, heli, apd."),
     EffectKind::Pattern,
     25,
     3,
     {"XXXXXXXXXXXXXXXXXXXX", "XXX...XXX...........", "XXXXXXXXXXXXXXXXXXXX", "...XXX...XXX........"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Heli"),
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", ".X..X..X............", "............XX..XX..", "XXXXXXXXXXXXXXXXXXXX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Maják"),
     EffectKind::Pattern,
     75,
     2,
     {"X...X...X...X...X...", ".X...X...X...X...X..", "..X...X...X...X...X.", "...X...X...X...X...X"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Maják II"),
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX..........", "..........XXXXXXXXXX", "..........XXXXXXXXXX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Knight Rider - mini K.I.T.T. efekt"),
     EffectKind::Pattern,
     50,
     2,
     {"XXXXX..........XXXXX", ".XXXXXXX....XXXXXXX.", "..XXXXXXX..XXXXXXX..", ".....XXXXXXXXXX....."}},
    {"-", EffectKind::Separator, 0, 0, {}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Sinusovka"),
     EffectKind::Pattern,
     100,
     2,
     {"X.......XXX.......XX", ".X.....X...X.....X..", "..X...X.....X...X...", "...XXX.......XXX...."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Sinusovky křížem"),
     EffectKind::Pattern,
     100,
     2,
     {"X..XXX..XXX..XXX..XX", ".XX...XX...XX...XX..", ".XX...XX...XX...XX..", "X..XXX..XXX..XXX..XX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Obdelník"),
     EffectKind::Pattern,
     100,
     2,
     {"XXXX..XXXX..XXXX..XX", "X..X..X..X..X..X..X.", "X..X..X..X..X..X..X.", "X..XXXX..XXXX..XXXX."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Pila"),
     EffectKind::Pattern,
     100,
     2,
     {"X.....X.....X.....X.", ".X...X.X...X.X...X..", "..X.X...X.X...X.X...", "...X.....X.....X...."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Záblesky"),
     EffectKind::Pattern,
     100,
     2,
     {"X...X...X...........", "X...X...X...........", "..........X..X..X..X", "..........X..X..X..X"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Náhodné generování"), EffectKind::Random, 100, 2, {}},
};

// Each entry gives its name, kind, time step in ms, OnOff index and one row per output;
// applyEffect puts the time step and OnOff into the grid together with the cells. Array slots past
// the listed rows stay empty string_views, and the Random entries list no rows at all. The
// separator "-" is not marked for translation, and isEffectText treats it as no effect. Example
// for "Maják" here: row 1 "XX..." sets output 1 in columns 1 and 2, which are cells 1 and 9, since
// cellNumber is (column - 1) × 8 + output.
constexpr PresetEffect effects40[] = {
    {QT_TRANSLATE_NOOP("PresetLayout", "Antikolizní - letadla, heli, apd."),
     EffectKind::Pattern,
     50,
     2,
     {"..........XX........", "..XX.XX.............", "XX..................", "..XX.XX.............",
      "............XX...XX.", "............XX...XX.", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Poziční - letadla, heli, apd."),
     EffectKind::Pattern,
     25,
     3,
     {"XXXXXXXXXXXXXXXXXXXX", "XXX...XXX...........", "XXXXXXXXXXXXXXXXXXXX", "...XXX...XXX........",
      "..XXX...XXX.........", ".....XXX...XXX......", "........XXX...XXX...", "...........XXX...XXX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Heli"),
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", ".X..X..X............", "............XX..XX..", "XXXXXXXXXXXXXXXXXXXX",
      "X.....X.............", ".X...X.X............", "..X.X...X...........", "...X.....X.........."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Maják"),
     EffectKind::Pattern,
     25,
     2,
     {"XX..................", "..XXX...............", ".....XX.............", ".......XXX..........",
      "..........XX........", "............XXX.....", "...............XX...", ".................XXX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Maják II"),
     EffectKind::Pattern,
     80,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX..........", "XXXXXXXXXX..........", "XXXXXXXXXX..........",
      "..........XXXXXXXXXX", "..........XXXXXXXXXX", "..........XXXXXXXXXX", "..........XXXXXXXXXX"}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Knight Rider - K.I.T.T. efekt"),
     EffectKind::Pattern,
     50,
     2,
     {"XXXX.............XXX", ".XXXX...........XXXX", "..XXXX.........XXXX.", "...XXXX.......XXXX..",
      "....XXXX.....XXXX...", ".....XXXX...XXXX....", "......XXXX.XXXX.....", ".......XXXXXXX......"}},
    {"-", EffectKind::Separator, 0, 0, {}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Sinusovka"),
     EffectKind::Pattern,
     100,
     2,
     {"X.......XXX.......XX", ".X.....X...X.....X..", "..X...X.....X...X...", "...XXX.......XXX....",
      "....................", "....................", "....................", "...................."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Sinusovky křížem"),
     EffectKind::Pattern,
     100,
     2,
     {"X..XXX..XXX..XXX..XX", ".XX...XX...XX...XX..", ".XX...XX...XX...XX..", "X..XXX..XXX..XXX..XX",
      "....................", "....................", "....................", "...................."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Obdelník"),
     EffectKind::Pattern,
     100,
     2,
     {"XXXX..XXXX..XXXX..XX", "X..X..X..X..X..X..X.", "X..X..X..X..X..X..X.", "X..XXXX..XXXX..XXXX.",
      "....................", "....................", "....................", "...................."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Pila"),
     EffectKind::Pattern,
     100,
     2,
     {"X.....X.....X.....X.", ".X...X.X...X.X...X..", "..X.X...X.X...X.X...", "...X.....X.....X....",
      "....................", "....................", "....................", "...................."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Záblesky"),
     EffectKind::Pattern,
     100,
     2,
     {"X...X...X...........", "X...X...X...........", "..........X..X..X..X", "..........X..X..X..X",
      "X...................", "X.X.................", "..X.X...............", "....X..............."}},
    {QT_TRANSLATE_NOOP("PresetLayout", "Náhodné generování"), EffectKind::Random, 100, 2, {}},
};

// v5.0 has two outputs, so every effect gives two rows. There is no separator and no Random entry,
// and the names are not marked for translation. Example: at 50 ms per column, the first effect
// keeps both outputs on for columns 1..10 (500 ms) and off for columns 11..20.
constexpr PresetEffect effects50[] = {
    {"50 / 0", EffectKind::Pattern, 50, 2, {"XXXXXXXXXX..........", "XXXXXXXXXX.........."}},
    {"50 / 0 -  0 / 50", EffectKind::Pattern, 25, 3, {"XXXXXXXXXX..........", "..........XXXXXXXXXX"}},
};

// Fields follow PresetLayout's order: outputs, cells, time-step minimum, maximum, step and initial
// value, OnOff items and initial index, default-cell divisor, effects, brightness flag, frame
// count, write tokens, file texts, caption and invert hint. cells is 20 × outputs (80, 160, 40).
// frameCount is the 20 column bytes plus TimeAxe and OnOff, giving 22, or 25 with v4.0's PWM,
// PWM_Min and PWM_Max, which matches what presetBytes emits. The position of each record must
// equal its Generation value, because presetLayout indexes by it.
const std::array<PresetLayout, 3> layouts{{
    {Generation::V30, 4, 80, 5, 500, 5, 100, onOff30, 2, 5, effects30, false, 22,
     WriteTokens{"ERV", "ERC", "OKW"}, ".r30", "v3.0", "RC Kolvex v3.0 (*.r30)",
     QT_TRANSLATE_NOOP("PresetLayout", "Předvolby jednotlivých výstupů RC Kolvex: "),
     QT_TRANSLATE_NOOP("PresetLayout", "Vyneguje všechny nadefinované předvolby.")},
    {Generation::V40, 8, 160, 5, 500, 5, 100, onOff40, 0, 7, effects40, true, 25,
     WriteTokens{"ERVER", "ERCRC", "OKWRT"}, ".r40", "v4.0", "RC Kolvex v4.0 (*.r40)",
     QT_TRANSLATE_NOOP("PresetLayout", "Předvolby jednotlivých výstupů RC Kolvex pro program č.0: "),
     QT_TRANSLATE_NOOP("PresetLayout", "Zneguje všechny nadefinované předvolby.")},
    {Generation::V50, 2, 40, 50, 500, 5, 100, onOff50, 6, 5, effects50, false, 22,
     WriteTokens{"ERVER", "ERCRC", "OKWRT"}, ".r50", "v5.0", "RC Kolvex v5.0 (*.r50)",
     QT_TRANSLATE_NOOP("PresetLayout", "Předvolby jednotlivých výstupů RC Kolvex: "),
     QT_TRANSLATE_NOOP("PresetLayout", "Vyneguje všechny nadefinované předvolby.")},
}};

} // namespace

// The span refers to a static array, so callers may keep it for the whole run.
std::span<const std::string_view> pwmItems() {
    return pwm40;
}

// The std::string copy supplies the terminating zero that a string_view need not have. Its c_str
// stays valid until translateUtf8 returns, because the temporary lives to the end of the full
// expression. The context is the same "PresetLayout" under which the tables' texts were marked.
std::string presetText(std::string_view text) {
    return translateUtf8("PresetLayout", std::string(text).c_str());
}

// The enum is cast to an index. at throws std::out_of_range for a value past the third record
// instead of reading outside the array.
const PresetLayout& presetLayout(Generation generation) {
    return layouts.at(static_cast<std::size_t>(generation));
}

} // namespace kolvex
