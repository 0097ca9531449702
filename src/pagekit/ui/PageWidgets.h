#pragma once

#include "link/Generation.h"

#include <QString>

class QPushButton;
class QWidget;

namespace kolvex {

// "btnREADCFG" + "40".
QString suffixed(const char* stem, Generation generation);

// A button with its objectName, caption and hint. The hint is the tool tip; the window's status
// bar shows the hint of the control under the mouse.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint);

} // namespace kolvex
