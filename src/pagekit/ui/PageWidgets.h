#pragma once

#include "language/Generation.h"

#include <QString>

class QPushButton;
class QSlider;
class QWidget;

namespace kolvex {

// "btnREADCFG" + "40".
QString suffixed(const char* stem, Generation generation);

// A button with its objectName, caption and hint. The hint is the tool tip; the window's status
// bar shows the hint of the control under the mouse.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint);

// The time-base slider TrackBarNN beside a preset grid: columns 0..19, moved by the playback only,
// with its hint.
QSlider* makeTimeBaseSlider(QWidget* parent, Generation generation);

} // namespace kolvex
