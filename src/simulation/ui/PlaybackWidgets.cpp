/*
 * Builds the output LEDs and the time-base slider that PlaybackDriver::bindPages looks up by name,
 * and places LEDs beside a page's existing check-box grid. placeOutputLeds finds the last column's
 * cells and creates the LEDs inside the enclosing group box. It then lines each LED up with its
 * row, pushes overlapping siblings to the right and widens the box to fit.
 */
#include "simulation/ui/PlaybackWidgets.h"

#include "simulation/Playback.h"
#include "simulation/ui/ThhALed.h"

#include "pagekit/ui/PageWidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace kolvex {

// Outputs are numbered from 1, matching the suffixes bindPages searches for. leds may be null when
// the caller needs no list.
void createOutputLeds(Generation generation, QWidget* parent, QList<ThhALed*>* leds) {
    for (int output = 1; output <= playbackOutputs(generation); ++output) {
        auto* led = new ThhALed(parent);
        led->setObjectName(QStringLiteral("Led%1_%2").arg(suffixed("", generation)).arg(output));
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
    QSlider* slider = makeTimeBaseSlider(parent, generation);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    return slider;
}

bool placeOutputLeds(Generation generation, QWidget* page) {
    if (!page) return false;
    const QString suffix = suffixed("", generation);
    // An existing first LED means the LEDs were placed before, so a second call changes nothing.
    if (page->findChild<ThhALed*>(QStringLiteral("Led%1_1").arg(suffix))) return true;
    const int outputs = playbackOutputs(generation);
    std::vector<QWidget*> lastCells;
    for (int r = 1; r <= outputs; ++r) {
        // These are the cells of the last column: with 20 columns and 4 outputs, k = 19 * 4 + r
        // gives 77..80.
        const int k = (playbackColumns - 1) * outputs + r;
        auto* cell = page->findChild<QWidget*>(QStringLiteral("CheckBox%1_%2").arg(suffix).arg(k));
        if (!cell) return false;
        lastCells.push_back(cell);
    }
    QWidget* box = lastCells.front()->parentWidget();
    // Walks up to the nearest QGroupBox above the cell, or to the page itself when none lies
    // between.
    while (box != page && !qobject_cast<QGroupBox*>(box))
        box = box->parentWidget();

    QList<ThhALed*> leds;
    createOutputLeds(generation, box, &leds);
    QRect covered;
    for (int r = 0; r < outputs; ++r) {
        const QRect cell(lastCells[static_cast<std::size_t>(r)]->mapTo(box, QPoint(0, 0)),
                         lastCells[static_cast<std::size_t>(r)]->size());
        int x = cell.right() + 6;
        // An arrow label pushes the LED past itself only when it is a direct child of box, spans
        // the row's centre line and starts right of the cell.
        for (const QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QRect at = label->geometry();
            if (label->text() == QStringLiteral("--->") && at.top() <= cell.center().y() &&
                at.bottom() >= cell.center().y() && at.left() > cell.left())
                x = std::max(x, at.right() + 4);
        }
        ThhALed* led = leds[r];
        led->move(x, cell.center().y() - led->height() / 2);
        covered |= led->geometry();
    }
    // What the LEDs cover moves to their right.
    int right = covered.right();
    for (QWidget* other : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (leds.contains(qobject_cast<ThhALed*>(other))) continue;
        if (other->geometry().intersects(covered)) other->move(covered.right() + 6, other->y());
        // right records the rightmost edge of every sibling after any move, so the box is sized to
        // hold them all.
        right = std::max(right, other->geometry().right());
    }
    const int needed = right + 10;
    // The page itself is never resized. A box whose minimum and maximum width are equal has a
    // fixed width, so resize alone would not widen it.
    if (box != page && box->width() < needed) {
        if (box->minimumWidth() == box->maximumWidth())
            box->setFixedWidth(needed);
        else
            box->resize(needed, box->height());
    }
    return true;
}

} // namespace kolvex
