#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QTimer;

namespace kolvex {

// Everything an LED's glyph depends on but its body colour.
struct LedShape {
    QSizeF size;
    int style = -1;
    bool bordered = false;
    QRgb border = 0;
    qreal ratio = 0;
    bool operator==(const LedShape&) const = default;
};

// A small light-emitting diode: a lit and a dark glyph, optional blinking while lit, free
// recolouring of the body and of the surround. The glyphs are drawn as vectors, so they stay
// sharp at any size and device pixel ratio.
class ThhALed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor TrueColor READ TrueColor WRITE setTrueColor)
    Q_PROPERTY(QColor FalseColor READ FalseColor WRITE setFalseColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(bool Blink READ Blink WRITE setBlink)
    Q_PROPERTY(bool Bordered READ Bordered WRITE setBordered)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)
    Q_PROPERTY(TLEDStyle LEDStyle READ LEDStyle WRITE setLEDStyle)
public:
    enum TLEDStyle { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };
    Q_ENUM(TLEDStyle)

    explicit ThhALed(QWidget* parent = nullptr);
    ~ThhALed() override;

    QColor TrueColor() const { return trueColor_; }
    QColor FalseColor() const { return falseColor_; }
    QColor BorderColor() const { return borderColor_; }
    bool Blink() const { return blink_; }
    bool Bordered() const { return bordered_; }
    bool Value() const { return value_; }
    int Interval() const { return interval_; }
    TLEDStyle LEDStyle() const { return style_; }

    void setTrueColor(const QColor& colour);
    void setFalseColor(const QColor& colour);
    void setBorderColor(const QColor& colour);
    void setBlink(bool blink);
    void setBordered(bool bordered);
    void setValue(bool value);
    void setInterval(int milliseconds);
    void setLEDStyle(TLEDStyle style);

    // The control's size for a style: 16 or 22 pixels a side.
    static QSize styleSize(TLEDStyle style);
    QSize sizeHint() const override { return styleSize(style_); }

    // 0 while the lit glyph is shown, 1 while the dark one is.
    int ShownImage() const { return shownImage_; }
    bool blinking() const { return blinkTimer_ != nullptr; }
    int blinkTimerInterval() const;
    // The two glyphs at the control's logical size (device pixel ratio 1), for checks and snapshots.
    QImage LitImage() const;
    QImage DarkImage() const;
    // Glyph draws asked for since construction: a value, blink step or recolouring that changes
    // nothing asks for none.
    int drawRequests() const { return drawRequests_; }

public slots:
    // One blink step: the other glyph, then OnTimer.
    void BlinkTimerTimer();

signals:
    void OnTimer(kolvex::ThhALed* sender);
    void OnMouseEnter(kolvex::ThhALed* sender);
    void OnMouseLeave(kolvex::ThhALed* sender);
    void OnClick(kolvex::ThhALed* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildImages(qreal ratio);
    QPixmap glyph(const QColor& body, qreal ratio);
    QPixmap renderGlyph(const QColor& body, qreal ratio) const;
    void showImage(int image);
    void startBlinking();
    void stopBlinking();
    void recolour(QColor& field, const QColor& colour);

    QColor trueColor_{0, 255, 0};
    QColor falseColor_{192, 192, 192};
    QColor borderColor_;
    bool blink_ = true;
    bool bordered_ = true;
    bool value_ = false;
    int interval_ = 1000;
    TLEDStyle style_ = LEDSmall;

    QPixmap litImage_;
    QPixmap darkImage_;
    std::unique_ptr<QTimer> blinkTimer_;
    int shownImage_ = 1;
    int drawRequests_ = 0;
};

} // namespace kolvex
