#pragma once

#include "language/Generation.h"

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

// Puts the output LEDs beside the grid of a page that has none: each right of its row's arrow
// ("--->") or, without one, right of the row's last cell, inside the grid's group box. Whatever they
// would cover moves to their right, and the box grows to hold it. False when the page has no
// complete grid (CheckBoxNN_k); true when the LEDs are there.
bool placeOutputLeds(Generation generation, QWidget* page);

} // namespace kolvex
