/*
 * Adds the playback parts to each generation's program page found in the window. For every page it
 * calls placeOutputLeds, and on the v3.0 and v4.0 pages it adds a named button right after the
 * time-base slider, inside whichever box layout holds that slider. On each preset page the time
 * step is forwarded to the playback driver, and on the v4.0 preset page Led40_1 and Led40_2 track
 * the page's colours. The pages are wired first; the driver and the example windows bind to the
 * window afterwards.
 */
#include "app/ui/PlaybackWiring.h"

#include "language/Language.h"

#include "examples/ui/LightingExamples.h"
#include "pagekit/ui/PageWidgets.h"
#include "presets/ui/PresetPage.h"
#include "simulation/ui/PlaybackDriver.h"
#include "simulation/ui/PlaybackWidgets.h"
#include "simulation/ui/ThhALed.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

namespace kolvex {

namespace {

// The box layout that holds widget, somewhere below layout.
QBoxLayout* layoutHolding(QLayout* layout, const QWidget* widget, int* index) {
    // Depth-first search: each item of this layout is checked before the search descends into that
    // item's nested layout.
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            *index = i;
            // A holder that is not a QBoxLayout gives null, and the caller's loop then goes on
            // with its later items.
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QBoxLayout* inner = layoutHolding(item->layout(), widget, index)) return inner;
    }
    return nullptr;
}

// "Spustit ukázku simulace na modelu >>>" beside the page's time-base slider.
void addExamplesButton(QWidget* page, Generation generation, const char* name) {
    // A button with this name already on the page means it was added before, so repeated calls add
    // nothing; a null page is skipped.
    if (!page || page->findChild<QAbstractButton*>(QLatin1String(name))) return;
    auto* slider = page->findChild<QSlider*>(suffixed("TrackBar", generation));
    int index = 0;
    QBoxLayout* row = layoutHolding(page->layout(), slider, &index);
    // Without a box layout that holds the slider, no button is made.
    if (!row) return;
    QPushButton* button = makeButton(
        page, QLatin1String(name), translate("PlaybackWiring", "Spustit ukázku simulace na modelu >>>"),
        translate("PlaybackWiring", "Otevře okno s náhledem na aktuálně nastavenou simulaci LED v modelu."));
    // The status bar shows the same text as the tooltip.
    button->setStatusTip(button->toolTip());
    // The button goes directly after the slider in the same row.
    row->insertWidget(index + 1, button);
}

// The preview's colours of outputs 1 and 2, except in the automatic modes, where the ticks set them.
void followPreview(PresetPage* page) {
    QPointer<ThhALed> led1 = page->findChild<ThhALed*>(QStringLiteral("Led40_1"));
    QPointer<ThhALed> led2 = page->findChild<ThhALed*>(QStringLiteral("Led40_2"));
    QPointer<QComboBox> mode = page->findChild<QComboBox*>(QStringLiteral("cbPWM"));
    // The captured QPointers turn null if their widgets are deleted, and the lambda then skips
    // them; page is the connection's context, so the lambda does not run after it is gone.
    const auto apply = [page, led1, led2, mode] {
        // Without the mode list, index 0 is taken, so the colours are applied.
        const int pwm = mode ? mode->currentIndex() : 0;
        if (pwm == 1 || pwm == 2) return;
        if (led1) led1->setTrueColor(page->led1Colour());
        if (led2) led2->setTrueColor(page->led2Colour());
    };
    QObject::connect(page, &PresetPage::previewChanged, page, apply);
    // Runs once now, so the LEDs match the page before its first change.
    apply();
}

} // namespace

void wirePlayback(QWidget* window, PlaybackDriver& playback, LightingExamples& examples) {
    for (Generation generation : allGenerations) {
        // The page may be null or may not be a PresetPage; the qobject_cast below then skips the
        // preset wiring.
        auto* page = window->findChild<QWidget*>(suffixed("tsProgram", generation));
        placeOutputLeds(generation, page);
        if (generation == Generation::V30) addExamplesButton(page, generation, "SpeedButton2");
        if (generation == Generation::V40) addExamplesButton(page, generation, "SpeedButton1");
        if (auto* presets = qobject_cast<PresetPage*>(page)) {
            if (generation == Generation::V40) followPreview(presets);
            // A new step restarts the timer at once: a long step is not waited out first.
            QObject::connect(presets, &PresetPage::timeStepChanged, &playback,
                             [&playback, generation](int milliseconds) {
                                 playback.setTimeStep(generation, milliseconds);
                             });
        }
    }
    // Binding runs only after every page has been wired.
    playback.bindPages(window);
    examples.bindPages(window);
}

} // namespace kolvex
