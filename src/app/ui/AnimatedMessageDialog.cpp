/*
 * Shows a fixed-size modal message box with an icon, one or two buttons and a colour bar that
 * grows one column per timer tick. It can also flash a window for attention. The constructor lays
 * out the widgets, picks the bar's gradient from the caller's colour and starts the tick timer.
 * tick draws the next column, wipes the bar when it is full, and closes the box with the cancel
 * result once the main window's watched label stops showing "---". The buttons, Escape and reject
 * all go through done, which stops both timers. AnimatedMessageDialog turns the result into a
 * byte.
 */
#include "app/ui/AnimatedMessageDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <array>
#include <cmath>

namespace kolvex {

namespace {

constexpr int margin = 12;
constexpr int iconSize = 32;
constexpr int iconSpacing = 10;
constexpr int barGap = 20; // room under the buttons, the bar sits in its middle
// Result codes of exec and of AnimatedMessageDialog; any other exec result becomes 0 there.
constexpr int resultOk = 1;
constexpr int resultCancel = 2;
constexpr int resultYes = 6;
constexpr int resultNo = 7;
// tick looks this label up in the main window, and its text is compared with emptyLabel.
const QString watchedLabel = QStringLiteral("ftName40");
const QString emptyLabel = QStringLiteral("---");

// Maps a caller's colour to the gradient the bar is drawn with, from start at the left to end at
// the right.
struct BarPreset {
    QRgb argument;
    QRgb start;
    QRgb end;
};

// Only exact RGB matches count. For example, qRgb(0, 128, 0) gives a grey-to-bright-green bar,
// while a colour not in the table gets white to black.
constexpr std::array<BarPreset, 3> barPresets{{
    {qRgb(255, 0, 0), qRgb(224, 224, 224), qRgb(255, 0, 0)},
    {qRgb(0, 128, 0), qRgb(224, 224, 224), qRgb(0, 255, 0)},
    {qRgb(0, 0, 255), qRgb(224, 224, 224), qRgb(0, 0, 255)},
}};
constexpr QRgb otherStart = qRgb(255, 255, 255);
constexpr QRgb otherEnd = qRgb(0, 0, 0);

// Plain has no standard icon; SP_CustomBase marks that case so that layOut leaves out the icon and
// its room.
QStyle::StandardPixmap iconOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case BoxKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case BoxKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case BoxKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case BoxKind::Plain:
        break;
    }
    return QStyle::SP_CustomBase;
}

// Linear interpolation across the inner columns: column x gets start + x*(end-start)/(width-2),
// rounded. With width 102, start 224 and end 0, column 1 gets 222 and column 100 gets 0.
int channel(int x, int width, int start, int end) {
    return static_cast<int>(std::lround(double(x) * (end - start) / (width - 2))) + start;
}

} // namespace

TBarImage::TBarImage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AImage"));
}

// Replaces the canvas with a white one of the new size, dropping any earlier drawing; startBar
// draws the frame afterwards.
void TBarImage::resizeCanvas(int width, int height) {
    resize(width, height);
    canvas_ = QImage(width, height, QImage::Format_RGB32);
    canvas_.fill(Qt::white);
}

// Paints only the stored canvas; drawing happens on canvas_, and update() brings it on screen.
void TBarImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

// Any buttons value other than 0 or 1 makes a Yes/No box. layOut must run before startBar, which
// finds the bar by name among the children layOut created.
TAnimatedMessageDialog::TAnimatedMessageDialog(QWidget* mainWindow, const QString& text,
                                               const QString& caption, BoxKind kind, int buttons,
                                               QColor barColour, int intervalMs, bool flash,
                                               bool flashApplication)
    : QDialog(mainWindow)
    , mainWindow_(mainWindow)
    , twoButtons_(buttons != 0 && buttons != 1) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    layOut(text, kind, buttons);

    std::tie(barStart_, barEnd_) = barColours(barColour);
    startBar();
    timer_ = new QTimer(this);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &TAnimatedMessageDialog::tick);
    timer_->start();

    if (flash) {
        // With flashApplication the dialog itself is alerted, otherwise the main window, which may
        // be null. The first alert goes out at once, and the timer repeats it every flashPeriodMs.
        QWidget* target = flashApplication ? static_cast<QWidget*>(this) : mainWindow_;
        flashTimer_ = new QTimer(this);
        flashTimer_->setInterval(flashPeriodMs);
        connect(flashTimer_, &QTimer::timeout, this, [target] {
            if (target) QApplication::alert(target, flashPeriodMs);
        });
        if (target) QApplication::alert(target, flashPeriodMs);
        flashTimer_->start();
    }
}

TAnimatedMessageDialog::~TAnimatedMessageDialog() {
    // the flashing ends with its timer; the last alert runs out on its own
    if (flashTimer_) flashTimer_->stop();
    timer_->stop();
}

bool TAnimatedMessageDialog::flashing() const {
    return flashTimer_ && flashTimer_->isActive();
}

std::pair<QColor, QColor> TAnimatedMessageDialog::barColours(QColor barColour) {
    for (const BarPreset& preset : barPresets)
        if (barColour.rgb() == preset.argument) return {QColor(preset.start), QColor(preset.end)};
    return {QColor(otherStart), QColor(otherEnd)};
}

void TAnimatedMessageDialog::layOut(const QString& text, BoxKind kind, int buttons) {
    const QStyle::StandardPixmap iconKind = iconOf(kind);
    const bool hasIcon = iconKind != QStyle::SP_CustomBase;
    const int textLeft = margin + (hasIcon ? iconSize + iconSpacing : 0);

    const QFontMetrics metrics(font());
    // Text wraps at half the screen's available width, or at 512 pixels without a screen.
    const int widest = (screen() ? screen()->availableGeometry().width() : 1024) / 2;
    const QRect textRect = metrics.boundingRect(QRect(0, 0, widest, 0), Qt::TextWordWrap, text);
    const int buttonsWidth = twoButtons_ ? 2 * buttonWidth + 10 : buttonWidth;
    // The width fits the icon, the text and the margins, or the buttons, whichever is wider. A
    // text shorter than shortTextLength gets shortTextWidth instead. The height is always
    // dialogHeight, so the text gets no more room than the fixed label.
    int width = std::max(textLeft + textRect.width() + margin, buttonsWidth + 2 * margin);
    if (text.size() < shortTextLength) width = shortTextWidth;
    setFixedSize(width, dialogHeight);

    if (hasIcon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("Image"));
        icon->setPixmap(style()->standardIcon(iconKind, nullptr, this).pixmap(iconSize, iconSize));
        icon->setGeometry(margin, margin, iconSize, iconSize);
    }
    const int buttonTop = dialogHeight - barGap - buttonHeight;
    auto* message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setGeometry(textLeft, margin, width - textLeft - margin, buttonTop - 2 * margin);

    auto makeButton = [this](const char* name, const QString& caption, int left, int result) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, dialogHeight - barGap - buttonHeight, buttonWidth, buttonHeight);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    QPushButton* focused = nullptr;
    if (!twoButtons_) {
        focused = makeButton("OK", tr("OK"), width / 2 - buttonWidth / 2, resultOk);
    } else {
        // The two buttons straddle the centre: Yes ends 8 px left of it and No starts 2 px right
        // of it. For a width of 300 and a button width of 80, Yes is at 62 and No at 152.
        const int yesLeft = width / 2 - buttonWidth - 8;
        makeButton("Yes", tr("Ano"), yesLeft, resultYes);
        focused = makeButton("No", tr("Ne"), yesLeft + buttonWidth + 10, resultNo);
    }
    // The lone OK button or the No button takes default and focus, so Enter answers OK or No.
    focused->setDefault(true);
    focused->setFocus();

    auto* bar = new TBarImage(this);
    // gap equals barGap, the room under the buttons. The bar's top sits 2 px above the middle of
    // that room, 8 px in from each side.
    const int gap = dialogHeight - (buttonTop + buttonHeight);
    bar->move(8, dialogHeight - gap / 2 - 2);
    bar->resizeCanvas(width - 16, barHeight);

    // Centred on the main window's frame; without a main window the position is not set here.
    if (mainWindow_) {
        const QRect main = mainWindow_->frameGeometry();
        move(main.left() + main.width() / 2 - width / 2, main.top() + main.height() / 2 - dialogHeight / 2);
    }
}

void TAnimatedMessageDialog::startBar() {
    // Column 0 and the last column hold the black frame, so colour starts at column 1.
    barPosition_ = 1;
    auto* bar = findChild<TBarImage*>(QStringLiteral("AImage"));
    if (!bar) return;
    QPainter painter(&bar->canvas());
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, bar->canvas().width() - 1, bar->canvas().height() - 1);
}

void TAnimatedMessageDialog::tick() {
    if (!timer_->isActive()) return;
    if (mainWindow_) {
        const auto* name = mainWindow_->findChild<QLabel*>(watchedLabel);
        // A missing label keeps the box open; only a label present with text other than "---"
        // closes it.
        if (name && name->text() != emptyLabel) {
            done(resultCancel);
            return;
        }
    }
    auto* bar = findChild<TBarImage*>(QStringLiteral("AImage"));
    if (!bar) return;
    QImage& canvas = bar->canvas();
    const int x = barPosition_;
    const int width = canvas.width();
    {
        QPainter painter(&canvas);
        painter.setPen(QColor(channel(x, width, barStart_.red(), barEnd_.red()),
                              channel(x, width, barStart_.green(), barEnd_.green()),
                              channel(x, width, barStart_.blue(), barEnd_.blue())));
        // One column per tick, spanning the inside of the frame from top to bottom.
        painter.drawLine(x, 1, x, canvas.height() - 2);
        barPosition_ = x + 1;
        // After column width-3 is drawn, the whole inside is wiped white and the bar restarts at
        // column 1. With width 100, columns 1 to 97 fill before the wipe.
        if (width == barPosition_ + 2) {
            painter.setPen(Qt::white);
            for (int column = 1; column <= width - 2; ++column)
                painter.drawLine(column, 1, column, canvas.height() - 2);
            barPosition_ = 1;
        }
    }
    bar->update();
}

// The title bar's close button and other rejects give the cancel result; a plain Escape is caught
// earlier, in keyPressEvent.
void TAnimatedMessageDialog::reject() {
    done(resultCancel);
}

// Both timers stop before the dialog closes, so no tick or alert follows the result.
void TAnimatedMessageDialog::done(int result) {
    timer_->stop();
    if (flashTimer_) flashTimer_->stop();
    QDialog::done(result);
}

void TAnimatedMessageDialog::keyPressEvent(QKeyEvent* event) {
    // Escape answers as the box's last button would: "Ne", or "OK" when it stands alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(twoButtons_ ? resultNo : resultOk);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Runs the box modally on the stack and returns 1, 2, 6 or 7, or 0 for any other exec result.
std::uint8_t AnimatedMessageDialog(QWidget* mainWindow, const QString& text, const QString& caption,
                                   BoxKind kind, int buttons, QColor barColour, int intervalMs, bool flash,
                                   bool flashApplication) {
    TAnimatedMessageDialog dialog(mainWindow, text, caption, kind, buttons, barColour, intervalMs, flash,
                                  flashApplication);
    const int result = dialog.exec();
    return result == resultOk || result == resultCancel || result == resultYes || result == resultNo
               ? static_cast<std::uint8_t>(result)
               : 0;
}

} // namespace kolvex
