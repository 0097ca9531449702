/*
 * A label whose text is a URL; a left click released inside it asks the desktop to open that URL,
 * and the label switches to underlined blue while the mouse is over it and back to black when it
 * leaves.
 */
#include "app/ui/UrlLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace kolvex {

TUrlLabel::TUrlLabel(const QString& url, QWidget* parent)
    : QLabel(url, parent) {
    setObjectName(QStringLiteral("UrlLabel"));
    setCursor(Qt::PointingHandCursor);
    // The label starts in the plain look, as if not hovered.
    setLinkLook(false);
}

void TUrlLabel::setLinkLook(bool hovered) {
    QFont look = font();
    look.setUnderline(hovered);
    setFont(look);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, hovered ? QColor(0, 0, 255) : QColor(0, 0, 0));
    setPalette(colours);
}

void TUrlLabel::enterEvent(QEnterEvent* event) {
    setLinkLook(true);
    QLabel::enterEvent(event);
}

void TUrlLabel::leaveEvent(QEvent* event) {
    setLinkLook(false);
    QLabel::leaveEvent(event);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the button outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(QUrl(text())); // no browser, no matter
    QLabel::mouseReleaseEvent(event);
}

} // namespace kolvex
