#include "presets/PresetLayout.h"

namespace kolvex {

namespace {

constexpr std::string_view onOff30[] = {
    "Spustit program po zapnutí napájení", "Aktivovat jen v krajní poloze kniplu",
    "Pohybem kniplu -> Zap / Vyp",         "2 polohový Kolvex -> Zap / Vyp",
    "3 polohový Kolvex -> OFF, S1, S2",    "Sekce ovládány nezávisle",
    "Sekce nezávisle -> Zap / Vyp",        "Postupně sepni -> [1..4]",
    "Kódově sepni -> [1..4]",              "Sepni krátce / dlouze",
};
constexpr std::string_view onOff40[] = {
    "Spustit program po zapnutí napájení", "Aktivovat jen v krajní poloze kniplu",
    "Pohybem kniplu -> Zap / Vyp",         "2 polohový Kolvex -> Zap / Vyp",
    "3 polohový Kolvex -> OFF, S1, S2",    "Sekce ovládány nezávisle",
    "Sekce nezávisle -> Zap / Vyp",        "Postupně sepni -> [1..8]",
    "Kódově sepni -> [1..8]",              "Sepni krátce / dlouze",
};
constexpr std::string_view onOff50[] = {
    "Spustit program po zapnutí napájení", "Aktivovat jen v krajní poloze kniplu",
    "Pohybem kniplu -> Zap / Vyp",         "2 polohový Kolvex -> Zap / Vyp",
    "3 polohový Kolvex -> OFF, S1, S2",    "Výstupy ovládány nezávisle",
    "Výstupy nezávisle -> Zap / Vyp",      "Postupně sepni -> [1..2]",
    "Kódově sepni -> [1..2]",
};

constexpr std::string_view pwm40[] = {
    "Neregulovat jas výstupu č.1 a č.2",
    "Protiběžná regulace jasu výstupu č.1 a č.2",
    "Souběžná regulace jasu výstupu č.1 a č.2",
    "Souběžně reg. jas výst. č.1 a č.2 vysílačem",
    "Protiběžně regulovat jas výst. vysílačem",
    "Obousměrně reg. jas výst. č.1 a č.2 vysílačem",
};

// Each row is one output, columns 1..20 from left to right.
constexpr PresetEffect effects30[] = {
    {"Antikolizní - letadla, heli, apd.",
     EffectKind::Pattern,
     50,
     2,
     {"..........XX........", "..XX.XX.............", "XX..................", "..XX.XX............."}},
    {"Poziční - letadla, heli, apd.",
     EffectKind::Pattern,
     25,
     3,
     {"XXXXXXXXXXXXXXXXXXXX", "XXX...XXX...........", "XXXXXXXXXXXXXXXXXXXX", "...XXX...XXX........"}},
    {"Heli",
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", ".X..X..X............", "............XX..XX..", "XXXXXXXXXXXXXXXXXXXX"}},
    {"Maják",
     EffectKind::Pattern,
     75,
     2,
     {"X...X...X...X...X...", ".X...X...X...X...X..", "..X...X...X...X...X.", "...X...X...X...X...X"}},
    {"Maják II",
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX..........", "..........XXXXXXXXXX", "..........XXXXXXXXXX"}},
    {"Knight Rider - mini K.I.T.T. efekt",
     EffectKind::Pattern,
     50,
     2,
     {"XXXXX..........XXXXX", ".XXXXXXX....XXXXXXX.", "..XXXXXXX..XXXXXXX..", ".....XXXXXXXXXX....."}},
    {"-", EffectKind::Separator, 0, 0, {}},
    {"Sinusovka",
     EffectKind::Pattern,
     100,
     2,
     {"X.......XXX.......XX", ".X.....X...X.....X..", "..X...X.....X...X...", "...XXX.......XXX...."}},
    {"Sinusovky křížem",
     EffectKind::Pattern,
     100,
     2,
     {"X..XXX..XXX..XXX..XX", ".XX...XX...XX...XX..", ".XX...XX...XX...XX..", "X..XXX..XXX..XXX..XX"}},
    {"Obdelník",
     EffectKind::Pattern,
     100,
     2,
     {"XXXX..XXXX..XXXX..XX", "X..X..X..X..X..X..X.", "X..X..X..X..X..X..X.", "X..XXXX..XXXX..XXXX."}},
    {"Pila",
     EffectKind::Pattern,
     100,
     2,
     {"X.....X.....X.....X.", ".X...X.X...X.X...X..", "..X.X...X.X...X.X...", "...X.....X.....X...."}},
    {"Záblesky",
     EffectKind::Pattern,
     100,
     2,
     {"X...X...X...........", "X...X...X...........", "..........X..X..X..X", "..........X..X..X..X"}},
    {"Náhodné generování", EffectKind::Random, 100, 2, {}},
};

constexpr PresetEffect effects40[] = {
    {"Antikolizní - letadla, heli, apd.",
     EffectKind::Pattern,
     50,
     2,
     {"..........XX........", "..XX.XX.............", "XX..................", "..XX.XX.............", "............XX...XX.", "............XX...XX.", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX"}},
    {"Poziční - letadla, heli, apd.",
     EffectKind::Pattern,
     25,
     3,
     {"XXXXXXXXXXXXXXXXXXXX", "XXX...XXX...........", "XXXXXXXXXXXXXXXXXXXX", "...XXX...XXX........", "..XXX...XXX.........", ".....XXX...XXX......", "........XXX...XXX...", "...........XXX...XXX"}},
    {"Heli",
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", ".X..X..X............", "............XX..XX..", "XXXXXXXXXXXXXXXXXXXX", "X.....X.............", ".X...X.X............", "..X.X...X...........", "...X.....X.........."}},
    {"Maják",
     EffectKind::Pattern,
     25,
     2,
     {"XX..................", "..XXX...............", ".....XX.............", ".......XXX..........", "..........XX........", "............XXX.....", "...............XX...", ".................XXX"}},
    {"Maják II",
     EffectKind::Pattern,
     80,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX..........", "XXXXXXXXXX..........", "XXXXXXXXXX..........", "..........XXXXXXXXXX", "..........XXXXXXXXXX", "..........XXXXXXXXXX", "..........XXXXXXXXXX"}},
    {"Knight Rider - K.I.T.T. efekt",
     EffectKind::Pattern,
     50,
     2,
     {"XXXX.............XXX", ".XXXX...........XXXX", "..XXXX.........XXXX.", "...XXXX.......XXXX..", "....XXXX.....XXXX...", ".....XXXX...XXXX....", "......XXXX.XXXX.....", ".......XXXXXXX......"}},
    {"-", EffectKind::Separator, 0, 0, {}},
    {"Sinusovka",
     EffectKind::Pattern,
     100,
     2,
     {"X.......XXX.......XX", ".X.....X...X.....X..", "..X...X.....X...X...", "...XXX.......XXX....", "....................", "....................", "....................", "...................."}},
    {"Sinusovky křížem",
     EffectKind::Pattern,
     100,
     2,
     {"X..XXX..XXX..XXX..XX", ".XX...XX...XX...XX..", ".XX...XX...XX...XX..", "X..XXX..XXX..XXX..XX", "....................", "....................", "....................", "...................."}},
    {"Obdelník",
     EffectKind::Pattern,
     100,
     2,
     {"XXXX..XXXX..XXXX..XX", "X..X..X..X..X..X..X.", "X..X..X..X..X..X..X.", "X..XXXX..XXXX..XXXX.", "....................", "....................", "....................", "...................."}},
    {"Pila",
     EffectKind::Pattern,
     100,
     2,
     {"X.....X.....X.....X.", ".X...X.X...X.X...X..", "..X.X...X.X...X.X...", "...X.....X.....X....", "....................", "....................", "....................", "...................."}},
    {"Záblesky",
     EffectKind::Pattern,
     100,
     2,
     {"X...X...X...........", "X...X...X...........", "..........X..X..X..X", "..........X..X..X..X", "X...................", "X.X.................", "..X.X...............", "....X..............."}},
    {"Náhodné generování", EffectKind::Random, 100, 2, {}},
};

constexpr PresetEffect effects50[] = {
    {"50 / 0",
     EffectKind::Pattern,
     50,
     2,
     {"XXXXXXXXXX..........", "XXXXXXXXXX.........."}},
    {"50 / 0 -  0 / 50",
     EffectKind::Pattern,
     25,
     3,
     {"XXXXXXXXXX..........", "..........XXXXXXXXXX"}},
};

const std::array<PresetLayout, 3> layouts{{
    {Generation::V30, 4, 80, 5, 500, 5, 100, onOff30, 2, 5, effects30, false, 22,
     WriteTokens{"ERV", "ERC", "OKW"}, ".r30", "v3.0", "RC Kolvex v3.0 (*.r30)",
     "Předvolby jednotlivých výstupů RC Kolvex: ", "Vyneguje všechny nadefinované předvolby."},
    {Generation::V40, 8, 160, 5, 500, 5, 100, onOff40, 0, 7, effects40, true, 25,
     WriteTokens{"ERVER", "ERCRC", "OKWRT"}, ".r40", "v4.0", "RC Kolvex v4.0 (*.r40)",
     "Předvolby jednotlivých výstupů RC Kolvex pro program č.0: ", "Zneguje všechny nadefinované předvolby."},
    {Generation::V50, 2, 40, 50, 500, 5, 100, onOff50, 6, 5, effects50, false, 22,
     WriteTokens{"ERVER", "ERCRC", "OKWRT"}, ".r50", "v5.0", "RC Kolvex v5.0 (*.r50)",
     "Předvolby jednotlivých výstupů RC Kolvex: ", "Vyneguje všechny nadefinované předvolby."},
}};

} // namespace

std::span<const std::string_view> pwmItems() {
    return pwm40;
}

const PresetLayout& presetLayout(Generation generation) {
    return layouts.at(static_cast<std::size_t>(generation));
}

} // namespace kolvex
