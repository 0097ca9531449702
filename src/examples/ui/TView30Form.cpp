/*
 * Builds the v3.0 examples window from static tables and mirrors an output byte onto it. The
 * constructor lays out four group boxes from groups and groupPlaces, then walks mirrorOrder to
 * cache, for each check box, the lamp widgets with their 1-based output and an optional number
 * label, all found by object name. mirror() then uses only those cached pointers: in each checked
 * block it sets every lamp from its output bit and recolours its label, and for every block it
 * rewrites the check box caption. Each name in mirrorOrder must match a name in the Light and
 * Caption tables.
 */
#include "examples/ui/TView30Form.h"

#include "examples/ui/ExampleModels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace kolvex {

namespace {

using namespace examples;
namespace at = examples::place;

// Each aircraft lamp has its own spot, hint and colours, but mirrorOrder lists only hhALed13 to
// hhALed16, on outputs 1 to 4. hhALed29 to hhALed32 are in no mirroring block, so mirror() never
// sets them.
const Light aircraftLights[] = {
    {"hhALed13", at::beacon, QT_TRANSLATE_NOOP("Examples", "Maják"), red, grey},
    {"hhALed14", at::strobeLeft, QT_TRANSLATE_NOOP("Examples", "Zábleskové světlo"), white, grey},
    {"hhALed15", at::strobeRight, QT_TRANSLATE_NOOP("Examples", "Zábleskové světlo"), white, grey},
    {"hhALed16", at::strobeTail, QT_TRANSLATE_NOOP("Examples", "Zábleskové světlo"), white, grey},
    {"hhALed29", at::positionLeft, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), white, red},
    {"hhALed30", at::positionRight, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), white, green},
    {"hhALed31", at::landingLeft, QT_TRANSLATE_NOOP("Examples", "Přistávací světlo"), white, white},
    {"hhALed32", at::landingRight, QT_TRANSLATE_NOOP("Examples", "Přistávací světlo"), white, white},
};
// One caption per output 1 to 4, placed at coordinates inside the group. The texts are marked for
// translation in the Examples context.
const Caption aircraftCaptions[] = {
    {"lblAero1", QT_TRANSLATE_NOOP("Examples", "Výstup 1"), {182, 104}},
    {"lblAero2", QT_TRANSLATE_NOOP("Examples", "Výstup 2"), {8, 108}},
    {"lblAero3", QT_TRANSLATE_NOOP("Examples", "Výstup 3"), {290, 108}},
    {"lblAero4", QT_TRANSLATE_NOOP("Examples", "Výstup 4"), {182, 178}},
};

// Three positions per arm. In mirrorOrder all three lamps on arm n follow output n, so output 2
// lights hhALed4, hhALed5 and hhALed6 together.
constexpr int armNear = 48, armMiddle = 70, armFar = 92;
const Light quadLights[] = {
    {"hhALed1", at::onArm(1, armNear), nullptr, red, grey},
    {"hhALed2", at::onArm(1, armMiddle), nullptr, red, grey},
    {"hhALed3", at::onArm(1, armFar), nullptr, red, grey},
    {"hhALed4", at::onArm(2, armNear), nullptr, red, grey},
    {"hhALed5", at::onArm(2, armMiddle), nullptr, red, grey},
    {"hhALed6", at::onArm(2, armFar), nullptr, red, grey},
    {"hhALed7", at::onArm(3, armNear), nullptr, red, grey},
    {"hhALed8", at::onArm(3, armMiddle), nullptr, red, grey},
    {"hhALed9", at::onArm(3, armFar), nullptr, red, grey},
    {"hhALed10", at::onArm(4, armNear), nullptr, red, grey},
    {"hhALed11", at::onArm(4, armMiddle), nullptr, red, grey},
    {"hhALed12", at::onArm(4, armFar), nullptr, red, grey},
};
const Caption quadCaptions[] = {
    {"lblQuad1", QT_TRANSLATE_NOOP("Examples", "Výstup 1"), {4, 72}},
    {"lblQuad2", QT_TRANSLATE_NOOP("Examples", "Výstup 2"), {294, 72}},
    {"lblQuad3", QT_TRANSLATE_NOOP("Examples", "Výstup 3"), {4, 116}},
    {"lblQuad4", QT_TRANSLATE_NOOP("Examples", "Výstup 4"), {294, 116}},
};

// Left column outputs 1..4 downwards, right column the same outputs, numbered from the bottom.
constexpr int parallelRows[] = {44, 78, 112, 146};
constexpr int parallelLeft = 40, parallelRight = 302;
// Only the name and the spot vary. All eight lamps share the large style, red when lit, grey
// otherwise, and the same trailing flag and white colour.
#define PARALLEL_LED(name, x, row)                                                                           \
    { name, {x, parallelRows[row]}, nullptr, red, grey, ThhALed::LEDLarge, false, white }
// Lamps are placed by row index, not by output: hhALed21 sits in row 3 and hhALed24 in row 0.
// mirrorOrder pairs hhALed24 with output 1 and Label10 (y 28), so both columns light from the top
// for outputs 1 to 4.
const Light parallelLights[] = {
    PARALLEL_LED("hhALed17", parallelLeft, 0),  PARALLEL_LED("hhALed18", parallelLeft, 1),
    PARALLEL_LED("hhALed19", parallelLeft, 2),  PARALLEL_LED("hhALed20", parallelLeft, 3),
    PARALLEL_LED("hhALed21", parallelRight, 3), PARALLEL_LED("hhALed22", parallelRight, 2),
    PARALLEL_LED("hhALed23", parallelRight, 1), PARALLEL_LED("hhALed24", parallelRight, 0),
};
#undef PARALLEL_LED
// mirror() recolours the eight digit labels; the arrows and the note stay static. The digits and
// arrows are not marked for translation.
const Caption parallelCaptions[] = {
    {"Label9", "1", {60, 28}},
    {"Label11", "2", {60, 62}},
    {"Label13", "3", {60, 96}},
    {"Label15", "4", {60, 130}},
    {"Label10", "1", {276, 28}},
    {"Label12", "2", {276, 62}},
    {"Label14", "3", {276, 96}},
    {"Label16", "4", {276, 130}},
    {"lblOutputLeft", QT_TRANSLATE_NOOP("Examples", "Výstup"), {52, 4}},
    {"lblArrowLeft", "--->", {102, 4}},
    {"lblOutputRight", QT_TRANSLATE_NOOP("Examples", "Výstup"), {252, 4}},
    {"lblArrowRight", "<---", {218, 4}},
    {"lblParallelNote",
     QT_TRANSLATE_NOOP("Examples", "Na každý výstup jednoho RC Kolvex připojeny 2ks LED."),
     {38, 176}},
};

// Each boat lamp follows one output, hhALed25 on 1 through hhALed28 on 4.
const Light boatLights[] = {
    {"hhALed25", at::portLight, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), red, grey},
    {"hhALed26", at::starboardLight, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), green, grey},
    {"hhALed27", at::mastBeacon, QT_TRANSLATE_NOOP("Examples", "Maják"), aqua, grey},
    {"hhALed28", at::sternLight, QT_TRANSLATE_NOOP("Examples", "Pomocné světlo"), yellow, grey},
};
const Caption boatCaptions[] = {
    {"lblBoat1", QT_TRANSLATE_NOOP("Examples", "Výstup 1"), {62, 90}},
    {"lblBoat2", QT_TRANSLATE_NOOP("Examples", "Výstup 2"), {236, 90}},
    {"lblBoat3", QT_TRANSLATE_NOOP("Examples", "Výstup 3"), {188, 32}},
    {"lblBoat4", QT_TRANSLATE_NOOP("Examples", "Výstup 4"), {236, 170}},
};

// groups and groupPlaces are walked with the same index, so they must keep the same length and
// order. The parallel demo (GroupBox3, CheckBox4) takes the lower left place and the boat
// (GroupBox4, CheckBox3) the lower right.
const GroupSpec groups[] = {
    {"GroupBox1", QT_TRANSLATE_NOOP("Examples", "Model letadla: "), ":/examples/aircraft.svg", "CheckBox1",
     aircraftLights, aircraftCaptions},
    {"GroupBox2", QT_TRANSLATE_NOOP("Examples", "Model QuadroCoptéry: "), ":/examples/quadcopter.svg",
     "CheckBox2", quadLights, quadCaptions},
    {"GroupBox3",
     QT_TRANSLATE_NOOP("Examples", "Ukázka paralelního spojení LED (virtuální zdvojnásobení výstupů): "),
     ":/examples/parallel.svg", "CheckBox4", parallelLights, parallelCaptions},
    {"GroupBox4", QT_TRANSLATE_NOOP("Examples", "Model lodi: "), ":/examples/boat.svg", "CheckBox3",
     boatLights, boatCaptions},
};
const QRect groupPlaces[] = {{6, 4, 358, 248}, {370, 4, 358, 248}, {6, 256, 358, 248}, {370, 256, 358, 248}};

// The mirroring order: block by block, light by light, with the output each follows and the
// number label beside it.
struct Mirrored {
    const char* light;
    int output;
    // Only the parallel block names labels here; a null name leaves the cached label null, and
    // mirror() skips it.
    const char* label = nullptr;
};
struct MirrorBlock {
    const char* checkBox;
    std::initializer_list<Mirrored> lights;
};
// Blocks are listed by check box, not in the order of groups, so blocks_[2] is the boat and
// blocks_[3] the parallel demo. The constructor indexes blocks_ without a bound check, so this
// table must keep as many entries as blocks_ has.
const MirrorBlock mirrorOrder[] = {
    {"CheckBox1", {{"hhALed13", 1}, {"hhALed14", 2}, {"hhALed15", 3}, {"hhALed16", 4}}},
    {"CheckBox2",
     {{"hhALed1", 1},
      {"hhALed2", 1},
      {"hhALed3", 1},
      {"hhALed4", 2},
      {"hhALed5", 2},
      {"hhALed6", 2},
      {"hhALed7", 3},
      {"hhALed8", 3},
      {"hhALed9", 3},
      {"hhALed10", 4},
      {"hhALed11", 4},
      {"hhALed12", 4}}},
    {"CheckBox3", {{"hhALed25", 1}, {"hhALed26", 2}, {"hhALed27", 3}, {"hhALed28", 4}}},
    {"CheckBox4",
     {{"hhALed17", 1, "Label9"},
      {"hhALed24", 1, "Label10"},
      {"hhALed18", 2, "Label11"},
      {"hhALed23", 2, "Label12"},
      {"hhALed19", 3, "Label13"},
      {"hhALed22", 3, "Label14"},
      {"hhALed20", 4, "Label15"},
      {"hhALed21", 4, "Label16"}}},
};

} // namespace

// The groups are built first because every lookup that follows finds its widget among the children
// of those groups.
TView30Form::TView30Form(QWidget* mainWindow)
    : ExampleWindow(mainWindow, QStringLiteral("View30Form"), clientSize) {
    for (std::size_t i = 0; i < std::size(groups); ++i)
        buildGroup(this, groups[i], groupPlaces[i]);
    for (std::size_t b = 0; b < std::size(mirrorOrder); ++b) {
        blocks_[b].box = checkBox(mirrorOrder[b].checkBox);
        // Pointers are resolved once here, so a mirror tick does no name lookups.
        for (const Mirrored& m : mirrorOrder[b].lights)
            blocks_[b].lights.push_back(
                {light(m.light), m.output, m.label ? findChild<QLabel*>(QLatin1String(m.label)) : nullptr});
    }
}

void TView30Form::mirror(std::uint8_t outputs) {
    // The window's text colour is read on every call, so a label whose output goes dark returns to
    // the palette as it is now.
    const QColor windowText = palette().color(QPalette::WindowText);
    for (Block& block : blocks_) {
        const bool checked = block.box->isChecked();
        // An unchecked block is skipped whole, leaving its lamps and labels as they were last set.
        if (checked) {
            for (const Driven& d : block.lights) {
                // Example: outputs 0x05 with output 3 gives (5 >> 2) & 1 = 1, so the lamp is lit.
                // Outputs stop at 4 in this table, so bits 4 to 7 are never read here.
                const bool lit = (outputs >> (d.output - 1)) & 1u;
                setLight(d.light, lit);
                if (d.label) {
                    const QColor colour = lit ? examples::red : windowText;
                    // The palette is replaced only when the colour actually changes, so a steady
                    // output does not reassign it on every tick.
                    if (d.label->palette().color(QPalette::WindowText) != colour) {
                        QPalette palette = d.label->palette();
                        palette.setColor(QPalette::WindowText, colour);
                        d.label->setPalette(palette);
                    }
                }
            }
        }
        // The caption is rewritten for every block, checked or not, because this window has no
        // toggle handler of its own that would do it.
        block.box->setText(simulationCaption(checked));
    }
}

} // namespace kolvex
