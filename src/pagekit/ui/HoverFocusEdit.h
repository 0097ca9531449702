#pragma once

#include <QLineEdit>
#include <QMouseEvent>

namespace kolvex {

// A read-only edit that takes the focus when the mouse moves over it, with the caret at the start,
// so that the arrow keys and the wheel step its up-down at once.
class HoverFocusEdit final : public QLineEdit {
public:
    explicit HoverFocusEdit(QWidget* parent = nullptr)
        : QLineEdit(parent) {
        setMouseTracking(true);
        setReadOnly(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
            setCursorPosition(0);
        }
        QLineEdit::mouseMoveEvent(event);
    }
};

} // namespace kolvex
