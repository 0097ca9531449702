#pragma once

#include <QString>

class QWidget;

namespace kolvex {

// The window's file dialog, to open an existing file or to name one to save: filter as "Name
// (*.ext)", start a folder or a path in a folder (the name then proposed). The overwrite question is
// the page's own, as it asks about the name the extension completes. Empty when cancelled.
QString runFileDialog(QWidget* parent, bool save, const QString& filter, const QString& start);

} // namespace kolvex
