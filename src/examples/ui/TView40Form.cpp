/*
 * Builds the v4.0 examples window and keeps it in step with an eight-bit output byte and with its
 * own check boxes. The constructor lays out four groups, caches the lamps of the aircraft,
 * quadcopter and boat blocks with their 1-based outputs, and connects each block's check box so
 * that toggling it rewrites its caption. The car group is never mirrored: its check box switches
 * all fourteen car lamps at once through chbCarClick. Each time the window is shown, FormShow sets
 * the captions, title, group titles, output labels and aircraft and boat tooltips again from the
 * tables.
 */
#include "examples/ui/TView40Form.h"

#include "examples/ui/ExampleModels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace kolvex {

namespace {

using namespace examples;
namespace at = examples::place;

// In mirrorOrder each aircraft lamp follows the output of the same number, from aeroLED1 on output
// 1 to aeroLED8 on output 8.
const Light aircraftLights[] = {
    {"aeroLED1", at::beacon, QT_TRANSLATE_NOOP("Examples", "Maják"), red, grey},
    {"aeroLED2", at::strobeLeft, QT_TRANSLATE_NOOP("Examples", "Zábleskové světlo"), white, grey},
    {"aeroLED3", at::strobeRight, QT_TRANSLATE_NOOP("Examples", "Zábleskové světlo"), white, grey},
    {"aeroLED4", at::strobeTail, QT_TRANSLATE_NOOP("Examples", "Zábleskové světlo"), white, grey},
    {"aeroLED5", at::positionLeft, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), red, grey},
    {"aeroLED6", at::positionRight, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), green, grey},
    {"aeroLED7", at::landingLeft, QT_TRANSLATE_NOOP("Examples", "Přistávací světlo"), white, grey},
    {"aeroLED8", at::landingRight, QT_TRANSLATE_NOOP("Examples", "Přistávací světlo"), white, grey},
};
// FormShow walks this table again on every show, so a change here reaches both the first build and
// each later refresh of the label texts.
const Caption aircraftCaptions[] = {
    {"aeroLbl1", QT_TRANSLATE_NOOP("Examples", "Výstup 1"), {182, 104}},
    {"aeroLbl2", QT_TRANSLATE_NOOP("Examples", "Výstup 2"), {8, 108}},
    {"aeroLbl3", QT_TRANSLATE_NOOP("Examples", "Výstup 3"), {290, 108}},
    {"aeroLbl4", QT_TRANSLATE_NOOP("Examples", "Výstup 4"), {182, 178}},
    {"aeroLbl5", QT_TRANSLATE_NOOP("Examples", "Výstup 5"), {8, 56}},
    {"aeroLbl6", QT_TRANSLATE_NOOP("Examples", "Výstup 6"), {290, 56}},
    {"aeroLbl7", QT_TRANSLATE_NOOP("Examples", "Výstup 7"), {92, 52}},
    {"aeroLbl8", QT_TRANSLATE_NOOP("Examples", "Výstup 8"), {206, 52}},
};

// Each arm carries two lamps of its output 1..4 near the motor and two of output 5..8 nearer the body.
constexpr int armIn1 = 38, armIn2 = 58, armOut1 = 78, armOut2 = 98;
// QC builds a red, hint-less lamp placed by at::onArm(arm, d). qcLED1 to qcLED8 take the two outer
// spots of arms 1 to 4, and qcLED9 to qcLED16 the two inner ones.
#define QC(name, arm, d)                                                                                     \
    { name, at::onArm(arm, d), nullptr, red, grey }
// Example: an output byte of 0x11 sets bits 0 and 4. mirror() then lights qcLED1 and qcLED5
// (output 1) and qcLED9 and qcLED13 (output 5), all four on arm 1.
const Light quadLights[] = {
    QC("qcLED1", 1, armOut1), QC("qcLED2", 2, armOut1), QC("qcLED3", 3, armOut1), QC("qcLED4", 4, armOut1),
    QC("qcLED5", 1, armOut2), QC("qcLED6", 2, armOut2), QC("qcLED7", 3, armOut2), QC("qcLED8", 4, armOut2),
    QC("qcLED9", 1, armIn1),  QC("qcLED10", 2, armIn1), QC("qcLED11", 3, armIn1), QC("qcLED12", 4, armIn1),
    QC("qcLED13", 1, armIn2), QC("qcLED14", 2, armIn2), QC("qcLED15", 3, armIn2), QC("qcLED16", 4, armIn2),
};
#undef QC
const Caption quadCaptions[] = {
    {"qcLbl1", QT_TRANSLATE_NOOP("Examples", "Výstup 1"), {4, 72}},
    {"qcLbl2", QT_TRANSLATE_NOOP("Examples", "Výstup 2"), {294, 72}},
    {"qcLbl3", QT_TRANSLATE_NOOP("Examples", "Výstup 3"), {4, 116}},
    {"qcLbl4", QT_TRANSLATE_NOOP("Examples", "Výstup 4"), {294, 116}},
    {"qcLbl5", QT_TRANSLATE_NOOP("Examples", "Výstup 5"), {84, 82}},
    {"qcLbl6", QT_TRANSLATE_NOOP("Examples", "Výstup 6"), {214, 82}},
    {"qcLbl7", QT_TRANSLATE_NOOP("Examples", "Výstup 7"), {84, 106}},
    {"qcLbl8", QT_TRANSLATE_NOOP("Examples", "Výstup 8"), {214, 106}},
};

// lodLED n follows output n; outputs 5 to 8 add the cabin, mast and searchlight lamps.
const Light boatLights[] = {
    {"lodLED1", at::portLight, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), red, grey},
    {"lodLED2", at::starboardLight, QT_TRANSLATE_NOOP("Examples", "Poziční světlo"), green, grey},
    {"lodLED3", at::mastBeacon, QT_TRANSLATE_NOOP("Examples", "Maják"), aqua, grey},
    {"lodLED4", at::sternLight, QT_TRANSLATE_NOOP("Examples", "Pomocné světlo"), yellow, grey},
    {"lodLED5", at::cabinLeft, QT_TRANSLATE_NOOP("Examples", "Kajutové světlo"), yellow, grey},
    {"lodLED6", at::cabinRight, QT_TRANSLATE_NOOP("Examples", "Kajutové světlo"), yellow, grey},
    {"lodLED7", at::mastLight, QT_TRANSLATE_NOOP("Examples", "Poziční stožárové světlo"), red, grey},
    {"lodLED8", at::searchlight, QT_TRANSLATE_NOOP("Examples", "Reflektor"), white, grey},
};
const Caption boatCaptions[] = {
    {"boatLbl1", QT_TRANSLATE_NOOP("Examples", "Výstup 1"), {62, 90}},
    {"boatLbl2", QT_TRANSLATE_NOOP("Examples", "Výstup 2"), {236, 90}},
    {"boatLbl3", QT_TRANSLATE_NOOP("Examples", "Výstup 3"), {188, 32}},
    {"boatLbl4", QT_TRANSLATE_NOOP("Examples", "Výstup 4"), {236, 170}},
    {"boatLbl5", QT_TRANSLATE_NOOP("Examples", "Výstup 5"), {62, 124}},
    {"boatLbl6", QT_TRANSLATE_NOOP("Examples", "Výstup 6"), {236, 124}},
    {"boatLbl7", QT_TRANSLATE_NOOP("Examples", "Výstup 7"), {76, 68}},
    {"boatLbl8", QT_TRANSLATE_NOOP("Examples", "Výstup 8"), {100, 22}},
};

// Car lights: round, unframed on the body colour, lit at start; the blinkers blink at 400 ms.
const QColor carBody(0xe3, 0xea, 0xf2), carRoof(0xc5, 0xd3, 0xe0);
// Unlike the mirrored lamps, each car lamp sets its own style, blink flag and surround colour. All
// car lamps share the grey unlit colour and the same two fixed flags.
#define CAR_ON(name, x, y, hint, lit, style, blink, surround)                                                \
    { name, {x, y}, hint, lit, grey, ThhALed::style, false, surround, blink, true }
// CAR puts a lamp on the body colour; the four roof-bar lamps call CAR_ON directly with carRoof.
#define CAR(name, x, y, hint, lit, style, blink) CAR_ON(name, x, y, hint, lit, style, blink, carBody)
// Blink is true only for the four blinkers: carLED3, carLED4, carLED11 and carLED12.
const Light carLights[] = {
    CAR("carLED1", 124, 46, QT_TRANSLATE_NOOP("Examples", "Levé mlhové světlo nebo \"Corner\""), white,
        LEDSmall, false),
    CAR("carLED2", 218, 46, QT_TRANSLATE_NOOP("Examples", "Pravé mlhové světlo nebo \"Corner\""), white,
        LEDSmall, false),
    CAR("carLED3", 132, 18, QT_TRANSLATE_NOOP("Examples", "Levý přední blikač / výstup č.?"), yellow,
        LEDHorizontal, true),
    CAR("carLED4", 210, 18, QT_TRANSLATE_NOOP("Examples", "Pravý přední blikač / Výstup č.?"), yellow,
        LEDHorizontal, true),
    CAR("carLED5", 156, 20, QT_TRANSLATE_NOOP("Examples", "Levý světlomet"), white, LEDSmall, false),
    CAR("carLED6", 186, 20, QT_TRANSLATE_NOOP("Examples", "Pravý světlomet"), white, LEDSmall, false),
    CAR_ON("carLED7", 138, 89, QT_TRANSLATE_NOOP("Examples", "Světelná rampa"), white, LEDSmall, false,
           carRoof),
    CAR_ON("carLED8", 160, 89, QT_TRANSLATE_NOOP("Examples", "Světelná rampa"), white, LEDSmall, false,
           carRoof),
    CAR_ON("carLED9", 182, 89, QT_TRANSLATE_NOOP("Examples", "Světelná rampa"), white, LEDSmall, false,
           carRoof),
    CAR_ON("carLED10", 204, 89, QT_TRANSLATE_NOOP("Examples", "Světelná rampa"), white, LEDSmall, false,
           carRoof),
    CAR("carLED11", 126, 180, QT_TRANSLATE_NOOP("Examples", "Levý zadní blikač"), yellow, LEDSmall, true),
    CAR("carLED12", 216, 180, QT_TRANSLATE_NOOP("Examples", "Pravý zadní blikač"), yellow, LEDSmall, true),
    CAR("carLED13", 150, 184, QT_TRANSLATE_NOOP("Examples", "Levý zadní světlomet nebo brzdové světlo"), red,
        LEDSmall, false),
    CAR("carLED14", 192, 184, QT_TRANSLATE_NOOP("Examples", "Pravý zadní světlomet nebo brzdové světlo"), red,
        LEDSmall, false),
};
#undef CAR
#undef CAR_ON

// Places are assigned by position in this array: the boat (GroupBox4) takes the lower left and the
// car (GroupBox3, chbCar) the lower right. The car has no output captions, so its caption list is
// empty.
const GroupSpec groups[] = {
    {"GroupBox1", QT_TRANSLATE_NOOP("Examples", "Model letadla: "), ":/examples/aircraft.svg", "CheckBox1",
     aircraftLights, aircraftCaptions},
    {"GroupBox2", QT_TRANSLATE_NOOP("Examples", "Model QuadroCoptéry: "), ":/examples/quadcopter.svg",
     "CheckBox2", quadLights, quadCaptions},
    {"GroupBox4", QT_TRANSLATE_NOOP("Examples", "Model lodi: "), ":/examples/boat.svg", "CheckBox3",
     boatLights, boatCaptions},
    {"GroupBox3",
     QT_TRANSLATE_NOOP("Examples", "Model auta: "),
     ":/examples/car.svg",
     "chbCar",
     carLights,
     {}},
};
// Each group is 268 high and the lower row starts at y 276, so both rows end by 544, inside
// clientSize's height of 548.
const QRect groupPlaces[] = {{6, 4, 358, 268}, {370, 4, 358, 268}, {6, 276, 358, 268}, {370, 276, 358, 268}};

struct MirrorBlock {
    const char* checkBox;
    std::initializer_list<std::pair<const char*, int>> lights;
};
// There are only three blocks and the car is not among them, so mirror() never touches the car
// lamps.
const MirrorBlock mirrorOrder[] = {
    {"CheckBox1",
     {{"aeroLED1", 1},
      {"aeroLED2", 2},
      {"aeroLED3", 3},
      {"aeroLED4", 4},
      {"aeroLED5", 5},
      {"aeroLED6", 6},
      {"aeroLED7", 7},
      {"aeroLED8", 8}}},
    {"CheckBox2",
     {{"qcLED1", 1},
      {"qcLED5", 1},
      {"qcLED2", 2},
      {"qcLED6", 2},
      {"qcLED3", 3},
      {"qcLED7", 3},
      {"qcLED4", 4},
      {"qcLED8", 4},
      {"qcLED9", 5},
      {"qcLED13", 5},
      {"qcLED10", 6},
      {"qcLED14", 6},
      {"qcLED11", 7},
      {"qcLED15", 7},
      {"qcLED12", 8},
      {"qcLED16", 8}}},
    {"CheckBox3",
     {{"lodLED1", 1},
      {"lodLED2", 2},
      {"lodLED3", 3},
      {"lodLED4", 4},
      {"lodLED5", 5},
      {"lodLED6", 6},
      {"lodLED7", 7},
      {"lodLED8", 8}}},
};

// What FormShow sets again: group captions, output labels and hints.
const std::pair<const char*, const char*> groupCaptions[] = {
    {"GroupBox1", QT_TRANSLATE_NOOP("Examples", "Model letadla: ")},
    {"GroupBox2", QT_TRANSLATE_NOOP("Examples", "Model QuadroCoptéry: ")},
    {"GroupBox4", QT_TRANSLATE_NOOP("Examples", "Model lodi: ")},
    {"GroupBox3", QT_TRANSLATE_NOOP("Examples", "Model auta: ")},
};

} // namespace

// The groups are built before any lookup, because checkBox and light below find widgets that the
// groups contain.
TView40Form::TView40Form(QWidget* mainWindow)
    : ExampleWindow(mainWindow, QStringLiteral("View40Form"), clientSize) {
    for (std::size_t i = 0; i < std::size(groups); ++i)
        buildGroup(this, groups[i], groupPlaces[i]);
    for (std::size_t b = 0; b < std::size(mirrorOrder); ++b) {
        blocks_[b].box = checkBox(mirrorOrder[b].checkBox);
        for (const auto& [name, output] : mirrorOrder[b].lights)
            blocks_[b].lights.push_back({light(name), output});
        QCheckBox* box = blocks_[b].box;
        // The lambda captures the box pointer, so each check box reports itself to CheckBoxClick.
        // toggled fires on a click and also when setChecked changes the state.
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxClick(box); });
    }
    // Car lamps are cached in table order for chbCarClick.
    for (const Light& car : carLights)
        carLights_.push_back(light(car.name));
    // The car box goes to chbCarClick instead of a per-block lambda, so one toggle both rewrites
    // its caption and switches the car lamps.
    connect(checkBox("chbCar"), &QCheckBox::toggled, this, &TView40Form::chbCarClick);
}

// Example: outputs 0x80 sets bit 7, so output 8 lights aeroLED8, qcLED12, qcLED16 and lodLED8 in
// whichever of their blocks are checked. A cleared bit turns each mapped lamp off.
void TView40Form::mirror(std::uint8_t outputs) {
    for (const Block& block : blocks_) {
        if (!block.box->isChecked()) continue; // frozen, not cleared
        for (const Driven& d : block.lights)
            setLight(d.light, (outputs >> (d.output - 1)) & 1u);
    }
}

// All four check boxes share this handler; a null sender is ignored.
void TView40Form::CheckBoxClick(QCheckBox* sender) {
    if (sender) sender->setText(simulationCaption(sender->isChecked()));
}

// The box is looked up again by name instead of taken from a sender. Every car lamp then follows
// its checked state, so unchecking turns the whole car off.
void TView40Form::chbCarClick() {
    QCheckBox* car = checkBox("chbCar");
    CheckBoxClick(car);
    for (ThhALed* light : carLights_)
        setLight(light, car->isChecked());
}

void TView40Form::showEvent(QShowEvent* event) {
    // The base handler runs first, then FormShow. This happens on every show, not once, so a
    // window hidden and opened again refreshes its texts.
    ExampleWindow::showEvent(event);
    FormShow();
}

void TView40Form::FormShow() {
    // Only the captions are refreshed here. chbCarClick is not called, so showing the window
    // leaves the car lamps as they were.
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "chbCar"})
        CheckBoxClick(checkBox(name));
    setWindowTitle(examples::windowTitle());
    // groupCaptions repeats the titles in groups, matched by object name; a group that is not
    // found is skipped.
    for (const auto& [name, caption] : groupCaptions)
        if (auto* group = findChild<QGroupBox*>(QLatin1String(name)))
            group->setTitle(examples::shownText(caption));
    // The car group has no captions, so only the aircraft, quadcopter and boat tables are walked
    // again.
    for (const auto& captions :
         {std::span<const Caption>(aircraftCaptions), std::span<const Caption>(quadCaptions),
          std::span<const Caption>(boatCaptions)})
        for (const Caption& caption : captions)
            if (auto* label = findChild<QLabel*>(QLatin1String(caption.name)))
                label->setText(examples::shownText(caption.text));
    // Tooltips are renewed for the aircraft and boat lamps; the quadcopter lamps have no hint to
    // show.
    for (const auto& lights : {std::span<const Light>(aircraftLights), std::span<const Light>(boatLights)})
        for (const Light& spec : lights)
            if (ThhALed* led = light(spec.name)) led->setToolTip(examples::shownText(spec.hint));
}

} // namespace kolvex
