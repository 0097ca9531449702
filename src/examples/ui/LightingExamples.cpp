/*
 * Owned by the main window, LightingExamples registers a mirror callback with the playback driver
 * for each generation and keeps each view's latest outputs. It creates each example window only
 * when first asked for, then replays the stored outputs into it. Two main-window buttons show the
 * windows.
 */
#include "examples/ui/LightingExamples.h"

#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "simulation/ui/PlaybackDriver.h"

#include <QAbstractButton>

namespace kolvex {

LightingExamples::LightingExamples(QWidget* mainWindow, PlaybackDriver& playback)
    : QObject(mainWindow)
    , mainWindow_(mainWindow) {
    // The mirrors must not outlive this object, which goes with the main window.
    QPointer<LightingExamples> self = this;
    // The QPointer becomes null once this object is destroyed, so a late callback does nothing.
    playback.setMirror(Generation::V30, [self](std::uint8_t outputs) {
        if (self) self->mirror(self->view30_, outputs);
    });
    playback.setMirror(Generation::V40, [self](std::uint8_t outputs) {
        if (self) self->mirror(self->view40_, outputs);
    });
}

LightingExamples::~LightingExamples() = default;

template <typename Form> Form* LightingExamples::window(View<Form>& view) const {
    // The made flag means construction is attempted only once per view.
    if (!view.made) {
        view.made = true;
        view.window = new Form(mainWindow_);
        // A window shows the latest tick it would have mirrored, had it been there from the start.
        if (view.outputs) view.window->mirror(*view.outputs);
    }
    return view.window;
}

template <typename Form> void LightingExamples::mirror(View<Form>& view, std::uint8_t outputs) {
    // The outputs are stored even when no window exists, so a window made later can replay them.
    view.outputs = outputs;
    if (view.window) view.window->mirror(outputs);
}

TView30Form* LightingExamples::View30Form() const {
    return window(view30_);
}

TView40Form* LightingExamples::View40Form() const {
    return window(view40_);
}

void LightingExamples::bindPages(QWidget* mainWindow) {
    // Buttons are found by object name, and a missing button is simply not connected.
    if (auto* button = mainWindow->findChild<QAbstractButton*>(QStringLiteral("SpeedButton2")))
        connect(button, &QAbstractButton::clicked, this, &LightingExamples::SpeedButton2Click);
    if (auto* button = mainWindow->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")))
        connect(button, &QAbstractButton::clicked, this, &LightingExamples::SpeedButton1Click);
}

void LightingExamples::present(ExampleWindow* window) {
    // Raising and activating the window brings it to the front if it is already open.
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void LightingExamples::SpeedButton2Click() {
    present(View30Form());
}

void LightingExamples::SpeedButton1Click() {
    present(View40Form());
}

} // namespace kolvex
