#pragma once

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace kolvex::test {

// Whether every item of every shown drop-down list fits the list's closed field, and the list
// itself lies inside every parent up to the window: a list sized to its longest item can still be
// pushed past the page's edge by a longer translation. One line per fault.
inline QStringList listItemFaults(const QWidget& root, const QString& where) {
    QStringList faults;
    for (const QComboBox* list : root.findChildren<const QComboBox*>()) {
        if (!list->isVisible()) continue;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        option.frame = list->hasFrame();
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->itemText(i);
            const int need = list->fontMetrics().horizontalAdvance(text);
            if (need > field.width())
                faults << QStringLiteral("%1: %2 item \"%3\" needs %4 px, has %5")
                              .arg(where, list->objectName(), text)
                              .arg(need)
                              .arg(field.width());
        }
        QRect inParent = list->rect();
        for (const QWidget* w = list; !w->isWindow(); w = w->parentWidget()) {
            inParent.translate(w->pos());
            if (!w->parentWidget()->rect().contains(inParent)) {
                faults << QStringLiteral("%1: %2 runs past %3")
                              .arg(where, list->objectName(), w->parentWidget()->objectName());
                break;
            }
        }
    }
    return faults;
}

} // namespace kolvex::test
