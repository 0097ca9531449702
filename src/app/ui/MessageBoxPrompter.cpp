/*
 * Shows the window's modal message and yes/no boxes on the calling thread, each with the icon and
 * title that its BoxKind selects from a fixed table. ask() records each open question in
 * questions_ while its box runs its own event loop. withdrawQuestion(), called from inside that
 * loop, can then find boxes by their text, mark them withdrawn and reject them. The record is
 * removed once exec() returns, and a withdrawn question always reads as No.
 */
#include "app/ui/MessageBoxPrompter.h"

#include "language/Language.h"

#include "link/MessageText.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace kolvex {

namespace {

struct BoxLook {
    BoxKind kind;
    QMessageBox::Icon icon;
    const char* title;
};

// Each kind has one entry, and Plain is last, so it is also the look that lookOf falls back to.
constexpr std::array<BoxLook, 5> boxLooks{{
    {BoxKind::Error, QMessageBox::Critical, QT_TRANSLATE_NOOP("MessageBox", "Chyba")},
    {BoxKind::Warning, QMessageBox::Warning, QT_TRANSLATE_NOOP("MessageBox", "Varování")},
    {BoxKind::Information, QMessageBox::Information, QT_TRANSLATE_NOOP("MessageBox", "Informace")},
    {BoxKind::Confirmation, QMessageBox::Question, QT_TRANSLATE_NOOP("MessageBox", "Potvrzení")},
    {BoxKind::Plain, QMessageBox::NoIcon, QT_TRANSLATE_NOOP("MessageBox", "RC Kolvex konfigurátor")},
}};

const BoxLook& lookOf(BoxKind kind) {
    for (const BoxLook& look : boxLooks)
        if (look.kind == kind) return look;
    // A kind missing from the table gets the Plain look, with no icon.
    return boxLooks.back();
}

} // namespace

QString toDisplayText(const std::string& text) {
    return QString::fromStdString(withPlainLineBreaks(text));
}

MessageBoxPrompter::MessageBoxPrompter(QWidget* parent)
    : parent_(parent) {}

void MessageBoxPrompter::showMessage(BoxKind kind, const std::string& text) {
    const BoxLook& look = lookOf(kind);
    // The title is stored untranslated, through QT_TRANSLATE_NOOP, and translated here at show
    // time in the same MessageBox context.
    QMessageBox box(look.icon, translate("MessageBox", look.title), toDisplayText(text),
                    QMessageBox::NoButton, parent_);
    // The single OK button is also the default, so Enter closes the box.
    box.setDefaultButton(box.addButton(translate("MessageBox", "OK"), QMessageBox::AcceptRole));
    box.exec();
}

bool MessageBoxPrompter::askYesNo(BoxKind kind, const std::string& text) {
    return ask(kind, text, true);
}

bool MessageBoxPrompter::askYesNoDefaultNo(BoxKind kind, const std::string& text) {
    return ask(kind, text, false);
}

bool MessageBoxPrompter::ask(BoxKind kind, const std::string& text, bool yesByDefault) {
    const BoxLook& look = lookOf(kind);
    QMessageBox box(look.icon, translate("MessageBox", look.title), toDisplayText(text),
                    QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(translate("MessageBox", "Ano"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(translate("MessageBox", "Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    // Escape or closing the box counts as the No button, so the box then returns false.
    box.setEscapeButton(no);
    // The record lives on this stack frame, and its pointer stays in questions_ only while exec()
    // runs; the QPointer turns null if the box is destroyed in the meantime.
    OpenQuestion question{&box, text};
    questions_.push_back(&question);
    box.exec();
    // Nested boxes return in reverse order, so this erases just this frame's pointer, which was
    // pushed above and so is always found.
    questions_.erase(std::find(questions_.begin(), questions_.end(), &question));
    // A withdrawn question is No, whatever button the box reports.
    return !question.withdrawn && box.clickedButton() == yes;
}

void MessageBoxPrompter::withdrawQuestion(const std::string& text) {
    for (OpenQuestion* question : questions_) {
        // Every open box with this text is withdrawn, nested ones included; boxes already
        // withdrawn or destroyed are skipped, so each one is rejected once.
        if (question->text != text || question->withdrawn || !question->box) continue;
        question->withdrawn = true;
        question->box->reject();
    }
}

} // namespace kolvex
