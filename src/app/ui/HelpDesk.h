#pragma once

#include "app/ui/HelpWindow.h"
#include "link/Prompter.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QMainWindow;
class QWidget;

namespace kolvex {

// F1 and the guide button: the help window at the section of what is showing, or, right after an
// error box, at that box's troubleshooting entry. Watches the window's boxes for that.
class HelpDesk final : public QObject, public Prompter {
    Q_OBJECT
public:
    // A child of window; boxes is where the window's boxes go and must outlive it.
    HelpDesk(QMainWindow& window, Prompter& boxes);

    // The section of the active window or of the main window's page.
    QString pageSection() const;
    // F1: the last error box's entry once, else pageSection().
    HelpWindow* showHelp();
    HelpWindow* showSection(const QString& section);
    HelpWindow* helpWindow() const { return help_; }

    // Prompter: every box goes on to the window's; an error box is remembered for F1.
    void showMessage(BoxKind kind, const std::string& text) override;
    bool askYesNo(BoxKind kind, const std::string& text) override;
    bool askYesNoDefaultNo(BoxKind kind, const std::string& text) override;
    void withdrawQuestion(const std::string& text) override;

private:
    QMainWindow& window_;
    Prompter& boxes_;
    QString errorSection_;
    QPointer<HelpWindow> help_;
};

// The window's help desk, made on the first call.
HelpDesk& helpDesk(QMainWindow& window, Prompter& boxes);
// The about page's button that opens the guide at its start page ("intro").
QAbstractButton* createGuideButton(QMainWindow& window, QWidget* parent);

} // namespace kolvex
