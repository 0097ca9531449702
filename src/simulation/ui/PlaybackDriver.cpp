/*
 * Plays three generations at once: each Lane pairs a PlaybackChannel with its own QTimer, a
 * source, output LEDs, a slider and a mirror callback. The constructor creates and starts all the
 * timers. Ticks therefore begin at once and use whatever each lane holds at that moment, and
 * setSource, setOutputs, setMirror or bindPages may be called at any time afterwards. Each timeout
 * runs tick, which first follows the source's current step, then advances the channel and updates
 * the slider, the LEDs, the mirror and the ticked signal, in that order.
 */
#include "simulation/ui/PlaybackDriver.h"

#include "simulation/ui/ThhALed.h"
#include "simulation/ui/WidgetGridSource.h"

#include <QAbstractSlider>
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kolvex {

namespace {

// The suffix view is passed with its explicit length, so it need not end in a null character.
QString suffixedName(const char* stem, Generation generation) {
    const std::string_view suffix = nameSuffix(generation);
    return QLatin1String(stem) + QLatin1String(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

QColor toQColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

PlaybackDriver::PlaybackDriver(QObject* parent)
    : QObject(parent) {
    for (Lane& lane : lanes_) {
        lane.timer = new QTimer(this);
        lane.timer->setObjectName(suffixedName("Timer", lane.channel.generation()));
        lane.timer->setInterval(initialPlaybackStepMs);
        lane.timer->setTimerType(Qt::PreciseTimer);
    }
    // lane() indexes lanes_ by the generation's integer value, so the enum's order must match the
    // V30, V40, V50 order in which lanes_ is built.
    connect(lane(Generation::V30).timer, &QTimer::timeout, this, &PlaybackDriver::Timer30Timer);
    connect(lane(Generation::V40).timer, &QTimer::timeout, this, &PlaybackDriver::Timer40Timer);
    connect(lane(Generation::V50).timer, &QTimer::timeout, this, &PlaybackDriver::Timer50Timer);
    for (Lane& lane : lanes_)
        lane.timer->start();
}

PlaybackDriver::~PlaybackDriver() = default;

PlaybackDriver::Lane& PlaybackDriver::lane(Generation generation) {
    return lanes_[static_cast<std::size_t>(generation)];
}

const PlaybackDriver::Lane& PlaybackDriver::lane(Generation generation) const {
    return lanes_[static_cast<std::size_t>(generation)];
}

void PlaybackDriver::setSource(Generation generation, const PlaybackSource* source) {
    lane(generation).source = source;
    // A null source leaves the interval as it was.
    if (source) setTimeStep(generation, source->timeStepMs());
}

void PlaybackDriver::setOutputs(Generation generation, QList<ThhALed*> leds, QAbstractSlider* trackBar) {
    Lane& l = lane(generation);
    // The LEDs are kept as QPointer, so one deleted later reads as null and tick skips it. Null
    // entries are kept as well, so index r still matches output bit r.
    l.leds.clear();
    for (ThhALed* led : leds)
        l.leds.append(led);
    l.trackBar = trackBar;
}

void PlaybackDriver::setMirror(Generation generation, Mirror mirror) {
    lane(generation).mirror = std::move(mirror);
}

void PlaybackDriver::setTimeStep(Generation generation, int milliseconds) {
    // A zero or negative step would spin the timer.
    const int interval = std::max(milliseconds, shortestPlaybackStepMs);
    // Skipping an equal interval matters because tick calls this on every timeout, and setting the
    // interval of an active QTimer restarts it.
    QTimer* timer = lane(generation).timer;
    if (timer->interval() != interval) timer->setInterval(interval);
}

void PlaybackDriver::bindPages(QObject* window) {
    for (Generation generation : allGenerations) {
        auto* page = window->findChild<QWidget*>(suffixedName("tsProgram", generation));
        // A page that is itself a PlaybackSource is used directly. Otherwise its check boxes are
        // wrapped, and a grid with any cell missing is dropped, which leaves the previous source
        // in place.
        if (const auto* source = dynamic_cast<const PlaybackSource*>(page)) {
            setSource(generation, source);
        } else if (page) {
            auto cells = std::make_unique<WidgetGridSource>(generation, *page);
            if (cells->complete()) {
                // The pointer is set before the unique_ptr takes ownership, so the old owned
                // source is destroyed only once nothing points at it; the raw pointer stays valid
                // through the move.
                setSource(generation, cells.get());
                lane(generation).ownSource = std::move(cells);
            }
        }
        QList<ThhALed*> leds;
        const QString stem = suffixedName("Led", generation) + u'_';
        // Missing LEDs are appended as null, so positions stay aligned with outputs 1..N.
        for (int output = 1; output <= playbackOutputs(generation); ++output)
            leds.append(window->findChild<ThhALed*>(stem + QString::number(output)));
        auto* trackBar = window->findChild<QAbstractSlider*>(suffixedName("TrackBar", generation));
        setOutputs(generation, leds, trackBar);
    }
}

const PlaybackSource* PlaybackDriver::source(Generation generation) const {
    return lane(generation).source;
}

QTimer* PlaybackDriver::timer(Generation generation) const {
    return lane(generation).timer;
}

int PlaybackDriver::column(Generation generation) const {
    return lane(generation).channel.column();
}

void PlaybackDriver::Timer30Timer() {
    tick(lane(Generation::V30));
}

void PlaybackDriver::Timer40Timer() {
    tick(lane(Generation::V40));
}

void PlaybackDriver::Timer50Timer() {
    tick(lane(Generation::V50));
}

void PlaybackDriver::tick(Lane& l) {
    // The page may have changed its step without telling: follow it, the column goes on.
    if (l.source) setTimeStep(l.channel.generation(), l.source->timeStepMs());
    const PlaybackStep step = l.channel.tick(l.source);
    if (l.trackBar) l.trackBar->setValue(step.column);
    // The ramp recolours only the first two LEDs, and only when the step carries a ramp and both
    // slots exist.
    if (step.ramp && l.leds.size() >= 2) {
        if (l.leds[0]) l.leds[0]->setTrueColor(toQColor(step.ramp->led1));
        if (l.leds[1]) l.leds[1]->setTrueColor(toQColor(step.ramp->led2));
    }
    // Example: outputs 0b101 lights LEDs 0 and 2 and darkens LED 1; bits beyond the list's size
    // are ignored.
    for (qsizetype r = 0; r < l.leds.size(); ++r)
        if (ThhALed* led = l.leds[r]) led->setValue((step.outputs >> r) & 1u);
    // The mirror receives the outputs even when no LED or slider is bound.
    if (l.mirror) l.mirror(step.outputs);
    emit ticked(l.channel.generation(), step.column);
}

} // namespace kolvex
