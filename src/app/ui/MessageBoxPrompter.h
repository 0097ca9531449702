#pragma once

#include "link/Prompter.h"

#include <QString>

class QWidget;

namespace kolvex {

// The system's texts break lines with CR, LF, CR LF and LF CR alike; the toolkit wants LF.
QString toDisplayText(const std::string& text);

// The modal message boxes of the window, shown on the UI thread with Czech buttons.
class MessageBoxPrompter final : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent);

    void showMessage(BoxKind kind, const std::string& text) override;
    bool askYesNo(BoxKind kind, const std::string& text) override;

private:
    QWidget* parent_;
};

} // namespace kolvex
