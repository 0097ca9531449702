#pragma once

#include "pagekit/ui/HoverFocusEdit.h"

#include <QSpinBox>

#include <functional>

namespace kolvex {

// An up-down whose edit is a read-only text built from its value ("Časová osa - 100 ms / sloupec"),
// which takes the focus when the mouse moves over it.
class TextUpDown final : public QSpinBox {
public:
    TextUpDown(QWidget* parent, const QString& editName, std::function<QString(int)> format)
        : QSpinBox(parent)
        , format_(std::move(format)) {
        auto* edit = new HoverFocusEdit(this);
        edit->setObjectName(editName);
        setLineEdit(edit);
        setGroupSeparatorShown(false);
    }
    QLineEdit* edit() const { return lineEdit(); }

protected:
    QString textFromValue(int value) const override { return format_(value); }
    int valueFromText(const QString& shown) const override {
        QString digits;
        for (QChar c : shown)
            if (c.isDigit()) digits += c;
        return digits.toInt();
    }
    QValidator::State validate(QString& shown, int&) const override {
        return shown == format_(valueFromText(shown)) ? QValidator::Acceptable : QValidator::Invalid;
    }

private:
    std::function<QString(int)> format_;
};

} // namespace kolvex
