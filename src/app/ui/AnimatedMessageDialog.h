#pragma once

#include "link/Prompter.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <cstdint>

class QPushButton;
class QTimer;

namespace kolvex {

// The thin bar under the buttons that a TAnimatedMessageDialog keeps drawing while it waits.
class TBarImage final : public QWidget {
    Q_OBJECT
public:
    explicit TBarImage(QWidget* parent);
    QImage& canvas() { return canvas_; }
    void resizeCanvas(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage canvas_;
};

// A message box of its own: Czech buttons, a gradient bar that grows while it waits, optional
// flashing of a window, and it closes itself (result 2) as soon as the window's "ftName40" label
// shows a converter. Results: 1 "OK", 6 "Ano", 7 "Ne", 2 cancelled or closed by itself, 0 otherwise.
class TAnimatedMessageDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 150;
    static constexpr int shortTextWidth = 180;
    static constexpr int shortTextLength = 16;
    static constexpr int buttonWidth = 75;
    static constexpr int buttonHeight = 25;
    static constexpr int barHeight = 5;
    static constexpr int flashPeriodMs = 500;

    // buttons 0 or 1: one "OK" button; anything else: "Ano" and "Ne".
    TAnimatedMessageDialog(QWidget* mainWindow, const QString& text, const QString& caption, BoxKind kind,
                           int buttons, QColor barColour, int intervalMs, bool flash, bool flashApplication);
    ~TAnimatedMessageDialog() override;

    // One step of the bar, run by the dialog's timer; first checks whether a converter turned up.
    // Nothing once the dialog has been answered.
    void tick();

    int barPosition() const { return barPosition_; }
    QColor barStartColour() const { return barStart_; }
    QColor barEndColour() const { return barEnd_; }
    bool flashing() const;

    // The colours the bar runs between for the bar-colour argument.
    static std::pair<QColor, QColor> barColours(QColor barColour);

    void reject() override; // the window's close button: cancelled
    // Ends the bar and the flashing at once: a dialog waiting for its deletion answers no more.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut(const QString& text, BoxKind kind, int buttons);
    void startBar();

    QWidget* mainWindow_;
    bool twoButtons_ = false;
    QTimer* timer_ = nullptr;
    QTimer* flashTimer_ = nullptr;
    int barPosition_ = 1;
    QColor barStart_;
    QColor barEnd_;
};

// Shows the dialog modally and returns its result.
std::uint8_t AnimatedMessageDialog(QWidget* mainWindow, const QString& text, const QString& caption,
                                   BoxKind kind, int buttons, QColor barColour, int intervalMs, bool flash,
                                   bool flashApplication);

} // namespace kolvex
