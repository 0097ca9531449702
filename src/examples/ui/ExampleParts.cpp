/*
 * Draws the example pictures, group frames and captions once into pixmaps at the screen's pixel
 * ratio and reuses them, so each repaint only copies the requested rectangle. buildGroup turns a
 * GroupSpec into a CachedGroupBox holding an SvgPicture, its CachedLabel captions, its ThhALed
 * lights and a check box, placing each by pictureOffset plus picture coordinates. ExampleWindow
 * gives the example windows their shared frame and behaviour, and finds lights and check boxes
 * again by the object names buildGroup gave them.
 */
#include "examples/ui/ExampleParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGroupBox>
#ifdef KOLVEX_PICTURES_AS_PNG
#include <QImageReader>
#else
#include <QSvgRenderer>
#endif

// The pictures live in a static library: their registration must be asked for.
static void initExampleResources() {
    // A function-local static is initialised once, so the resource registration runs a single time
    // however many pictures are built.
    static const bool registered = [] {
        Q_INIT_RESOURCE(examples);
        return true;
    }();
    (void)registered;
}

namespace kolvex {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent) {
    // This must run before the reader or renderer below opens the resource path, or the path would
    // not resolve.
    initExampleResources();
#ifdef KOLVEX_PICTURES_AS_PNG
    // A bitmap drawn at build time from the SVG file, larger than it is ever shown.
    QImageReader reader(resource, "png");
    drawing_ = reader.read();
#else
    renderer_ = new QSvgRenderer(resource, this);
#endif
    // Mouse events go to whatever lies beneath the picture instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SvgPicture::~SvgPicture() = default;

void SvgPicture::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    // The pixmap is redrawn only when the widget's size or pixel ratio has changed. For example, a
    // 342x200 widget at ratio 1.5 gets a 513x300 pixmap.
    if (cache_.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(cache_.devicePixelRatio(), ratio)) {
        cache_ = QPixmap((QSizeF(size()) * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::transparent);
        QPainter draw(&cache_);
        draw.setRenderHint(QPainter::Antialiasing);
#ifdef KOLVEX_PICTURES_AS_PNG
        draw.setRenderHint(QPainter::SmoothPixmapTransform);
        draw.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), drawing_);
#else
        renderer_->render(&draw, QRectF(QPointF(0, 0), QSizeF(size())));
#endif
    }
    // The pixmap is in device pixels, so the source rectangle is scaled by the ratio. At ratio 2,
    // an event rectangle at (10,10) sized 20x20 reads from (20,20) sized 40x40.
    p.drawPixmap(event->rect(), cache_,
                 QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

CachedGroupBox::CachedGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {
    // It draws the window's background under its frame itself, so the window need not.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CachedGroupBox::paintEvent(QPaintEvent* event) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QPainter p(this);
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    // Any change in title, rectangle, state flags, palette key, font key or ratio causes a redraw.
    const Look look{option.text,  option.rect, static_cast<int>(option.state), option.palette.cacheKey(),
                    font().key(), ratio};
    if (look != look_ || cache_.isNull()) {
        look_ = look;
        cache_ = QPixmap((QSizeF(size()) * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        // The box is opaque, so the background it stands on is painted into the picture first.
        cache_.fill(palette().color(backgroundRole()));
        QPainter draw(&cache_);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &draw, this);
    }
    p.drawPixmap(event->rect(), cache_,
                 QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

void CachedLabel::paintEvent(QPaintEvent* event) {
    // Only plain text placed as a caption is kept; anything else is drawn as any label is.
    if (wordWrap() || margin() != 0 || indent() >= 0 || frameShape() != QFrame::NoFrame ||
        textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    const CaptionLook look{text(),      size(),       palette().color(foregroundRole()).rgba(),
                           isEnabled(), font().key(), ratio};
    // Two slots are kept. When the newest slot does not match, the older one is tried. Looks A
    // then B then A again leave slot 0 as A and slot 1 as B after the swap, with no new drawing.
    // Only when neither slot matches is slot 0 overwritten, and the previous newest look stays in
    // slot 1.
    if (cache_[0].first != look || cache_[0].second.isNull()) {
        std::swap(cache_[0], cache_[1]);
        if (cache_[0].first != look || cache_[0].second.isNull()) {
            QPixmap picture((QSizeF(size()) * ratio).toSize());
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter draw(&picture);
            draw.setFont(font());
            // Alignment is mirrored for right-to-left layouts.
            style()->drawItemText(&draw, contentsRect(),
                                  QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                                  isEnabled(), text(), foregroundRole());
            cache_[0] = {look, picture};
        }
    }
    const QPixmap& picture = cache_[0].second;
    p.drawPixmap(event->rect(), picture,
                 QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

namespace examples {

QGroupBox* buildGroup(QWidget* window, const GroupSpec& spec, const QRect& geometry) {
    // The group box is parented to the window, and every widget below is parented to the group, so
    // all of them go with the window.
    auto* group = new CachedGroupBox(examples::shownText(spec.caption), window);
    group->setObjectName(QLatin1String(spec.name));
    group->setGeometry(geometry);

    auto* picture = new SvgPicture(QString::fromLatin1(spec.picture), group);
    picture->setGeometry(QRect(pictureOffset, pictureSize));

    for (const Caption& caption : spec.captions) {
        auto* label = new CachedLabel(examples::shownText(caption.text), group);
        label->setObjectName(QLatin1String(caption.name));
        // The caption text is offset from picture coordinates into group coordinates, and
        // adjustSize makes the label fit its text.
        label->move(pictureOffset + caption.topLeft);
        label->adjustSize();
    }
    // Inside this loop, spec names the Light, hiding the GroupSpec parameter.
    for (const Light& spec : spec.lights) {
        auto* led = new ThhALed(group);
        led->setObjectName(QLatin1String(spec.name));
        led->setBlink(spec.blink);
        if (spec.blink) led->setInterval(400);
        led->setLEDStyle(spec.style);
        led->setBordered(spec.bordered);
        // A border colour is applied only to unframed lights, and only when one was given.
        if (!spec.bordered && spec.border.isValid()) led->setBorderColor(spec.border);
        led->setTrueColor(spec.lit);
        led->setFalseColor(spec.dark);
        if (spec.hint) led->setToolTip(examples::shownText(spec.hint));
        const QSize size = ThhALed::styleSize(spec.style);
        // The light's top left is its centre minus half its style size. For example, a 10x10 light
        // centred at (171,112) moves to (174,127) in the group.
        led->move(pictureOffset + spec.centre - QPoint(size.width() / 2, size.height() / 2));
        led->setValue(spec.litAtStart);
    }
    auto* check = new QCheckBox(enabledCaption(), group);
    check->setObjectName(QLatin1String(spec.checkBox));
    check->setChecked(true);
    // The check box sits just under the picture, at (12,222) in the group.
    check->move(pictureOffset.x() + 4, pictureOffset.y() + pictureSize.height() + 2);
    check->adjustSize();
    return group;
}

void setLight(ThhALed* light, bool lit) {
    // The light may be null when a name lookup found nothing.
    if (light) light->setValue(lit);
}

} // namespace examples

ExampleWindow::ExampleWindow(QWidget* mainWindow, const QString& name, QSize clientSize)
    : QWidget(mainWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(examples::windowTitle());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(clientSize);
}

void ExampleWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExampleWindow::setVisible(bool visible) {
    // The window is centred only when it goes from hidden to shown, so a window already on screen
    // keeps the place it has been moved to.
    if (visible && !isVisible()) {
        if (QWidget* main = parentWidget())
            move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::setVisible(visible);
}

ThhALed* ExampleWindow::light(const char* name) const {
    // findChild searches recursively, so lights nested inside group boxes are found. It returns
    // null when no child has that name.
    return findChild<ThhALed*>(QLatin1String(name));
}

QCheckBox* ExampleWindow::checkBox(const char* name) const {
    return findChild<QCheckBox*>(QLatin1String(name));
}

} // namespace kolvex
