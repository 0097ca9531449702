#include "simulation/ui/ThhALed.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kolvex;

Q_DECLARE_METATYPE(kolvex::ThhALed::TLEDStyle)

namespace {

QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

const QColor green(0, 255, 0);
const QColor silver(192, 192, 192);
const QColor white(255, 255, 255);
const QColor grey(128, 128, 128);

} // namespace

class ThhALedTest : public QObject {
    Q_OBJECT
private slots:
    void defaults() {
        ThhALed led;
        QCOMPARE(led.size(), QSize(16, 16));
        QCOMPARE(led.TrueColor(), green);
        QCOMPARE(led.FalseColor(), silver);
        QCOMPARE(led.BorderColor(), QApplication::palette().color(QPalette::Button));
        QVERIFY(led.Blink());
        QVERIFY(led.Bordered());
        QVERIFY(!led.Value());
        QCOMPARE(led.Interval(), 1000);
        QCOMPARE(led.LEDStyle(), ThhALed::LEDSmall);
        QCOMPARE(led.ShownImage(), 1);
        QVERIFY(!led.blinking());
    }

    void glyphs_data() {
        QTest::addColumn<ThhALed::TLEDStyle>("style");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << ThhALed::LEDSmall << QSize(16, 16);
        QTest::newRow("large") << ThhALed::LEDLarge << QSize(22, 22);
        QTest::newRow("square small") << ThhALed::LEDSqSmall << QSize(16, 16);
        QTest::newRow("square large") << ThhALed::LEDSqLarge << QSize(22, 22);
        QTest::newRow("vertical") << ThhALed::LEDVertical << QSize(16, 22);
        QTest::newRow("horizontal") << ThhALed::LEDHorizontal << QSize(22, 16);
    }

    // Each style sets its own size, whatever was set before, and recolours body and surround.
    void glyphs() {
        QFETCH(ThhALed::TLEDStyle, style);
        QFETCH(QSize, size);
        ThhALed led;
        led.resize(40, 30);
        if (style == ThhALed::LEDSmall) led.setLEDStyle(ThhALed::LEDLarge); // LEDSmall is already set
        led.setLEDStyle(style);
        QCOMPARE(led.size(), size);

        const QColor body(10, 20, 200), dark(60, 60, 60), around(250, 240, 0);
        led.setTrueColor(body);
        led.setFalseColor(dark);
        led.setBorderColor(around);
        for (const QImage& image : {led.LitImage(), led.DarkImage()})
            QCOMPARE(image.size(), size);
        QCOMPARE(centre(led.LitImage()), body);
        QCOMPARE(centre(led.DarkImage()), dark);

        // Framed: a bevel, white at the top left, dark grey at the bottom right; the border colour is not
        // seen.
        for (const QImage& image : {led.LitImage(), led.DarkImage()}) {
            QCOMPARE(image.pixelColor(0, 0), white);
            QCOMPARE(image.pixelColor(size.width() / 2, 0), white);
            QCOMPARE(image.pixelColor(size.width() - 1, size.height() / 2), grey);
            QCOMPARE(image.pixelColor(size.width() / 2, size.height() - 1), grey);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY(image.pixelColor(x, y) != around);
        }

        // Unframed: the surround takes the border colour in both images, the body keeps its colour.
        led.setBordered(false);
        QCOMPARE(led.size(), size);
        for (const QImage& image : {led.LitImage(), led.DarkImage()}) {
            QCOMPARE(image.pixelColor(0, 0), around);
            QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), around);
        }
        QCOMPARE(centre(led.LitImage()), body);
        QCOMPARE(centre(led.DarkImage()), dark);

        // The outline is black: some pixel between the corner and the centre is dark.
        const QImage lit = led.LitImage();
        bool outline = false;
        for (int x = 0; x < size.width() / 2; ++x)
            outline = outline || qGray(lit.pixel(x, size.height() / 2)) < 40;
        QVERIFY(outline);
    }

    // The glyphs follow the device pixel ratio: twice the pixels, the same picture.
    void sharpOnHighDpi() {
        ThhALed led;
        led.setLEDStyle(ThhALed::LEDLarge);
        led.setBordered(false);
        led.setBorderColor(white);
        led.setTrueColor(QColor(0, 0, 255));
        QPixmap twice(44, 44);
        twice.setDevicePixelRatio(2);
        twice.fill(Qt::black);
        led.setValue(true);
        led.render(&twice);
        const QImage image = twice.toImage();
        QCOMPARE(image.pixelColor(22, 22), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(0, 0), white);
        QCOMPARE(led.LitImage().size(), QSize(44, 44));
    }

    // Unchanged values cost nothing and leave a running blink alone.
    void unchangedSettersDoNothing() {
        ThhALed led;
        led.setValue(true);
        QVERIFY(led.blinking());
        led.BlinkTimerTimer();
        QCOMPARE(led.ShownImage(), 1);
        const int draws = led.drawRequests();
        led.setValue(true);
        led.setBlink(true);
        led.setBordered(true);
        led.setLEDStyle(ThhALed::LEDSmall);
        led.setTrueColor(QColor(0, 255, 0));
        led.setFalseColor(QColor(192, 192, 192));
        led.setBorderColor(led.BorderColor());
        QCOMPARE(led.drawRequests(), draws);
        QCOMPARE(led.ShownImage(), 1);
        QVERIFY(led.blinking());
    }

    // Interval 400: lit, dark, lit ..., OnTimer at every change; the timer only while lit and blinking.
    void blinkTiming() {
        ThhALed led;
        led.setInterval(400);
        QSignalSpy ticks(&led, &ThhALed::OnTimer);
        led.setValue(true);
        QCOMPARE(led.ShownImage(), 0);
        QVERIFY(led.blinking());
        QCOMPARE(led.blinkTimerInterval(), 400);
        led.BlinkTimerTimer();
        QCOMPARE(led.ShownImage(), 1);
        led.BlinkTimerTimer();
        QCOMPARE(led.ShownImage(), 0);
        QCOMPARE(ticks.count(), 2);
        QCOMPARE(ticks.at(0).at(0).value<ThhALed*>(), &led);

        led.setInterval(250);
        QCOMPARE(led.blinkTimerInterval(), 250);

        led.BlinkTimerTimer(); // dark phase, then switched off: ends dark without a timer
        led.setValue(false);
        QCOMPARE(led.ShownImage(), 1);
        QVERIFY(!led.blinking());

        led.setBlink(false);
        led.setValue(true);
        QCOMPARE(led.ShownImage(), 0);
        QVERIFY(!led.blinking());
        led.setBlink(true);
        QVERIFY(led.blinking());
        led.setBlink(false);
        QVERIFY(!led.blinking());
        QCOMPARE(led.ShownImage(), 0);
    }

    // The real timer drives the steps (an event loop, no sleeping on a fixed length).
    void blinkTimerRuns() {
        ThhALed led;
        led.setInterval(5);
        QSignalSpy ticks(&led, &ThhALed::OnTimer);
        led.setValue(true);
        QVERIFY(ticks.wait(2000));
    }

    // A new colour while blinking restarts the phase with the lit glyph; on a dark LED the next lit
    // drawing shows it.
    void recolouring() {
        ThhALed led;
        led.setValue(true);
        led.BlinkTimerTimer();
        QCOMPARE(led.ShownImage(), 1);
        led.setTrueColor(QColor(255, 0, 0));
        QCOMPARE(led.ShownImage(), 0);
        QVERIFY(led.blinking());
        QVERIFY(led.Blink());

        ThhALed dark;
        dark.setBlink(false);
        dark.setTrueColor(QColor(0, 0, 255));
        QCOMPARE(dark.ShownImage(), 1);
        dark.setValue(true);
        QCOMPARE(dark.ShownImage(), 0);
        QCOMPARE(centre(dark.grab().toImage()), QColor(0, 0, 255));
    }

    // Glyphs kept from earlier colours are the ones a fresh LED draws, and a new shape or surround
    // is never served from them.
    void keptGlyphsStayTrue() {
        const auto fresh = [](const QColor& lit, ThhALed::TLEDStyle style, bool bordered,
                              const QColor& border) {
            ThhALed led;
            led.setLEDStyle(style);
            led.setBordered(bordered);
            if (border.isValid()) led.setBorderColor(border);
            led.setTrueColor(lit);
            return led.LitImage();
        };
        ThhALed led;
        const QColor ramp[] = {QColor(255, 0, 0), QColor(255, 162, 162), QColor(255, 0, 0),
                               QColor(255, 162, 162)};
        for (const QColor& c : ramp) {
            led.setTrueColor(c);
            QCOMPARE(led.LitImage(), fresh(c, ThhALed::LEDSmall, true, {}));
        }
        led.setLEDStyle(ThhALed::LEDSqLarge);
        QCOMPARE(led.LitImage(), fresh(ramp[3], ThhALed::LEDSqLarge, true, {}));
        led.setBordered(false);
        QCOMPARE(led.LitImage(), fresh(ramp[3], ThhALed::LEDSqLarge, false, {}));
        led.setBorderColor(QColor(0, 0, 128));
        QCOMPARE(led.LitImage(), fresh(ramp[3], ThhALed::LEDSqLarge, false, QColor(0, 0, 128)));
        led.setTrueColor(ramp[0]);
        QCOMPARE(led.LitImage(), fresh(ramp[0], ThhALed::LEDSqLarge, false, QColor(0, 0, 128)));
    }

    void mouseNotifications() {
        ThhALed led;
        QSignalSpy enter(&led, &ThhALed::OnMouseEnter), leave(&led, &ThhALed::OnMouseLeave),
            click(&led, &ThhALed::OnClick);
        QEnterEvent in(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(&led, &in);
        QEvent out(QEvent::Leave);
        QApplication::sendEvent(&led, &out);
        QTest::mouseClick(&led, Qt::LeftButton);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(leave.count(), 1);
        QCOMPARE(click.count(), 1);
    }
};

QTEST_MAIN(ThhALedTest)
#include "thhaled_qtest.moc"
