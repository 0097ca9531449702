/*
 * Helpers the pages use to build widgets and to put work off until a widget is first shown or
 * painted. OnceOn does the waiting: it is an event filter, owned by the widget, that watches for
 * one event type, removes itself, runs its action at once or from a zero-delay timer, and then
 * deletes itself later. onFirstShow and afterFirstPaint are built on it, and afterFirstPaintOrSoon
 * adds a timer. layOutWhenFirstShown disables every layout of a page until the page's first Show
 * event.
 */
#include "pagekit/ui/PageWidgets.h"

#include "language/Language.h"

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <memory>
#include <utility>

namespace kolvex {

QString suffixed(const char* stem, Generation generation) {
    const std::string_view suffix = nameSuffix(generation);
    // The generation's name suffix is appended as Latin-1 with no separator.
    return QLatin1String(stem) + QLatin1String(suffix.data(), qsizetype(suffix.size()));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

QSlider* makeTimeBaseSlider(QWidget* parent, Generation generation) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(suffixed("TrackBar", generation));
    // There are twenty positions, one per preset column. A page step of 1 makes a click beside the
    // handle move it one column.
    slider->setRange(0, 19);
    slider->setPageStep(1);
    // The text names v3.0 on every page.
    slider->setToolTip(translate("PlaybackWidgets",
                                 "Časová základna RC Kolvex v3.0. Periodicky se opakující smyčka 1000 ms."));
    return slider;
}

namespace {

class OnceOn final : public QObject {
public:
    OnceOn(QWidget* widget, QEvent::Type type, bool afterwards, std::function<void()> action)
        : QObject(widget)
        , type_(type)
        , afterwards_(afterwards)
        , action_(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != type_) return false;
        // The filter is removed before the action runs, so it fires at most once, even if the
        // action causes the same event again.
        watched->removeEventFilter(this);
        if (afterwards_) {
            // The picture is flushed to the screen when its paint events are done.
            QTimer::singleShot(0, watched, std::move(action_));
        } else {
            action_();
        }
        // deleteLater rather than delete, since this object is still inside its own eventFilter
        // call.
        deleteLater();
        // False in both branches, so the widget still receives the event that was waited for.
        return false;
    }

private:
    QEvent::Type type_;
    bool afterwards_;
    std::function<void()> action_;
};

} // namespace

void onFirstShow(QWidget* widget, std::function<void()> action) {
    new OnceOn(widget, QEvent::Show, false, std::move(action));
}

void afterFirstPaint(QWidget* widget, std::function<void()> action) {
    new OnceOn(widget, QEvent::Paint, true, std::move(action));
}

void afterFirstPaintOrSoon(QWidget* widget, int waitMs, std::function<void()> action) {
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    const auto once = [pending] {
        // Whichever comes first, the paint hook or the timer, takes the action out of the shared
        // slot and runs it; the second finds the slot empty and does nothing.
        if (*pending) std::exchange(*pending, nullptr)();
    };
    afterFirstPaint(widget, once);
    // The timer uses widget as its context, so the action is not called through it once the widget
    // is destroyed.
    QTimer::singleShot(waitMs, widget, once);
}

void layOutWhenFirstShown(QWidget* page, std::function<void()> layOut) {
    // A disabled layout neither sizes nor places its widgets: every layout in the page waits, the
    // page stacks of its tab widgets among them.
    QList<QPointer<QLayout>> waiting;
    for (QLayout* layout : page->findChildren<QLayout*>()) {
        layout->setEnabled(false);
        // QPointer turns null if a layout is deleted before the first show, so the re-enabling
        // loop skips it.
        waiting.append(layout);
    }
    onFirstShow(page, [page, waiting, layOut = std::move(layOut)] {
        for (const QPointer<QLayout>& layout : waiting)
            if (layout) layout->setEnabled(true);
        // layOut runs after the layouts are enabled again, so the page's own layout it sets takes
        // part in the activation below.
        layOut();
        // Outer widgets first, as when a window is shown; hidden tabs are laid out when chosen.
        QList<QWidget*> widgets{page};
        widgets += page->findChildren<QWidget*>();
        for (QWidget* widget : widgets)
            if (widget->isVisible() && widget->layout()) widget->layout()->activate();
    });
}

void adjustToContentsWhenShown(QComboBox* list) {
    afterFirstPaint(list, [list] { list->setSizeAdjustPolicy(QComboBox::AdjustToContents); });
}

} // namespace kolvex
