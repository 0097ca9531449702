#pragma once

#include <QString>

class QMainWindow;

namespace kolvex {

// Shows every page of the window in turn (every visible inner page of every generation page, and
// the about page) and both lighting-examples windows, and saves each as a PNG in dir. Returns the number
// saved, -1 when one failed.
int saveScreenshots(QMainWindow& window, const QString& dir);

} // namespace kolvex
