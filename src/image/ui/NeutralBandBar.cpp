/*
 * Draws a read-only bar whose highlighted band marks a selection inside a fixed integer range,
 * never inverted because the maximum is raised to the minimum. setSelection() clamps and stores
 * the band and requests a repaint only on change, and paintEvent() maps both ends to pixels
 * through xOf() to fill the band and draw its end marks.
 */
#include "image/ui/NeutralBandBar.h"

#include <QPainter>

#include <algorithm>

namespace kolvex {

NeutralBandBar::NeutralBandBar(int minimum, int maximum, QWidget* parent)
    : QWidget(parent)
    , minimum_(minimum)
    , maximum_(std::max(minimum, maximum))
    , selStart_(minimum)
    , selEnd_(minimum) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NeutralBandBar::setSelection(int start, int end) {
    start = std::clamp(start, minimum_, maximum_);
    // The end is clamped to the start at least, so the band never runs backwards: in a 0 to 100
    // range, setSelection(80, 20) gives 80 to 80.
    end = std::clamp(end, start, maximum_);
    if (start == selStart_ && end == selEnd_) return;
    selStart_ = start;
    selEnd_ = end;
    update();
}

QSize NeutralBandBar::sizeHint() const {
    return {40, 28};
}

QSize NeutralBandBar::minimumSizeHint() const {
    return {16, 28};
}

int NeutralBandBar::xOf(int value, const QRect& groove) const {
    const int span = maximum_ - minimum_;
    if (span <= 0) return groove.left();
    // For a range of 0 to 100 and a groove from x 2 that is 196 pixels wide, value 50 gives 2 + 50
    // * 196 / 100 = 100.
    return groove.left() + (value - minimum_) * groove.width() / span;
}

void NeutralBandBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect groove(2, height() / 2 - 5, width() - 4, 8);
    // The band is information, not an input: drawn in the active colours even though the bar is disabled.
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Disabled, QPalette::WindowText));
    painter.setBrush(colours.color(QPalette::Active, QPalette::Base));
    painter.drawRect(groove.adjusted(0, 0, -1, -1));

    const QRect band(QPoint(xOf(selStart_, groove), groove.top() + 1),
                     QPoint(xOf(selEnd_, groove) - 1, groove.bottom() - 1));
    painter.fillRect(band, colours.color(QPalette::Active, QPalette::Highlight));

    // End marks of the band below the groove, as a track bar marks its selection.
    painter.setPen(colours.color(QPalette::Active, QPalette::WindowText));
    for (int x : {band.left(), band.right()})
        painter.drawLine(x, groove.bottom() + 3, x, groove.bottom() + 7);
}

} // namespace kolvex
