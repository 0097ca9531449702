#include "simulation/Playback.h"
#include "simulation/ui/PlaybackDriver.h"
#include "simulation/ui/PlaybackWidgets.h"
#include "simulation/ui/ThhALed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace kolvex;

namespace {

// A preset page as the playback finds it: a PlaybackSource named tsProgramNN holding LedNN_r and
// TrackBarNN.
class FakePresetPage final : public QWidget, public PlaybackSource {
public:
    FakePresetPage(Generation g, QWidget* parent)
        : QWidget(parent) {
        const QString suffix = QLatin1String(nameSuffix(g).data(), 2);
        setObjectName(QStringLiteral("tsProgram") + suffix);
        QList<ThhALed*> created;
        createOutputLeds(g, this, &created);
        leds.assign(created.begin(), created.end());
        trackBar = createTimeBaseSlider(g, this);
    }
    std::uint8_t columnBits(int column) const override { return grid.columnBits(column); }
    int timeStepMs() const override { return grid.timeStepMs(); }
    BrightnessFields brightness() const override { return grid.brightness(); }

    GridPlaybackSource grid;
    std::vector<ThhALed*> leds;
    QSlider* trackBar;
};

struct Rig {
    Rig() {
        for (Generation g : allGenerations)
            pages.push_back(new FakePresetPage(g, &window));
        driver.bindPages(&window);
    }
    FakePresetPage& page(Generation g) { return *pages[static_cast<std::size_t>(g)]; }
    void tick(Generation g) {
        g == Generation::V30 ? driver.Timer30Timer()
                             : (g == Generation::V40 ? driver.Timer40Timer() : driver.Timer50Timer());
    }
    QWidget window;
    std::vector<FakePresetPage*> pages;
    PlaybackDriver driver;
};

int totalDraws(const std::vector<ThhALed*>& leds) {
    int sum = 0;
    for (const ThhALed* led : leds)
        sum += led->drawRequests();
    return sum;
}

} // namespace

class PlaybackDriverTest : public QObject {
    Q_OBJECT
private slots:
    // The LEDs and slider a preset page places beside its grid, found by the playback by name.
    void pageWidgets() {
        Rig rig;
        for (Generation g : allGenerations) {
            const FakePresetPage& page = rig.page(g);
            QCOMPARE(int(page.leds.size()), playbackOutputs(g));
            for (std::size_t r = 0; r < page.leds.size(); ++r) {
                const ThhALed* led = page.leds[r];
                QCOMPARE(led->objectName(),
                         QStringLiteral("Led%1_%2").arg(QLatin1String(nameSuffix(g).data(), 2)).arg(r + 1));
                QCOMPARE(led->LEDStyle(), ThhALed::LEDLarge);
                QVERIFY(!led->Bordered() && !led->Blink() && !led->Value());
                QCOMPARE(led->TrueColor(), QColor(0, 0, 255));
                QCOMPARE(led->BorderColor(), QColor(255, 255, 255));
            }
            QCOMPARE(page.trackBar->maximum(), 19);
            QCOMPARE(
                page.trackBar->toolTip(),
                QStringLiteral("Časová základna RC Kolvex v3.0. Periodicky se opakující smyčka 1000 ms."));
            QCOMPARE(rig.driver.source(g), static_cast<const PlaybackSource*>(&page));
        }
    }

    // Three timers run from the start at 50 ms; each follows its own page's step, the columns go on.
    void timers() {
        PlaybackDriver bare;
        for (Generation g : allGenerations) {
            QTimer* timer = bare.timer(g);
            QCOMPARE(timer->objectName(), QStringLiteral("Timer") + QLatin1String(nameSuffix(g).data(), 2));
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 50);
        }

        Rig rig;
        rig.page(Generation::V40).grid.setTimeStep(100);
        rig.driver.setTimeStep(Generation::V40, 100);
        QCOMPARE(rig.driver.timer(Generation::V40)->interval(), 100);
        QCOMPARE(rig.driver.timer(Generation::V30)->interval(), 50);
        for (int i = 0; i < 5; ++i)
            rig.tick(Generation::V40);
        rig.page(Generation::V40).grid.setTimeStep(500); // the page changed its step mid-loop
        rig.tick(Generation::V40);
        QCOMPARE(rig.driver.column(Generation::V40), 6);
        QCOMPARE(rig.driver.timer(Generation::V40)->interval(), 500);
        QVERIFY(rig.driver.timer(Generation::V40)->isActive());
        QCOMPARE(rig.driver.column(Generation::V30), 0);
        rig.driver.setTimeStep(Generation::V50, 0); // never a spinning timer
        QCOMPARE(rig.driver.timer(Generation::V50)->interval(), shortestPlaybackStepMs);
    }

    // The real timers tick on their own (an event loop, no fixed sleep).
    void timersRun() {
        PlaybackDriver driver;
        QSignalSpy ticked(&driver, &PlaybackDriver::ticked);
        QVERIFY(QTest::qWaitFor([&] { return ticked.count() >= 3; }, 3000));
    }

    // A tick: slider, LEDs output by output, then the mirror, which sees the LEDs already set.
    void tickOrder() {
        Rig rig;
        FakePresetPage& page = rig.page(Generation::V30);
        page.grid.setColumn(1, 0b0101);
        page.grid.setColumn(2, 0b1010);
        std::vector<std::uint8_t> mirrored;
        rig.driver.setMirror(Generation::V30, [&](std::uint8_t outputs) {
            std::uint8_t shown = 0;
            for (int r = 0; r < 4; ++r)
                if (page.leds[static_cast<std::size_t>(r)]->Value())
                    shown |= static_cast<std::uint8_t>(1u << r);
            QCOMPARE(shown, outputs);
            mirrored.push_back(outputs);
        });
        rig.tick(Generation::V30);
        QCOMPARE(page.trackBar->value(), 1);
        QCOMPARE(mirrored, std::vector<std::uint8_t>{0b0101});
        page.trackBar->setValue(15); // dragged by the user: the next tick puts it back
        rig.tick(Generation::V30);
        QCOMPARE(page.trackBar->value(), 2);
        QCOMPARE(mirrored, (std::vector<std::uint8_t>{0b0101, 0b1010}));
        QVERIFY(!page.leds[0]->Value());
        QVERIFY(page.leds[1]->Value());
    }

    // A full grid keeps every LED lit and draws nothing after the first tick; an empty one nothing at all.
    void unchangedColumnsCostNoDrawing() {
        Rig rig;
        for (Generation g : allGenerations)
            rig.page(g).grid = GridPlaybackSource::full(g, 50);
        rig.page(Generation::V50).grid = GridPlaybackSource();
        for (Generation g : allGenerations)
            rig.tick(g);
        std::vector<int> draws;
        for (Generation g : allGenerations)
            draws.push_back(totalDraws(rig.page(g).leds));
        for (int tick = 0; tick < 40; ++tick)
            for (Generation g : allGenerations)
                rig.tick(g);
        for (Generation g : allGenerations) {
            QCOMPARE(totalDraws(rig.page(g).leds), draws[static_cast<std::size_t>(g)]);
            for (const ThhALed* led : rig.page(g).leds)
                QCOMPARE(led->Value(), g != Generation::V50);
        }
    }

    // v4.0 modes 1 and 2 recolour outputs 1 and 2 column by column; the other modes leave them.
    void brightnessRamp() {
        Rig rig;
        FakePresetPage& page = rig.page(Generation::V40);
        page.grid = GridPlaybackSource::full(Generation::V40, 50, {1, 0, 100});
        std::vector<std::pair<QColor, QColor>> colours;
        for (int tick = 0; tick < 20; ++tick) {
            rig.tick(Generation::V40);
            colours.emplace_back(page.leds[0]->TrueColor(), page.leds[1]->TrueColor());
            QCOMPARE(page.leds[2]->TrueColor(), QColor(0, 0, 255));
        }
        // tick 20 shows column 0, tick 10 column 10, tick 9 column 9
        QCOMPARE(colours[19], std::pair(QColor(162, 162, 255), QColor(0, 0, 255)));
        QCOMPARE(colours[8], std::pair(QColor(0, 0, 255), QColor(162, 162, 255)));
        QCOMPARE(colours[9], std::pair(QColor(0, 0, 255), QColor(162, 162, 255)));
        QCOMPARE(colours[18], colours[19]);
        QVERIFY(page.leds[0]->Value());

        page.grid.setBrightness({2, 0, 100});
        for (int tick = 0; tick < 20; ++tick) {
            rig.tick(Generation::V40);
            QCOMPARE(page.leds[0]->TrueColor(), page.leds[1]->TrueColor());
        }

        page.grid.setBrightness({4, 0, 100});
        page.leds[0]->setTrueColor(QColor(10, 10, 255));
        for (int tick = 0; tick < 5; ++tick)
            rig.tick(Generation::V40);
        QCOMPARE(page.leds[0]->TrueColor(), QColor(10, 10, 255));
    }

    // A page that only has its controls is read through them: cell (row 2, column 5) of v4.0 is
    // CheckBox40_42, the step is udCasovaOsa40, the brightness mode the index of cbPWM.
    void pageReadThroughItsControls() {
        QWidget window;
        auto* page = new QWidget(&window);
        page->setObjectName(QStringLiteral("tsProgram40"));
        std::vector<QCheckBox*> cells;
        for (int k = 1; k <= 160; ++k) {
            cells.push_back(new QCheckBox(page));
            cells.back()->setObjectName(QStringLiteral("CheckBox40_%1").arg(k));
        }
        auto* step = new QSpinBox(page);
        step->setObjectName(QStringLiteral("udCasovaOsa40"));
        step->setRange(5, 500);
        step->setValue(250);
        auto* pwm = new QComboBox(page);
        pwm->setObjectName(QStringLiteral("cbPWM"));
        pwm->addItems({"0", "1", "2", "3", "4", "5"});
        QList<ThhALed*> leds;
        createOutputLeds(Generation::V40, page, &leds);
        // A page of another generation without a full grid plays nothing.
        auto* v30 = new QWidget(&window);
        v30->setObjectName(QStringLiteral("tsProgram30"));
        (new QCheckBox(v30))->setObjectName(QStringLiteral("CheckBox30_1"));

        PlaybackDriver driver;
        driver.bindPages(&window);
        QVERIFY(driver.source(Generation::V40));
        QVERIFY(!driver.source(Generation::V30));
        QCOMPARE(driver.timer(Generation::V40)->interval(), 250);

        cells[41]->setChecked(true);      // CheckBox40_42: output 2, column 5
        cells[47]->setChecked(true);      // CheckBox40_48: output 8, column 5
        cells[160 - 8]->setChecked(true); // CheckBox40_153: output 1, column 19
        for (int tick = 0; tick < 5; ++tick)
            driver.Timer40Timer();
        QCOMPARE(driver.column(Generation::V40), 5);
        QVERIFY(leds[1]->Value() && leds[7]->Value());
        QVERIFY(!leds[0]->Value() && !leds[2]->Value());
        for (int tick = 0; tick < 14; ++tick)
            driver.Timer40Timer();
        QVERIFY(leds[0]->Value() && !leds[1]->Value());

        pwm->setCurrentIndex(1);
        step->setValue(30);
        driver.Timer40Timer(); // column 0
        QCOMPARE(leds[0]->TrueColor(), QColor(162, 162, 255));
        QCOMPARE(leds[1]->TrueColor(), QColor(0, 0, 255));
        QCOMPARE(driver.timer(Generation::V40)->interval(), 30);
        delete cells[8]; // CheckBox40_9, output 1 of column 1: gone reads as empty
        driver.Timer40Timer();
        QVERIFY(!leds[0]->Value());
    }

    // An LED or slider that goes away between ticks is skipped.
    void vanishedWidgets() {
        Rig rig;
        FakePresetPage& page = rig.page(Generation::V50);
        page.grid = GridPlaybackSource::full(Generation::V50, 50);
        delete page.leds[1];
        delete page.trackBar;
        rig.tick(Generation::V50);
        QVERIFY(page.leds[0]->Value());
    }
};

QTEST_MAIN(PlaybackDriverTest)
#include "playbackdriver_qtest.moc"
