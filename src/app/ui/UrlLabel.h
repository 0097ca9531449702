#pragma once

#include <QLabel>

namespace kolvex {

// The about page's link: underlined and blue under the mouse; a click asks the desktop to open
// the address shown, and a failure to do so is ignored.
class TUrlLabel final : public QLabel {
    Q_OBJECT
public:
    TUrlLabel(const QString& url, QWidget* parent);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLinkLook(bool hovered);
};

} // namespace kolvex
