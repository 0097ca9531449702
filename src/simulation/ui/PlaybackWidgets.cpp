#include "simulation/ui/PlaybackWidgets.h"

#include "simulation/Playback.h"
#include "simulation/ui/ThhALed.h"

#include <QSlider>

namespace kolvex {

namespace {

QString suffixOf(Generation generation) {
    return QLatin1String(nameSuffix(generation).data(),
                         static_cast<qsizetype>(nameSuffix(generation).size()));
}

} // namespace

void createOutputLeds(Generation generation, QWidget* parent, QList<ThhALed*>* leds) {
    for (int output = 1; output <= playbackOutputs(generation); ++output) {
        auto* led = new ThhALed(parent);
        led->setObjectName(QStringLiteral("Led%1_%2").arg(suffixOf(generation)).arg(output));
        led->setLEDStyle(ThhALed::LEDLarge);
        led->setBordered(false);
        led->setBlink(false);
        led->setTrueColor(QColor(0, 0, 255));
        led->setBorderColor(QColor(255, 255, 255));
        led->setFixedSize(ThhALed::styleSize(ThhALed::LEDLarge));
        if (leds) leds->append(led);
    }
}

QSlider* createTimeBaseSlider(Generation generation, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("TrackBar") + suffixOf(generation));
    slider->setRange(0, playbackColumns - 1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    // The text names v3.0 on every page.
    slider->setToolTip(
        QStringLiteral("Časová základna RC Kolvex v3.0. Periodicky se opakující smyčka 1000 ms."));
    return slider;
}

} // namespace kolvex
