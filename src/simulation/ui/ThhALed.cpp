/*
 * Implements an LED widget that shows one of two pixmaps, lit or dark, and can toggle between them
 * on a timer while lit. Glyphs are painted with QPainter from the colours, style, border flag,
 * size and pixel ratio. They are kept in a process-wide hash keyed on all of these, so alike LEDs
 * share pixmaps. Each setter that changes appearance rebuilds both glyphs through buildImages,
 * counts a draw request and schedules a repaint. paintEvent rebuilds again when the widget's size
 * or the painting device's ratio no longer matches.
 */
#include "simulation/ui/ThhALed.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>

namespace kolvex {

namespace {

const QColor outlineColour(0, 0, 0);
const QColor shadeColour(128, 128, 128);
const QColor highlightColour(255, 255, 255);
const QColor silver(192, 192, 192);

// Compares the 8-bit ARGB value only, so colours in different colour specs but with the same RGBA
// count as equal.
bool sameColour(const QColor& a, const QColor& b) {
    return a.rgba() == b.rgba();
}

bool isRound(ThhALed::TLEDStyle style) {
    return style == ThhALed::LEDSmall || style == ThhALed::LEDLarge;
}

// Glyphs drawn before, shared by every LED of the same shape and colour: the window and the example
// windows hold hundreds of alike LEDs, and the brightness ramp recolours them at every tick through
// the same ten colours.
struct GlyphKey {
    LedShape shape;
    QRgb body = 0;
    bool operator==(const GlyphKey&) const = default;
};

// Hashes every field that operator== compares, so equal keys always hash alike.
size_t qHash(const GlyphKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.shape.size.width(), key.shape.size.height(), key.shape.style,
                      key.shape.bordered, key.shape.border, key.shape.ratio, key.body);
}

QHash<GlyphKey, QPixmap>& keptGlyphs() {
    static QHash<GlyphKey, QPixmap> glyphs;
    return glyphs;
}

} // namespace

ThhALed::ThhALed(QWidget* parent)
    : QWidget(parent)
    , borderColor_(QApplication::palette().color(QPalette::Button)) {
    // Every pixel is painted: a changed LED costs its own rectangle, nothing of what lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(styleSize(style_));
    // The glyphs are built at once, so LitImage and DarkImage have something before the first
    // paint.
    buildImages(devicePixelRatioF());
}

ThhALed::~ThhALed() {
    stopBlinking();
}

QSize ThhALed::styleSize(TLEDStyle style) {
    switch (style) {
    case LEDSmall:
    case LEDSqSmall:
        return {16, 16};
    case LEDLarge:
    case LEDSqLarge:
        return {22, 22};
    case LEDVertical:
        return {16, 22};
    case LEDHorizontal:
        return {22, 16};
    }
    // Reached only for a value outside the enum.
    return {16, 16};
}

// ---- glyphs ----

QPixmap ThhALed::renderGlyph(const QColor& body, qreal ratio) const {
    // An empty size, as before the first resize, falls back to the style's size.
    const QSizeF size = this->size().isEmpty() ? QSizeF(styleSize(style_)) : QSizeF(this->size());
    // The pixmap is in device pixels while drawing stays in logical units: 22 × 22 logical at
    // ratio 2 gives 44 × 44.
    QPixmap pixmap((size * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    const QRectF all(QPointF(0, 0), size);
    const qreal px = 1.0; // one logical pixel

    // Surround: the bevelled frame, or the border colour everywhere outside the outline.
    if (bordered_) {
        p.fillRect(all, silver);
        p.fillRect(QRectF(0, 0, size.width(), px), highlightColour);
        p.fillRect(QRectF(0, 0, px, size.height()), highlightColour);
        p.fillRect(QRectF(0, size.height() - px, size.width(), px), shadeColour);
        p.fillRect(QRectF(size.width() - px, 0, px, size.height()), shadeColour);
    } else {
        p.fillRect(all, borderColor_);
    }

    p.setRenderHint(QPainter::Antialiasing);
    // The body sits inside the surround, 2.5 logical pixels in with the bevel and 1.5 without; a
    // 22-pixel LED without a border therefore gets a 19-pixel body.
    const qreal inset = bordered_ ? 2.5 : 1.5;
    const QRectF bodyRect = all.adjusted(inset, inset, -inset, -inset);
    QPainterPath bodyPath;
    if (isRound(style_))
        bodyPath.addEllipse(bodyRect);
    else
        bodyPath.addRoundedRect(bodyRect, 1.5, 1.5);

    p.fillPath(bodyPath, body);

    // Shade along the lower right, highlight at the upper left: a domed lens. Both stay off the
    // centre, which keeps the plain body colour.
    p.save();
    p.setClipPath(bodyPath);
    QPen shade(shadeColour, 1.4 * px);
    p.setPen(shade);
    p.setBrush(Qt::NoBrush);
    const QRectF rim = bodyRect.adjusted(0.9, 0.9, -0.9, -0.9);
    if (isRound(style_)) {
        // Angles are in sixteenths of a degree: starting 5 degrees below the 3 o'clock point, the
        // arc runs 80 degrees clockwise along the lower right.
        p.drawArc(rim, -5 * 16, -80 * 16);
    } else {
        p.drawLine(QPointF(rim.left() + 1.5, rim.bottom()), rim.bottomRight());
        p.drawLine(QPointF(rim.right(), rim.top() + 1.5), rim.bottomRight());
    }
    const qreal spot = std::min(bodyRect.width(), bodyRect.height()) * 0.22;
    const QPointF spotCentre(bodyRect.left() + bodyRect.width() * 0.3,
                             bodyRect.top() + bodyRect.height() * 0.3);
    QRadialGradient gleam(spotCentre, spot);
    gleam.setColorAt(0.0, highlightColour);
    gleam.setColorAt(0.55, highlightColour);
    QColor fade = highlightColour;
    fade.setAlpha(0);
    gleam.setColorAt(1.0, fade);
    p.setPen(Qt::NoPen);
    p.setBrush(gleam);
    p.drawEllipse(spotCentre, spot, spot);
    p.restore();

    // The outline is drawn last, over the shade and the gleam, so its edge stays unbroken.
    QPen outline(outlineColour, px);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawPath(bodyPath);
    return pixmap;
}

void ThhALed::buildImages(qreal ratio) {
    litImage_ = glyph(trueColor_, ratio);
    darkImage_ = glyph(falseColor_, ratio);
}

QPixmap ThhALed::glyph(const QColor& body, qreal ratio) {
    // Once 512 glyphs are kept, the whole hash is cleared rather than evicting one. Pixmaps
    // already handed out are returned by value and stay usable.
    constexpr qsizetype mostKept = 512;
    const QSizeF size = this->size().isEmpty() ? QSizeF(styleSize(style_)) : QSizeF(this->size());
    // The key uses the same size fallback as renderGlyph, so a glyph built before the first resize
    // is stored under the size it was drawn at.
    const GlyphKey key{{size, static_cast<int>(style_), bordered_, borderColor_.rgba(), ratio}, body.rgba()};
    QHash<GlyphKey, QPixmap>& glyphs = keptGlyphs();
    if (const auto kept = glyphs.constFind(key); kept != glyphs.cend()) return *kept;
    if (glyphs.size() >= mostKept) glyphs.clear();
    return *glyphs.insert(key, renderGlyph(body, ratio));
}

QImage ThhALed::LitImage() const {
    return litImage_.toImage();
}

QImage ThhALed::DarkImage() const {
    return darkImage_.toImage();
}

void ThhALed::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    const QPixmap& shown = shownImage_ == 0 ? litImage_ : darkImage_;
    if (shown.deviceIndependentSize().toSize() != size() || !qFuzzyCompare(shown.devicePixelRatio(), ratio))
        buildImages(ratio); // resized by a layout, or painted at another pixel ratio
    p.drawPixmap(rect(), shownImage_ == 0 ? litImage_ : darkImage_);
}

// ---- state ----

void ThhALed::showImage(int image) {
    // Only showImage and startBlinking change the shown glyph. Every call here counts one draw
    // request, even when the image stays the same.
    shownImage_ = image;
    ++drawRequests_;
    update();
}

void ThhALed::setValue(bool value) {
    // Repeating the current value returns early and asks for no draw.
    if (value == value_) return;
    value_ = value;
    if (value) {
        showImage(0);
        // Blinking starts only while lit. Turning off destroys the timer before showing dark, so
        // no pending blink step can light the LED again.
        if (blink_) startBlinking();
    } else {
        stopBlinking();
        showImage(1);
    }
}

void ThhALed::startBlinking() {
    // A running timer is left alone, so repeated calls keep its phase. The timer has no parent and
    // is owned by the unique_ptr alone.
    if (blinkTimer_) return;
    shownImage_ = 0;
    blinkTimer_ = std::make_unique<QTimer>();
    blinkTimer_->setInterval(interval_);
    connect(blinkTimer_.get(), &QTimer::timeout, this, &ThhALed::BlinkTimerTimer);
    blinkTimer_->start();
}

void ThhALed::stopBlinking() {
    // Destroying the timer stops it and drops its connection.
    blinkTimer_.reset();
}

int ThhALed::blinkTimerInterval() const {
    // -1 means no blink timer exists.
    return blinkTimer_ ? blinkTimer_->interval() : -1;
}

void ThhALed::BlinkTimerTimer() {
    showImage(shownImage_ == 0 ? 1 : 0);
    emit OnTimer(this);
}

void ThhALed::setBlink(bool blink) {
    if (blink == blink_) return;
    // The steady glyph for the current value is shown first, so turning blink off mid-cycle while
    // lit ends on the lit glyph.
    showImage(value_ ? 0 : 1);
    blink_ = blink;
    if (blink_ && value_)
        startBlinking();
    else
        stopBlinking();
}

void ThhALed::setInterval(int milliseconds) {
    interval_ = milliseconds;
    // Changes a running blink timer's period as well as the one used for the next start.
    if (blinkTimer_) blinkTimer_->setInterval(milliseconds);
}

void ThhALed::recolour(QColor& field, const QColor& colour) {
    if (sameColour(field, colour)) return;
    // Blinking is switched off and on around the rebuild, which restarts the blink from the lit
    // glyph.
    const bool wasBlinking = blink_;
    if (wasBlinking) setBlink(false);
    field = colour;
    buildImages(devicePixelRatioF());
    if (wasBlinking) setBlink(true);
    ++drawRequests_;
    update();
}

void ThhALed::setTrueColor(const QColor& colour) {
    recolour(trueColor_, colour);
}

void ThhALed::setFalseColor(const QColor& colour) {
    recolour(falseColor_, colour);
}

void ThhALed::setBorderColor(const QColor& colour) {
    recolour(borderColor_, colour);
}

void ThhALed::setBordered(bool bordered) {
    if (bordered == bordered_) return;
    bordered_ = bordered;
    // Only the surround changes, so both glyphs are rebuilt at the same size.
    buildImages(devicePixelRatioF());
    ++drawRequests_;
    update();
}

void ThhALed::setLEDStyle(TLEDStyle style) {
    if (style == style_) return;
    style_ = style;
    // The widget takes the style's size before the glyphs are built, so they are rendered at that
    // size.
    resize(styleSize(style));
    buildImages(devicePixelRatioF());
    ++drawRequests_;
    update();
}

// ---- mouse ----

void ThhALed::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit OnMouseEnter(this);
}

void ThhALed::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit OnMouseLeave(this);
}

void ThhALed::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A click counts only when the left button is released inside the LED, so dragging off it
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick(this);
}

} // namespace kolvex
