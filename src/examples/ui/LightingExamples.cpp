#include "examples/ui/LightingExamples.h"

#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "simulation/ui/PlaybackDriver.h"

#include <QAbstractButton>

namespace kolvex {

LightingExamples::LightingExamples(QWidget* mainWindow, PlaybackDriver& playback)
    : QObject(mainWindow)
    , view30_(new TView30Form(mainWindow))
    , view40_(new TView40Form(mainWindow)) {
    // The windows are children of the main window and go with it; the mirrors must not outlive them.
    QPointer<TView30Form> view30 = view30_;
    QPointer<TView40Form> view40 = view40_;
    playback.setMirror(Generation::V30, [view30](std::uint8_t outputs) {
        if (view30) view30->mirror(outputs);
    });
    playback.setMirror(Generation::V40, [view40](std::uint8_t outputs) {
        if (view40) view40->mirror(outputs);
    });
}

LightingExamples::~LightingExamples() = default;

TView30Form* LightingExamples::View30Form() const {
    return view30_;
}

TView40Form* LightingExamples::View40Form() const {
    return view40_;
}

void LightingExamples::bindPages(QWidget* mainWindow) {
    if (auto* button = mainWindow->findChild<QAbstractButton*>(QStringLiteral("SpeedButton2")))
        connect(button, &QAbstractButton::clicked, this, &LightingExamples::SpeedButton2Click);
    if (auto* button = mainWindow->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")))
        connect(button, &QAbstractButton::clicked, this, &LightingExamples::SpeedButton1Click);
}

void LightingExamples::present(ExampleWindow* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void LightingExamples::SpeedButton2Click() {
    present(view30_);
}

void LightingExamples::SpeedButton1Click() {
    present(view40_);
}

} // namespace kolvex
