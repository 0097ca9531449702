/*
 * Tests the two lighting example windows and what drives them. It checks their contents, how they
 * mirror output bits onto lights, label colours and check box captions, and how little they
 * repaint. It also checks that cached group boxes and labels draw like plain ones. Through
 * LightingExamples and PlaybackDriver it checks that windows are made on demand, fed by playback
 * ticks, shown and hidden from the main window, and left alone once deleted. The helpers find
 * lights by object name, compare them with a bit mask using the output tables, record paint
 * regions, and list what a window shows so that two windows can be compared.
 */
#include "examples/ui/ExampleParts.h"
#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "simulation/Playback.h"
#include "simulation/ui/PlaybackDriver.h"
#include "simulation/ui/ThhALed.h"
#include "support/WindowRig.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include <map>
#include <memory>
#include <vector>

using namespace kolvex;

namespace {

// These are the check box captions: "enabled" while the group mirrors and "disabled" once it is
// frozen.
const QString enabled = QStringLiteral("simulace povolena");
const QString disabled = QStringLiteral("simulace zakázána");
const QColor red(255, 0, 0), grey(128, 128, 128), white(255, 255, 255), yellow(255, 255, 0),
    aqua(0, 255, 255), green(0, 255, 0);

// A missing light ends the whole run through qFatal, so callers never get null.
ThhALed* led(const QWidget& window, const char* name) {
    auto* found = window.findChild<ThhALed*>(QLatin1String(name));
    if (!found) qFatal("no light %s", name);
    return found;
}

// Unlike led(), this returns null for a missing name.
QCheckBox* box(const QWidget& window, const char* name) {
    return window.findChild<QCheckBox*>(QLatin1String(name));
}

// Which outputs each light follows, in the windows' mirroring tables.
const std::map<const char*, int> view30Outputs = {
    {"hhALed13", 1}, {"hhALed14", 2}, {"hhALed15", 3}, {"hhALed16", 4}, {"hhALed1", 1},  {"hhALed2", 1},
    {"hhALed3", 1},  {"hhALed4", 2},  {"hhALed5", 2},  {"hhALed6", 2},  {"hhALed7", 3},  {"hhALed8", 3},
    {"hhALed9", 3},  {"hhALed10", 4}, {"hhALed11", 4}, {"hhALed12", 4}, {"hhALed25", 1}, {"hhALed26", 2},
    {"hhALed27", 3}, {"hhALed28", 4}, {"hhALed17", 1}, {"hhALed24", 1}, {"hhALed18", 2}, {"hhALed23", 2},
    {"hhALed19", 3}, {"hhALed22", 3}, {"hhALed20", 4}, {"hhALed21", 4},
};
// Outputs 1 to 8 of the 40 window. Each aero and lod light follows one output, and the qc lights
// follow them in pairs.
const std::map<const char*, int> view40Outputs = {
    {"aeroLED1", 1}, {"aeroLED2", 2}, {"aeroLED3", 3}, {"aeroLED4", 4}, {"aeroLED5", 5}, {"aeroLED6", 6},
    {"aeroLED7", 7}, {"aeroLED8", 8}, {"qcLED1", 1},   {"qcLED5", 1},   {"qcLED2", 2},   {"qcLED6", 2},
    {"qcLED3", 3},   {"qcLED7", 3},   {"qcLED4", 4},   {"qcLED8", 4},   {"qcLED9", 5},   {"qcLED13", 5},
    {"qcLED10", 6},  {"qcLED14", 6},  {"qcLED11", 7},  {"qcLED15", 7},  {"qcLED12", 8},  {"qcLED16", 8},
    {"lodLED1", 1},  {"lodLED2", 2},  {"lodLED3", 3},  {"lodLED4", 4},  {"lodLED5", 5},  {"lodLED6", 6},
    {"lodLED7", 7},  {"lodLED8", 8},
};

// Output n is bit n - 1. For 0b0101, outputs 1 and 3 are lit, so hhALed13 (output 1) is lit and
// hhALed14 (output 2) is dark.
void expectFollows(const QWidget& window, const std::map<const char*, int>& outputs, std::uint8_t bits) {
    for (const auto& [name, output] : outputs)
        QVERIFY2(led(window, name)->Value() == bool((bits >> (output - 1)) & 1u), name);
}

// What one light should look like: its tooltip, its colours when lit and dark, its style, whether
// it has a border and whether it blinks.
struct LightCase {
    const char* name;
    const char* hint;
    QColor lit, dark;
    ThhALed::TLEDStyle style;
    bool bordered;
    bool blinking;
};

void expectLights(const QWidget& window, std::initializer_list<LightCase> cases) {
    for (const LightCase& c : cases) {
        const ThhALed* light = led(window, c.name);
        QVERIFY2(light->toolTip() == QString::fromUtf8(c.hint), c.name);
        QVERIFY2(light->TrueColor() == c.lit && light->FalseColor() == c.dark, c.name);
        QVERIFY2(light->LEDStyle() == c.style && light->Bordered() == c.bordered, c.name);
        QVERIFY2(light->Blink() == c.blinking, c.name);
        // The interval is checked only for blinking lights, and it must be 400.
        if (c.blinking) QVERIFY2(light->Interval() == 400, c.name);
    }
}

// Every light inside the picture of its group.
void expectLightsOnPictures(const QWidget& window) {
    // Each light must lie in the 342 by 200 rectangle at (8, 20) of its parent and inside the
    // parent's own rectangle.
    for (const ThhALed* light : window.findChildren<ThhALed*>()) {
        const QWidget* group = light->parentWidget();
        QVERIFY2(QRect(QPoint(8, 20), QSize(342, 200)).contains(light->geometry()),
                 qPrintable(light->objectName()));
        QVERIFY(group->rect().contains(light->geometry()));
    }
}

// Counts the paint events of every widget of a window, by name, with the rectangles painted.
class PaintCounter final : public QObject {
public:
    // The filter goes only on the widgets that exist at construction, so widgets made later are
    // not counted.
    explicit PaintCounter(QWidget& window) {
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    // Paint regions are collected by name. An unnamed widget is recorded under its parent's name
    // plus "/picture". Returning false lets the paint go on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QString name = widget->objectName();
            if (name.isEmpty()) name = widget->parentWidget()->objectName() + QStringLiteral("/picture");
            painted[name] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    std::map<QString, QRegion> painted;
};

// What a window shows that the mirroring sets: its lights, the colour of its labels, the captions
// and marks of its check boxes.
QStringList shownState(const QWidget& window) {
    // The list follows findChildren order, so it is compared only between windows built the same
    // way.
    QStringList state;
    for (const ThhALed* light : window.findChildren<ThhALed*>())
        state << light->objectName() + (light->Value() ? QStringLiteral(" lit") : QStringLiteral(" dark"));
    for (const QLabel* label : window.findChildren<QLabel*>())
        state << label->objectName() + u' ' + label->palette().color(QPalette::WindowText).name();
    for (const QCheckBox* box : window.findChildren<QCheckBox*>())
        state << box->objectName() + u' ' + box->text() +
                     (box->isChecked() ? QStringLiteral(" [x]") : QString());
    return state;
}

// Runs three rounds, so events posted while earlier ones are handled, such as repaints requested
// by updates, are delivered too.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class LightingExamplesTest : public QObject {
    Q_OBJECT
private slots:
    // The kept pictures of group boxes and captions never go stale: through every change the
    // cached widgets draw what plain ones draw.
    void cachedPartsDrawWhatPlainOnesDraw() {
        // The cached and plain widgets share one host and go through the same changes, then their
        // grabs are compared after each step.
        QWidget host;
        host.resize(300, 120);
        CachedGroupBox cachedBox(QStringLiteral("Model letadla: "), &host);
        QGroupBox plainBox(QStringLiteral("Model letadla: "), &host);
        CachedLabel cachedLabel(QStringLiteral("3"), &host);
        QLabel plainLabel(QStringLiteral("3"), &host);
        for (QWidget* w : std::initializer_list<QWidget*>{&cachedBox, &plainBox})
            w->resize(140, 80);
        for (QLabel* l : {static_cast<QLabel*>(&cachedLabel), &plainLabel})
            l->adjustSize();
        // Composing a kept picture rounds the frame's shading by one level at most.
        const auto alike = [](const QImage& a, const QImage& b) {
            // Group boxes may differ by one level per colour channel. The labels below must match
            // pixel for pixel.
            if (a.size() != b.size()) return false;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                        std::abs(qBlue(p) - qBlue(q)) > 1)
                        return false;
                }
            return true;
        };
        const auto same = [&](const char* step) {
            QVERIFY2(alike(cachedBox.grab().toImage(), plainBox.grab().toImage()), step);
            QVERIFY2(cachedLabel.grab().toImage() == plainLabel.grab().toImage(), step);
        };
        same("at first");
        const auto colour = [](QLabel& label, const QColor& c) {
            QPalette palette = label.palette();
            palette.setColor(QPalette::WindowText, c);
            label.setPalette(palette);
        };
        // The label goes red, then black, then red again. After each change the cached label must
        // draw the colour it has now.
        for (const QColor& c : {QColor(Qt::red), QColor(Qt::black), QColor(Qt::red)}) {
            colour(cachedLabel, c);
            colour(plainLabel, c);
            same("recoloured");
        }
        for (QLabel* l : {static_cast<QLabel*>(&cachedLabel), &plainLabel}) {
            l->setText(QStringLiteral("Výstup 4"));
            l->adjustSize();
        }
        same("new text");
        for (QGroupBox* b : {static_cast<QGroupBox*>(&cachedBox), &plainBox}) {
            b->setTitle(QStringLiteral("Model lodi: "));
            b->resize(160, 90);
        }
        same("new title and size");
        // Disabling changes how both kinds draw, so the cached pictures must follow that too.
        cachedBox.setEnabled(false);
        plainBox.setEnabled(false);
        cachedLabel.setEnabled(false);
        plainLabel.setEnabled(false);
        same("disabled");
    }

    // The 30 window is a 734 by 509 tool window without a minimise button. It has four titled
    // groups, four checked check boxes with the "enabled" caption and 32 lights, all dark at
    // first.
    void view30Content() {
        TView30Form view;
        QCOMPARE(view.windowTitle(),
                 QStringLiteral("Příklady osazení osvětlení na různých typech RC modelů"));
        QCOMPARE(view.size(), QSize(734, 509));
        QVERIFY(view.windowFlags() & Qt::Tool);
        QVERIFY(!(view.windowFlags() & Qt::WindowMinimizeButtonHint));
        const std::pair<const char*, const char*> groups[] = {
            {"GroupBox1", "Model letadla: "},
            {"GroupBox2", "Model QuadroCoptéry: "},
            {"GroupBox3", "Ukázka paralelního spojení LED (virtuální zdvojnásobení výstupů): "},
            {"GroupBox4", "Model lodi: "},
        };
        for (const auto& [name, title] : groups)
            QCOMPARE(view.findChild<QGroupBox*>(QLatin1String(name))->title(), QString::fromUtf8(title));
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"}) {
            QVERIFY(box(view, name)->isChecked());
            QCOMPARE(box(view, name)->text(), enabled);
        }
        // The check box names do not follow the group order: CheckBox4 lies in GroupBox3 and
        // CheckBox3 in GroupBox4.
        QCOMPARE(box(view, "CheckBox4")->parentWidget()->objectName(), QStringLiteral("GroupBox3"));
        QCOMPARE(box(view, "CheckBox3")->parentWidget()->objectName(), QStringLiteral("GroupBox4"));
        QCOMPARE(view.findChildren<ThhALed*>().size(), 32);
        expectLights(view,
                     {
                         {"hhALed13", "Maják", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"hhALed15", "Zábleskové světlo", white, grey, ThhALed::LEDSqSmall, true, false},
                         {"hhALed29", "Poziční světlo", white, red, ThhALed::LEDSqSmall, true, false},
                         {"hhALed30", "Poziční světlo", white, green, ThhALed::LEDSqSmall, true, false},
                         {"hhALed32", "Přistávací světlo", white, white, ThhALed::LEDSqSmall, true, false},
                         {"hhALed7", "", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"hhALed21", "", red, grey, ThhALed::LEDLarge, false, false},
                         {"hhALed25", "Poziční světlo", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"hhALed26", "Poziční světlo", green, grey, ThhALed::LEDSqSmall, true, false},
                         {"hhALed27", "Maják", aqua, grey, ThhALed::LEDSqSmall, true, false},
                         {"hhALed28", "Pomocné světlo", yellow, grey, ThhALed::LEDSqSmall, true, false},
                     });
        QCOMPARE(led(view, "hhALed17")->BorderColor(), white);
        for (const ThhALed* light : view.findChildren<ThhALed*>())
            QVERIFY(!light->Value());
        QStringList numbers;
        // Label9 to Label16 carry the output numbers, two labels per output.
        for (int i = 9; i <= 16; ++i)
            numbers << view.findChild<QLabel*>(QStringLiteral("Label%1").arg(i))->text();
        QCOMPARE(numbers, (QStringList{"1", "1", "2", "2", "3", "3", "4", "4"}));
        expectLightsOnPictures(view);
    }

    // The 40 window has 46 lights. The 14 car lights are lit from the start and carLED11 blinks,
    // while the mirrored lights start dark.
    void view40Content() {
        TView40Form view;
        QCOMPARE(view.size(), QSize(734, 548));
        QCOMPARE(view.findChildren<ThhALed*>().size(), 46);
        expectLights(view,
                     {
                         {"aeroLED1", "Maják", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"aeroLED5", "Poziční světlo", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"aeroLED6", "Poziční světlo", green, grey, ThhALed::LEDSqSmall, true, false},
                         {"aeroLED8", "Přistávací světlo", white, grey, ThhALed::LEDSqSmall, true, false},
                         {"qcLED16", "", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"lodLED5", "Kajutové světlo", yellow, grey, ThhALed::LEDSqSmall, true, false},
                         {"lodLED7", "Poziční stožárové světlo", red, grey, ThhALed::LEDSqSmall, true, false},
                         {"lodLED8", "Reflektor", white, grey, ThhALed::LEDSqSmall, true, false},
                         {"carLED1", "Levé mlhové světlo nebo \"Corner\"", white, grey, ThhALed::LEDSmall,
                          false, false},
                         {"carLED3", "Levý přední blikač / výstup č.?", yellow, grey, ThhALed::LEDHorizontal,
                          false, true},
                         {"carLED4", "Pravý přední blikač / Výstup č.?", yellow, grey, ThhALed::LEDHorizontal,
                          false, true},
                         {"carLED9", "Světelná rampa", white, grey, ThhALed::LEDSmall, false, false},
                         {"carLED12", "Pravý zadní blikač", yellow, grey, ThhALed::LEDSmall, false, true},
                         {"carLED14", "Pravý zadní světlomet nebo brzdové světlo", red, grey,
                          ThhALed::LEDSmall, false, false},
                     });
        for (int i = 1; i <= 14; ++i)
            QVERIFY(led(view, qPrintable(QStringLiteral("carLED%1").arg(i)))->Value());
        QVERIFY(led(view, "carLED11")->blinking());
        QVERIFY(!led(view, "aeroLED1")->Value());
        // Each of the three groups labels its outputs "Výstup 1" to "Výstup 8".
        for (const char* stem : {"aeroLbl", "qcLbl", "boatLbl"})
            for (int i = 1; i <= 8; ++i)
                QCOMPARE(view.findChild<QLabel*>(QLatin1String(stem) + QString::number(i))->text(),
                         QStringLiteral("Výstup %1").arg(i));
        expectLightsOnPictures(view);
    }

    // Each group follows the outputs in the tick; an unchecked group freezes, it is not cleared.
    void view30Mirroring() {
        TView30Form view;
        // Outputs 1 and 3 are on. hhALed29 to hhALed32 are not in the table and stay dark.
        view.mirror(0b0101);
        expectFollows(view, view30Outputs, 0b0101);
        for (const char* name : {"hhALed29", "hhALed30", "hhALed31", "hhALed32"})
            QVERIFY(!led(view, name)->Value());
        const QColor text = view.palette().color(QPalette::WindowText);
        // Labels of active outputs turn red and the others keep the window's text colour. With
        // 0b0101, Label9, Label10 (output 1), Label13 and Label14 (output 3) are red.
        const std::pair<const char*, QColor> labels[] = {
            {"Label9", red},  {"Label10", red}, {"Label11", text}, {"Label12", text},
            {"Label13", red}, {"Label14", red}, {"Label15", text}, {"Label16", text}};
        for (const auto& [name, colour] : labels)
            QCOMPARE(view.findChild<QLabel*>(QLatin1String(name))->palette().color(QPalette::WindowText),
                     colour);

        // The caption changes at the next tick, not at the click.
        box(view, "CheckBox2")->setChecked(false);
        QCOMPARE(box(view, "CheckBox2")->text(), enabled);
        view.mirror(0b1010);
        QCOMPARE(box(view, "CheckBox2")->text(), disabled);
        // 0b1010 turns output 1 off and output 2 on, yet hhALed1 stays lit and hhALed4 stays dark,
        // because their group is frozen.
        QVERIFY(led(view, "hhALed1")->Value()); // frozen at 0b0101
        QVERIFY(!led(view, "hhALed4")->Value());
        // hhALed14 and hhALed18 follow output 2, so they show that the other groups took the new
        // tick.
        QVERIFY(led(view, "hhALed14")->Value()); // the others go on
        QVERIFY(led(view, "hhALed18")->Value());

        // Once checked again, the next tick brings the whole window back in line with the bits.
        box(view, "CheckBox2")->setChecked(true);
        view.mirror(0b1010);
        QCOMPARE(box(view, "CheckBox2")->text(), enabled);
        expectFollows(view, view30Outputs, 0b1010);
    }

    void view40Mirroring() {
        TView40Form view;
        // 0b10010110 turns on outputs 2, 3, 5 and 8. The car lights are not mirrored, so they stay
        // lit.
        view.mirror(0b10010110);
        expectFollows(view, view40Outputs, 0b10010110);
        for (int i = 1; i <= 14; ++i)
            QVERIFY(led(view, qPrintable(QStringLiteral("carLED%1").arg(i)))->Value());

        // The caption changes at once; the tick leaves captions alone and the group frozen.
        box(view, "CheckBox3")->click();
        QCOMPARE(box(view, "CheckBox3")->text(), disabled);
        // 0b01101001 turns on outputs 1, 4, 6 and 7. lodLED2 stays lit and lodLED1 stays dark, so
        // the lod group is frozen while aeroLED1 follows output 1.
        view.mirror(0b01101001);
        QCOMPARE(box(view, "CheckBox3")->text(), disabled);
        QVERIFY(led(view, "lodLED2")->Value());
        QVERIFY(!led(view, "lodLED1")->Value());
        QVERIFY(led(view, "aeroLED1")->Value());
        box(view, "CheckBox3")->click();
        QCOMPARE(box(view, "CheckBox3")->text(), enabled);
        view.mirror(0b01101001);
        expectFollows(view, view40Outputs, 0b01101001);
    }

    // The car's check box switches all fourteen lights and the blinkers with them.
    void carSwitch() {
        TView40Form view;
        // Unchecking chbCar turns every car light dark, stops every blinker and shows image 1.
        box(view, "chbCar")->click();
        QCOMPARE(box(view, "chbCar")->text(), disabled);
        for (const ThhALed* light : view.findChildren<ThhALed*>()) {
            if (!light->objectName().startsWith(QStringLiteral("car"))) continue;
            QVERIFY(!light->Value());
            QVERIFY(!light->blinking());
            QCOMPARE(light->ShownImage(), 1);
        }
        // Mirroring every output does not touch car lights while they are switched off.
        view.mirror(0xFF);
        QVERIFY(!led(view, "carLED5")->Value());
        box(view, "chbCar")->click();
        QCOMPARE(box(view, "chbCar")->text(), enabled);
        for (int i = 1; i <= 14; ++i)
            QVERIFY(led(view, qPrintable(QStringLiteral("carLED%1").arg(i)))->Value());
        // Checking chbCar again lights all 14 car lights and restarts exactly the four blinkers;
        // carLED5 stays steady.
        for (const char* name : {"carLED3", "carLED4", "carLED11", "carLED12"})
            QVERIFY(led(view, name)->blinking());
        QVERIFY(!led(view, "carLED5")->blinking());
    }

    // Showing the window puts every caption in line with its check box and sets the texts again.
    void view40FormShow() {
        QWidget main;
        auto* view = new TView40Form(&main);
        // The blocker keeps the unchecking from reaching the window, so the caption still says
        // "enabled" until the window is shown.
        const QSignalBlocker block(box(*view, "CheckBox1"));
        box(*view, "CheckBox1")->setChecked(false);
        view->findChild<QLabel*>(QStringLiteral("qcLbl3"))->setText(QStringLiteral("x"));
        led(*view, "lodLED7")->setToolTip(QString());
        QCOMPARE(box(*view, "CheckBox1")->text(), enabled);
        view->show();
        // Showing the window brings the caption in line with the box, puts back the changed label
        // text and restores the cleared tooltip.
        QCOMPARE(box(*view, "CheckBox1")->text(), disabled);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("qcLbl3"))->text(), QStringLiteral("Výstup 3"));
        QCOMPARE(led(*view, "lodLED7")->toolTip(), QStringLiteral("Poziční stožárové světlo"));
    }

    // A changed light repaints its own rectangle and nothing beneath it; an unchanged tick paints nothing.
    void changedLightRepaintsOnlyItself() {
        QWidget main;
        auto* view = new TView40Form(&main);
        // Switching the car off stops its blinkers, which would otherwise add paints of their own.
        box(*view, "chbCar")->click(); // the car's blinkers would paint on their own
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        settle();
        // The counter is made only after the window is exposed and settled, so the first full
        // paint is not counted.
        PaintCounter counter(*view);
        view->mirror(0b00000001);
        settle();
        QStringList names;
        for (const auto& [name, region] : counter.painted)
            names << name;
        names.sort();
        // Output 1 changes only aeroLED1, lodLED1, qcLED1 and qcLED5. Each must repaint exactly
        // its own rectangle.
        QCOMPARE(names, (QStringList{"aeroLED1", "lodLED1", "qcLED1", "qcLED5"}));
        for (const auto& [name, region] : counter.painted)
            QCOMPARE(region, QRegion(led(*view, qPrintable(name))->rect()));

        counter.painted.clear();
        // The same bits again change no light, so nothing may paint.
        view->mirror(0b00000001);
        settle();
        QVERIFY(counter.painted.empty());
    }

    // A window that has gone is no longer mirrored; the other still is.
    void windowGoneBetweenTicks() {
        QWidget main;
        PlaybackDriver playback;
        LightingExamples examples(&main, playback);
        GridPlaybackSource grid = GridPlaybackSource::full(Generation::V40, 50);
        playback.setSource(Generation::V30, &grid);
        playback.setSource(Generation::V40, &grid);
        // The 30 window is deleted before the ticks. They must skip it, and the accessor must then
        // return null.
        delete examples.View30Form();
        playback.Timer30Timer();
        playback.Timer40Timer();
        // qcLED16 follows output 8, so it shows that the 40 window still took the tick.
        QVERIFY(led(*examples.View40Form(), "qcLED16")->Value());
        QVERIFY(!examples.View30Form());
        // The button is pressed after its window has gone, and the test only requires that this
        // works without failing.
        examples.SpeedButton2Click();
    }

    // A window first asked for after some ticks shows what one there from the start shows: lights,
    // captions and coloured labels of the latest tick.
    void aWindowMadeLaterShowsTheLatestTick() {
        // The columns alternate between two complementary masks per generation, so consecutive
        // ticks change every output.
        GridPlaybackSource grid30, grid40;
        for (int column = 0; column < 4; ++column) {
            grid30.setColumn(column, column % 2 ? 0b0110 : 0b1001);
            grid40.setColumn(column, column % 2 ? 0b10100101 : 0b01011010);
        }
        const auto run = [&](bool askFirst) {
            auto main = std::make_unique<QWidget>();
            auto playback = std::make_unique<PlaybackDriver>(main.get());
            auto* examples = new LightingExamples(main.get(), *playback);
            // Only the ticks below, whatever time the windows take to make.
            playback->timer(Generation::V30)->stop();
            playback->timer(Generation::V40)->stop();
            if (askFirst) {
                examples->View30Form();
                examples->View40Form();
            }
            playback->setSource(Generation::V30, &grid30);
            playback->setSource(Generation::V40, &grid40);
            for (int tick = 0; tick < 3; ++tick) {
                playback->Timer30Timer();
                playback->Timer40Timer();
            }
            settle();
            // In the later run these calls are the ones that make the windows, so they must show
            // the latest tick at once.
            std::pair<QStringList, QStringList> pictures{shownState(*examples->View30Form()),
                                                         shownState(*examples->View40Form())};
            // The sources are cleared before the run's objects are destroyed.
            playback->setSource(Generation::V30, nullptr);
            playback->setSource(Generation::V40, nullptr);
            return pictures;
        };
        const auto fromStart = run(true);
        const auto later = run(false);
        QCOMPARE(later.first, fromStart.first);
        QCOMPARE(later.second, fromStart.second);
    }

    // Hidden at start, mirrored while hidden, shown by the page button, hidden by Esc, the same window again.
    void inTheMainWindow() {
        test::WindowRig rig;
        TMainForm& window = *rig.window;
        LightingExamples* examples = window.lightingExamples();
        QVERIFY(examples);
        TView30Form* view30 = examples->View30Form();
        TView40Form* view40 = examples->View40Form();
        QVERIFY(view30 && view40);
        // Both windows exist from the start, hidden and owned by the main window.
        QVERIFY(view30->isHidden() && view40->isHidden());
        QCOMPARE(view30->parentWidget(), &window);

        GridPlaybackSource grid30, grid40;
        grid30.setColumn(1, 0b0011);
        grid40.setColumn(1, 0b11000001);
        window.playback()->setSource(Generation::V30, &grid30);
        window.playback()->setSource(Generation::V40, &grid40);
        window.playback()->Timer30Timer();
        window.playback()->Timer40Timer();
        // The windows mirror ticks while they are hidden.
        expectFollows(*view30, view30Outputs, 0b0011);
        expectFollows(*view40, view40Outputs, 0b11000001);
        window.playback()->setSource(Generation::V30, nullptr);
        window.playback()->setSource(Generation::V40, nullptr);

        QVERIFY(rig.start());
        examples->SpeedButton2Click();
        QVERIFY(view30->isVisible());
        // The shown window's centre must lie in an 800 by 600 area around the centre of the main
        // window.
        QVERIFY(QRect(window.frameGeometry().center() - QPoint(400, 300), QSize(800, 600))
                    .contains(view30->geometry().center()));
        QTest::keyClick(view30, Qt::Key_Escape);
        QVERIFY(view30->isHidden());
        // The second press shows the same window again; there is still only one 30 window.
        examples->SpeedButton2Click();
        QVERIFY(view30->isVisible());
        QCOMPARE(examples->View30Form(), view30);
        QCOMPARE(window.findChildren<TView30Form*>().size(), 1);
        view30->close();

        // The other button shows the 40 window, which Esc hides in the same way.
        examples->SpeedButton1Click();
        QVERIFY(view40->isVisible());
        QTest::keyClick(view40, Qt::Key_Escape);
        QVERIFY(view40->isHidden());
        QCOMPARE(window.findChildren<TView40Form*>().size(), 1);
    }
};

QTEST_MAIN(LightingExamplesTest)
#include "lightingexamples_qtest.moc"
