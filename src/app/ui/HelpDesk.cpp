/*
 * Decides where help opens. An application-wide F1 shortcut and the guide button go through a
 * single HelpDesk, a direct child of the main window. The desk stands between the window and its
 * Prompter: each box is passed on, and an error box's troubleshooting anchor is remembered. The
 * next F1 then opens that anchor once, and after that F1 falls back to the section for whatever
 * window or page is showing.
 */
#include "app/ui/HelpDesk.h"

#include "app/ui/HelpWindow.h"
#include "link/GuideTopics.h"

#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include <array>

namespace kolvex {

namespace {

// The sections of a generation page's inner pages, by page and inner index.
struct PageSections {
    const char* page;
    const char* innerPages;
    // The v3.0 and v5.0 pages send their fourth inner page to "service" as well.
    std::array<const char*, 4> inner; // Konfigurace, Program č.0, Servis, Firmware
};
constexpr std::array<PageSections, 3> pageSections{{
    {"tsRCKolvex30", "pcSettings30", {"config-v30", "presets", "service", "service"}},
    {"tsRCKolvex40", "pcSettings40", {"config-v40", "presets", "service", "firmware"}},
    {"tsRCKolvex50", "pcSettings50", {"config-v50", "presets-relays", "service", "service"}},
}};

} // namespace

HelpDesk::HelpDesk(QMainWindow& window, Prompter& boxes)
    : QObject(&window)
    , window_(window)
    , boxes_(boxes) {
    setObjectName(QStringLiteral("helpDesk"));
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setObjectName(QStringLiteral("helpShortcut"));
    // Also from the wire log and the lighting-examples windows.
    key->setContext(Qt::ApplicationShortcut);
    connect(key, &QShortcut::activated, this, [this] { showHelp(); });
}

QString HelpDesk::pageSection() const {
    // Another active window wins over the main window's pages, but only the wire log and example
    // windows are recognised; anything else falls through to the pages.
    if (const QWidget* active = QApplication::activeWindow(); active && active != &window_) {
        if (active->objectName() == QLatin1String("TWireLogForm")) return QStringLiteral("wire-log");
        if (active->inherits("kolvex::ExampleWindow")) return QStringLiteral("simulation");
    }
    const auto* pages = window_.findChild<QTabWidget*>(QStringLiteral("pcChoose"));
    const QWidget* page = pages ? pages->currentWidget() : nullptr;
    // No page tab widget or no current page gives "guide"; a page missing from pageSections gives
    // "intro".
    if (!page) return QStringLiteral("guide");
    for (const PageSections& sections : pageSections) {
        if (page->objectName() != QLatin1String(sections.page)) continue;
        const auto* inner = page->findChild<QTabWidget*>(QLatin1String(sections.innerPages));
        const int index = inner ? inner->currentIndex() : 0;
        // An index outside 0..3, such as -1 for an empty tab widget, falls back to the first inner
        // section.
        return QLatin1String(sections.inner[index >= 0 && index < 4 ? index : 0]);
    }
    return QStringLiteral("intro");
}

HelpWindow* HelpDesk::showHelp() {
    const QString section = errorSection_.isEmpty() ? pageSection() : errorSection_;
    // Cleared on use, so only the first F1 after an error box opens its entry.
    errorSection_.clear();
    return showSection(section);
}

HelpWindow* HelpDesk::showSection(const QString& section) {
    // WA_DeleteOnClose together with the QPointer means that closing the help window resets help_
    // to null, and the next call builds a fresh window.
    if (!help_) {
        help_ = new HelpWindow(&window_);
        help_->setAttribute(Qt::WA_DeleteOnClose);
    }
    help_->showSection(section);
    help_->show();
    help_->raise();
    help_->activateWindow();
    return help_;
}

void HelpDesk::showMessage(BoxKind kind, const std::string& text) {
    // Every box, not just an error box, overwrites the remembered section, so a later non-error
    // box or an error without a topic clears it.
    const auto topic = kind == BoxKind::Error ? topicOfBox(text) : std::nullopt;
    errorSection_ = topic ? topic->anchor : QString();
    boxes_.showMessage(kind, text);
}

bool HelpDesk::askYesNo(BoxKind kind, const std::string& text) {
    return boxes_.askYesNo(kind, text);
}

bool HelpDesk::askYesNoDefaultNo(BoxKind kind, const std::string& text) {
    return boxes_.askYesNoDefaultNo(kind, text);
}

void HelpDesk::withdrawQuestion(const std::string& text) {
    boxes_.withdrawQuestion(text);
}

HelpDesk& helpDesk(QMainWindow& window, Prompter& boxes) {
    // Finds the desk by name among the window's direct children; later calls return it and ignore
    // their boxes argument.
    if (auto* desk = window.findChild<HelpDesk*>(QStringLiteral("helpDesk"), Qt::FindDirectChildrenOnly))
        return *desk;
    return *new HelpDesk(window, boxes);
}

QAbstractButton* createGuideButton(QMainWindow& window, QWidget* parent) {
    auto* button = new QPushButton(HelpDesk::tr("Příručka (F1)"), parent);
    button->setObjectName(QStringLiteral("btnGuide"));
    // The desk is looked up at click time; if none exists yet, the click does nothing. The button
    // always opens "intro", ignoring any remembered error.
    QObject::connect(button, &QPushButton::clicked, &window, [&window] {
        if (auto* desk = window.findChild<HelpDesk*>(QStringLiteral("helpDesk"), Qt::FindDirectChildrenOnly))
            desk->showSection(QStringLiteral("intro"));
    });
    return button;
}

} // namespace kolvex
