#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "simulation/ui/PlaybackDriver.h"
#include "simulation/ui/ThhALed.h"
#include "support/WindowRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

using namespace kolvex;

namespace {

QString suffix(Generation g) {
    return QLatin1String(nameSuffix(g).data(), 2);
}

int outputsOf(Generation g) {
    return g == Generation::V30 ? 4 : (g == Generation::V40 ? 8 : 2);
}

} // namespace

// The preset pages in the window: LEDs beside each grid, the grids played, the v4.0 preview on the
// LEDs, the buttons to the example windows.
class PlaybackWiringTest : public QObject {
    Q_OBJECT
private slots:
    // Each output's LED sits in the grid's box on its row, right of the grid, covering nothing.
    void ledsBesideEachGrid() {
        test::WindowRig rig;
        QVERIFY(rig.start());
        for (Generation g : allGenerations) {
            auto* box = rig.find<QGroupBox>(QStringLiteral("gbPredvolby") + suffix(g));
            QVERIFY(box);
            for (int r = 1; r <= outputsOf(g); ++r) {
                auto* led = rig.find<ThhALed>(QStringLiteral("Led%1_%2").arg(suffix(g)).arg(r));
                QVERIFY2(led, qPrintable(suffix(g)));
                QCOMPARE(led->parentWidget(), box);
                QVERIFY(box->rect().contains(led->geometry()));
                QVERIFY(!led->isHidden());
                auto* cell = rig.find<QWidget>(
                    QStringLiteral("CheckBox%1_%2").arg(suffix(g)).arg(19 * outputsOf(g) + r));
                const QRect cellAt(cell->mapTo(box, QPoint(0, 0)), cell->size());
                QVERIFY(led->x() > cellAt.right());
                QVERIFY(qAbs(led->geometry().center().y() - cellAt.center().y()) <= 1);
                for (QWidget* other : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (other != led && other->isVisible())
                        QVERIFY2(!other->geometry().intersects(led->geometry()),
                                 qPrintable(led->objectName() + u' ' + other->objectName()));
            }
            QVERIFY(rig.window->playback()->source(g));
        }
    }

    // Cell (row 2, column 5) of v4.0 lights Led40_2 and the example lights of output 2 at column 5.
    void gridPlaysOnTheLedsAndTheExamples() {
        test::WindowRig rig;
        QVERIFY(rig.start());
        PlaybackDriver& playback = *rig.window->playback();
        for (int k = 1; k <= 160; ++k)
            rig.find<QCheckBox>(QStringLiteral("CheckBox40_%1").arg(k))->setChecked(false);
        rig.find<QCheckBox>(QStringLiteral("CheckBox40_42"))->setChecked(true);
        while (playback.column(Generation::V40) != 4)
            playback.Timer40Timer();
        playback.Timer40Timer();
        QVERIFY(rig.find<ThhALed>(QStringLiteral("Led40_2"))->Value());
        QVERIFY(!rig.find<ThhALed>(QStringLiteral("Led40_1"))->Value());
        TView40Form* view = rig.window->lightingExamples()->View40Form();
        QVERIFY(view->findChild<ThhALed*>(QStringLiteral("aeroLED2"))->Value());
        QVERIFY(view->findChild<ThhALed*>(QStringLiteral("qcLED6"))->Value());
        playback.Timer40Timer();
        QVERIFY(!rig.find<ThhALed>(QStringLiteral("Led40_2"))->Value());
    }

    // The brightness preview colours outputs 1 and 2 in modes 0 and 3..5; the ticks do in modes 1 and 2.
    void brightnessPreviewOnTheLeds() {
        test::WindowRig rig;
        QVERIFY(rig.start());
        auto* mode = rig.find<QComboBox>(QStringLiteral("cbPWM"));
        auto* led1 = rig.find<ThhALed>(QStringLiteral("Led40_1"));
        auto* led2 = rig.find<ThhALed>(QStringLiteral("Led40_2"));
        mode->setCurrentIndex(3);
        emit mode->activated(mode->currentIndex()); // as the user's pick
        QCOMPARE(led1->TrueColor(), QColor(160, 160, 255));
        QCOMPARE(led2->TrueColor(), QColor(160, 160, 255));
        mode->setCurrentIndex(1);
        emit mode->activated(mode->currentIndex()); // as the user's pick
        PlaybackDriver& playback = *rig.window->playback();
        while (playback.column(Generation::V40) != 19)
            playback.Timer40Timer();
        playback.Timer40Timer(); // column 0
        QCOMPARE(led1->TrueColor(), QColor(162, 162, 255));
        QCOMPARE(led2->TrueColor(), QColor(0, 0, 255));
        mode->setCurrentIndex(0);
        emit mode->activated(mode->currentIndex()); // as the user's pick
        QCOMPARE(led1->TrueColor(), QColor(0, 0, 255));
        QCOMPARE(led2->TrueColor(), QColor(0, 0, 255));
    }

    // "Spustit ukázku simulace na modelu >>>" on the v3.0 and v4.0 pages opens that generation's window.
    void examplesButtons() {
        test::WindowRig rig;
        QVERIFY(rig.start());
        LightingExamples& examples = *rig.window->lightingExamples();
        const std::pair<const char*, QWidget*> buttons[] = {{"SpeedButton2", examples.View30Form()},
                                                            {"SpeedButton1", examples.View40Form()}};
        for (const auto& [name, view] : buttons) {
            auto* button = rig.find<QPushButton>(QLatin1String(name));
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("Spustit ukázku simulace na modelu >>>"));
            QCOMPARE(button->toolTip(),
                     QStringLiteral("Otevře okno s náhledem na aktuálně nastavenou simulaci LED v modelu."));
            QVERIFY(view->isHidden());
            button->click();
            QVERIFY(view->isVisible());
            view->close();
        }
        QVERIFY(rig.find<QWidget>(QStringLiteral("SpeedButton2"))->parentWidget()->objectName() ==
                QStringLiteral("tsProgram30"));
        QVERIFY(rig.find<QWidget>(QStringLiteral("SpeedButton1"))->parentWidget()->objectName() ==
                QStringLiteral("tsProgram40"));
    }

    // Each page's own time-base slider carries its hint, which the status bar shows under the mouse.
    void timeBaseSliderHint() {
        test::WindowRig rig;
        QVERIFY(rig.start());
        const QString hint =
            QStringLiteral("Časová základna RC Kolvex v3.0. Periodicky se opakující smyčka 1000 ms.");
        for (Generation g : allGenerations) {
            auto* slider = rig.find<QSlider>(QStringLiteral("TrackBar") + suffix(g));
            QVERIFY(slider);
            QCOMPARE(slider->parentWidget()->objectName(), QStringLiteral("tsProgram") + suffix(g));
            QCOMPARE(slider->toolTip(), hint);
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(slider, &enter);
            QCOMPARE(rig.window->statusBar()->currentMessage(), hint);
        }
    }

    // A new time step sets the page's playback timer at once, not at its next tick: going from a
    // long step to a short one does not wait out the long one.
    void timeStepRestartsThePlaybackTimerAtOnce() {
        test::WindowRig rig;
        QVERIFY(rig.start());
        for (Generation g : allGenerations) {
            auto* step = rig.find<QSpinBox>(QStringLiteral("udCasovaOsa") + suffix(g));
            QTimer* timer = rig.window->playback()->timer(g);
            step->setValue(500);
            QCOMPARE(timer->interval(), 500);
            QVERIFY(timer->remainingTime() > 400);
            step->setValue(60);
            QCOMPARE(timer->interval(), 60);
            QVERIFY(timer->isActive());
            QVERIFY(timer->remainingTime() <= 60);
        }
        QCOMPARE(rig.window->playback()->timer(Generation::V40)->interval(), 60);
    }
};

QTEST_MAIN(PlaybackWiringTest)
#include "playbackwiring_qtest.moc"
