#pragma once

#include "simulation/Playback.h"
#include "simulation/ui/WidgetGridSource.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractSlider;
class QTimer;

namespace kolvex {

class ThhALed;

// Plays the three generations' presets at once, each on its own timer (Timer30, Timer40, Timer50)
// with its own interval and column counter, from the creation of the window to its end.
// A tick sets the time-base slider, v4.0's brightness ramp, the output LEDs and then the mirror
// (the lighting-examples window), which runs whether or not anything is shown.
class PlaybackDriver final : public QObject {
    Q_OBJECT
public:
    using Mirror = std::function<void(std::uint8_t outputs)>;

    explicit PlaybackDriver(QObject* parent = nullptr);
    ~PlaybackDriver() override;

    // The preset a generation plays; null plays an empty grid. The source must outlive the driver
    // or be replaced first.
    void setSource(Generation generation, const PlaybackSource* source);
    // The output LEDs (output 1 first) and the time-base slider beside a grid; either may be left out.
    void setOutputs(Generation generation, QList<ThhALed*> leds, QAbstractSlider* trackBar);
    void setMirror(Generation generation, Mirror mirror);
    // The preset page's time step changed: only the speed changes, the column counter goes on.
    void setTimeStep(Generation generation, int milliseconds);

    // Finds what the preset pages offer inside window: the page "tsProgramNN" as the source when it
    // is a PlaybackSource, else its grid of check boxes "CheckBoxNN_k" (with "udCasovaOsaNN" and
    // "cbPWM"); the LEDs "LedNN_r" and the slider "TrackBarNN".
    void bindPages(QObject* window);

    const PlaybackSource* source(Generation generation) const;
    QTimer* timer(Generation generation) const;
    int column(Generation generation) const;

public slots:
    void Timer30Timer();
    void Timer40Timer();
    void Timer50Timer();

signals:
    void ticked(kolvex::Generation generation, int column);

private:
    struct Lane {
        explicit Lane(Generation g)
            : channel(g) {}
        PlaybackChannel channel;
        QTimer* timer = nullptr;
        const PlaybackSource* source = nullptr;
        QList<QPointer<ThhALed>> leds;
        QPointer<QAbstractSlider> trackBar;
        Mirror mirror;
        std::unique_ptr<WidgetGridSource> ownSource; // read from a page's controls
    };
    Lane& lane(Generation generation);
    const Lane& lane(Generation generation) const;
    void tick(Lane& lane);

    std::array<Lane, 3> lanes_{Lane(Generation::V30), Lane(Generation::V40), Lane(Generation::V50)};
};

} // namespace kolvex
