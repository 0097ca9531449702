#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <set>
#include <utility>

namespace kolvex::test {

// Whether every label's, check box's, button's and group box caption's text is drawn whole: it
// fits the room its widget gives it, and no parent cuts it off. The walk knows nothing of the texts
// themselves, so it serves any language the window is shown in.
class TextFit {
public:
    // Looks at every text shown under root as it is now; a widget already judged with the same
    // text is not judged again.
    void check(const QWidget& root, const QString& where) {
        for (const QWidget* widget : root.findChildren<const QWidget*>())
            if (widget->isVisible()) checkOne(*widget, where);
        if (root.isVisible()) checkOne(root, where);
    }

    // Shows every page of every tab control under root in turn (nested ones too, hidden tabs
    // included) and checks the window at each.
    void checkEveryPage(QWidget& window, const QString& where) {
        check(window, where);
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            const int current = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabVisible(page)) continue;
                showPage(*tabs, page);
                check(window, where + pagePath(*tabs, page));
            }
            tabs->setCurrentIndex(current);
        }
    }

    // One line per text that does not fit; empty when all do.
    const QStringList& faults() const { return faults_; }
    int checked() const { return static_cast<int>(judged_.size()); }

private:
    // Brings a page up, and the pages holding its tab control, so that its widgets are shown.
    static void showPage(QTabWidget& tabs, int page) {
        // A tab control's pages sit in its stack: each page holding this control is made current.
        for (QWidget* w = &tabs; w->parentWidget(); w = w->parentWidget())
            if (auto* outer = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                if (outer->indexOf(w) >= 0) outer->setCurrentWidget(w);
        tabs.setCurrentIndex(page);
        QApplication::processEvents();
    }

    // "/RC Kolvex v4.0/Konfigurace": the captions of the page's tab and of the tabs holding it.
    static QString pagePath(QTabWidget& tabs, int page) {
        QString path = u'/' + tabs.tabText(page);
        for (QWidget* w = &tabs; w->parentWidget(); w = w->parentWidget())
            if (auto* outer = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                if (const int index = outer->indexOf(w); index >= 0)
                    path.prepend(u'/' + outer->tabText(index));
        return path;
    }

    void checkOne(const QWidget& widget, const QString& where) {
        QString text;
        QRect room; // where the widget lets its text be drawn
        QSize need; // what the text takes
        int alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool widthOnly = true;
        const QFontMetrics metrics(widget.font());
        const QStyle* style = widget.style();
        if (auto* label = qobject_cast<const QLabel*>(&widget)) {
            text = label->text();
            if (text.isEmpty()) return;
            room = label->contentsRect();
            const int indent = label->indent() > 0 ? label->indent() : 0;
            room.adjust(label->margin() + indent, label->margin(), -label->margin(), -label->margin());
            alignment = label->alignment();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (label->wordWrap()) {
                // Wrapped text fits when its lines need no more height than it has.
                need = QSize(room.width(), label->heightForWidth(label->width()) - 2 * label->margin());
                widthOnly = false;
            } else if (rich) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                document.setHtml(text);
                need = QSize(static_cast<int>(std::ceil(document.idealWidth())), 0);
            } else {
                const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
                need = metrics.size(flags, text);
            }
        } else if (auto* group = qobject_cast<const QGroupBox*>(&widget)) {
            text = group->title();
            if (text.isEmpty()) return;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = text;
            option.textAlignment = group->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
            if (group->isFlat()) option.features |= QStyleOptionFrame::Flat;
            const QRect label =
                style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            // As much room on the right of the caption as the style leaves on its left.
            room = QRect(label.left(), label.top(), group->width() - 2 * label.left(), label.height());
            need = QSize(metrics.size(Qt::TextShowMnemonic, text.trimmed()).width(), 0);
        } else if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
            text = button->text();
            if (text.isEmpty()) return;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            need = metrics.size(Qt::TextShowMnemonic, text);
            if (qobject_cast<const QCheckBox*>(button)) {
                room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            } else if (qobject_cast<const QRadioButton*>(button)) {
                room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            } else if (auto* tool = qobject_cast<const QToolButton*>(button)) {
                if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
                const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, tool) / 2;
                room = tool->rect().adjusted(margin, 0, -margin, 0);
                if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
                    need.rwidth() += tool->iconSize().width() + 4;
                alignment = Qt::AlignCenter;
            } else {
                room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                if (!option.icon.isNull()) need.rwidth() += option.iconSize.width() + 4;
                alignment = Qt::AlignCenter;
            }
        } else {
            return;
        }
        if (!judged_.insert({&widget, text}).second) return;

        QString fault;
        if (need.width() > room.width() || (!widthOnly && need.height() > room.height())) {
            fault = QStringLiteral("needs %1 px, has %2")
                        .arg(widthOnly ? need.width() : need.height())
                        .arg(widthOnly ? room.width() : room.height());
        } else {
            // Where the text lands, which every parent up to the window must show whole.
            const QRect drawn =
                QStyle::alignedRect(widget.layoutDirection(), Qt::Alignment(alignment),
                                    QSize(need.width(), std::min(room.height(), metrics.height())), room);
            QRect inParent = drawn;
            for (const QWidget* w = &widget; !w->isWindow(); w = w->parentWidget()) {
                inParent.translate(w->pos());
                const QRect parentRect = w->parentWidget()->rect();
                if (!parentRect.contains(inParent.left(), inParent.center().y()) ||
                    !parentRect.contains(inParent.right(), inParent.center().y())) {
                    fault = QStringLiteral("runs past %1 (%2 px)")
                                .arg(describe(*w->parentWidget()))
                                .arg(std::max(parentRect.left() - inParent.left(),
                                              inParent.right() - parentRect.right()));
                    break;
                }
            }
        }
        if (!fault.isEmpty())
            faults_ << QStringLiteral("%1: %2 \"%3\" %4").arg(where, describe(widget), text, fault);
    }

    static QString describe(const QWidget& widget) {
        const QString name = widget.objectName();
        return QString::fromLatin1(widget.metaObject()->className()) +
               (name.isEmpty() ? QString() : u' ' + name);
    }

    QStringList faults_;
    std::set<std::pair<const QWidget*, QString>> judged_;
};

} // namespace kolvex::test
