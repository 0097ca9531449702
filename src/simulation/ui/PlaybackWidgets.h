#pragma once

#include "link/Generation.h"

#include <QList>

class QSlider;
class QWidget;

namespace kolvex {

class ThhALed;

// What a preset page places beside its grid for the playback to find (PlaybackDriver::bindPages):
// the output LEDs LedNN_1.. (large, round, unframed on white, blue, steady), output 1 first,
void createOutputLeds(Generation generation, QWidget* parent, QList<ThhALed*>* leds);
// and the time-base slider TrackBarNN (0..19, moved by the playback only).
QSlider* createTimeBaseSlider(Generation generation, QWidget* parent);

} // namespace kolvex
