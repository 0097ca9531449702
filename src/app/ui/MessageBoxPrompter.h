#pragma once

#include "link/Prompter.h"

#include <QPointer>
#include <QString>

#include <string>
#include <vector>

class QMessageBox;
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
    bool askYesNoDefaultNo(BoxKind kind, const std::string& text) override;
    void withdrawQuestion(const std::string& text) override;

private:
    struct OpenQuestion {
        QPointer<QMessageBox> box;
        std::string text;
        bool withdrawn = false;
    };
    bool ask(BoxKind kind, const std::string& text, bool yesByDefault);

    QWidget* parent_;
    // Questions nest: a box shown while one waits runs inside its event loop.
    std::vector<OpenQuestion*> questions_;
};

} // namespace kolvex
