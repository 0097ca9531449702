#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace kolvex::test {

// Answers the modal boxes and dialogs of the window as a user does, with keys and clicks, while the
// code under test waits in them. Notes each message box's text and the message boxes still shown
// under it when it came up.
class ModalDriver final : public QObject {
public:
    struct Seen {
        QString text; // a message box's text; empty for another dialog
        QStringList under;
    };

    // Called once for every modal widget as it comes up.
    std::function<void(QWidget* modal)> act;
    QList<Seen> seen;

    ModalDriver() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
        timer_.start();
    }

    // Enter, on whatever has the focus in the box, as a user presses it.
    static void pressEnter(QWidget* modal) {
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, Qt::Key_Return);
    }
    static void pressEscape(QWidget* modal) {
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, Qt::Key_Escape);
    }
    // A mouse click on the button of that caption.
    static void click(QWidget* modal, const QString& caption) {
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        qWarning("no button %s", qPrintable(caption));
    }
    static QString textOf(QWidget* modal) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        return box ? box->text() : QString();
    }
    // The message boxes shown now, but for except.
    static QStringList shownBoxes(const QWidget* except = nullptr) {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box != except && box->isVisible())
                texts << box->text();
        return texts;
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        for (const QPointer<QWidget>& known : handled_)
            if (known == modal) return;
        handled_ << modal;
        seen << Seen{textOf(modal), shownBoxes(modal)};
        if (act) act(modal);
    }

    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
};

} // namespace kolvex::test
