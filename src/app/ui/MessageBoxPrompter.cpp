#include "app/ui/MessageBoxPrompter.h"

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

constexpr std::array<BoxLook, 5> boxLooks{{
    {BoxKind::Error, QMessageBox::Critical, "Chyba"},
    {BoxKind::Warning, QMessageBox::Warning, "Varování"},
    {BoxKind::Information, QMessageBox::Information, "Informace"},
    {BoxKind::Confirmation, QMessageBox::Question, "Potvrzení"},
    {BoxKind::Plain, QMessageBox::NoIcon, "RC Kolvex konfigurátor"},
}};

const BoxLook& lookOf(BoxKind kind) {
    for (const BoxLook& look : boxLooks)
        if (look.kind == kind) return look;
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
    QMessageBox box(look.icon, QString::fromUtf8(look.title), toDisplayText(text), QMessageBox::NoButton,
                    parent_);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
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
    QMessageBox box(look.icon, QString::fromUtf8(look.title), toDisplayText(text), QMessageBox::NoButton,
                    parent_);
    QPushButton* yes = box.addButton(QStringLiteral("Ano"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    box.setEscapeButton(no);
    OpenQuestion question{&box, text};
    questions_.push_back(&question);
    box.exec();
    questions_.erase(std::find(questions_.begin(), questions_.end(), &question));
    return !question.withdrawn && box.clickedButton() == yes;
}

void MessageBoxPrompter::withdrawQuestion(const std::string& text) {
    for (OpenQuestion* question : questions_) {
        if (question->text != text || question->withdrawn || !question->box) continue;
        question->withdrawn = true;
        question->box->reject();
    }
}

} // namespace kolvex
