#pragma once

#include "language/Generation.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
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

// root's children of type T by objectName (the first of a name), found in one walk: looking up a
// table of names one by one walks the whole tree for each.
template <typename T> QHash<QString, T*> namedChildren(const QObject& root) {
    QHash<QString, T*> byName;
    for (T* child : root.findChildren<T*>())
        if (const QString name = child->objectName(); !name.isEmpty() && !byName.contains(name))
            byName.insert(name, child);
    return byName;
}

// Work that only a shown widget needs, kept out of the window's first picture. onFirstShow runs
// the action as the widget is first shown, before it paints; afterFirstPaint runs it once the
// widget's first picture is on the screen.
void onFirstShow(QWidget* widget, std::function<void()> action);
void afterFirstPaint(QWidget* widget, std::function<void()> action);
// Once: after the widget's first picture, or after waitMs where none comes (a window started
// minimised).
void afterFirstPaintOrSoon(QWidget* widget, int waitMs, std::function<void()> action);

// A page out of sight when the window opens: nothing in it is sized or placed until it is first
// shown, when layOut gives the page its own layout. Call it once the page's children are made and
// before tabs are added to them: adding a tab widget's first tab lays that tab out at once.
void layOutWhenFirstShown(QWidget* page, std::function<void()> layOut);

// The list keeps its width to its items (QComboBox::AdjustToContents) from its first picture on.
// Set earlier, the policy builds the list's drop-down at once, for every page not yet seen; till
// then the list is sized to its items as it is first shown, as Qt's default policy does.
void adjustToContentsWhenShown(QComboBox* list);

} // namespace kolvex
