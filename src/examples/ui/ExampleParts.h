#pragma once

#include "language/Language.h"
#include "simulation/ui/ThhALed.h"

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <span>
#include <utility>

class QCheckBox;
class QSvgRenderer;

namespace kolvex {

// A model picture from the resources, drawn from its vectors at the screen's pixel ratio once and
// kept, so that a light changing on top of it costs only the light's rectangle.
class SvgPicture final : public QWidget {
    Q_OBJECT
public:
    SvgPicture(const QString& resource, QWidget* parent);
    ~SvgPicture() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_ = nullptr;
    QImage drawing_; // the build's bitmap of the drawing where Qt has no SVG module
    QPixmap cache_;
};

// A group box drawn once into a picture and kept: the lights inside it repaint their own small
// rectangles up to hundreds of times a second, and each repaint would otherwise have the box draw
// its frame and lay out its title again under the light. It is opaque: the background it inherits
// from its window is part of the picture.
class CachedGroupBox final : public QGroupBox {
    Q_OBJECT
public:
    CachedGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QString title;
        QRect rect;
        int state = 0;
        qint64 palette = 0;
        QString font;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
    QPixmap cache_;
};

// What a caption's picture depends on.
struct CaptionLook {
    QString text;
    QSize size;
    QRgb colour = 0;
    bool enabled = true;
    QString font;
    qreal ratio = 0;
    bool operator==(const CaptionLook&) const = default;
};

// A one-line caption kept as a picture of each of its last two looks: the numbers beside the lights
// turn red and back with their output at every tick, and laying their text out again each time
// would cost more than all the lights together.
class CachedLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::pair<CaptionLook, QPixmap>, 2> cache_; // the newest first
};

namespace examples {

inline const QColor red{255, 0, 0};
inline const QColor grey{128, 128, 128};
inline const QColor white{255, 255, 255};
inline const QColor yellow{255, 255, 0};
inline const QColor aqua{0, 255, 255};
inline const QColor green{0, 255, 0};

// The windows' texts, in the run's language: the tables below hold their Czech source texts.
inline QString shownText(const char* source) {
    return translate("Examples", source);
}
inline QString windowTitle() {
    return shownText(QT_TRANSLATE_NOOP("Examples", "Příklady osazení osvětlení na různých typech RC modelů"));
}
inline QString enabledCaption() {
    return shownText(QT_TRANSLATE_NOOP("Examples", "simulace povolena"));
}
inline QString disabledCaption() {
    return shownText(QT_TRANSLATE_NOOP("Examples", "simulace zakázána"));
}

// One light on a picture: its centre in picture coordinates.
struct Light {
    const char* name;
    QPoint centre;
    const char* hint; // null: no hint
    QColor lit;
    QColor dark;
    ThhALed::TLEDStyle style = ThhALed::LEDSqSmall;
    bool bordered = true;
    QColor border = {}; // unframed lights only
    bool blink = false;
    bool litAtStart = false;
};

// A text on a picture: its top left in picture coordinates.
struct Caption {
    const char* name;
    const char* text;
    QPoint topLeft;
};

// A group box holding a picture with its lights and captions, and its check box below.
struct GroupSpec {
    const char* name;
    const char* caption;
    const char* picture; // resource path
    const char* checkBox;
    std::span<const Light> lights;
    std::span<const Caption> captions;
};

inline constexpr QPoint pictureOffset{8, 20};
inline constexpr QSize pictureSize{342, 200};

QGroupBox* buildGroup(QWidget* window, const GroupSpec& spec, const QRect& geometry);

// Sets a light only when its value differs, as the light itself does; the name is the light's.
void setLight(ThhALed* light, bool lit);

// The caption of a simulation check box for its state.
inline QString simulationCaption(bool checked) {
    return checked ? enabledCaption() : disabledCaption();
}

} // namespace examples

// What both example windows share: the tool-window frame, white background, fixed client size,
// Esc hides (FormKeyPress), centred over the main window when shown.
class ExampleWindow : public QWidget {
    Q_OBJECT
public:
    ExampleWindow(QWidget* mainWindow, const QString& name, QSize clientSize);

    // Runs one mirroring step with the outputs of the tick (bit r - 1 = output r).
    virtual void mirror(std::uint8_t outputs) = 0;

    // Shown: centred over the main window first.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    ThhALed* light(const char* name) const;
    QCheckBox* checkBox(const char* name) const;
};

} // namespace kolvex
