// F1 in the real window: the help window at the section of the page that is showing, in the run's
// language, with its pictures; after an error box, that box's troubleshooting entry.
#include "app/ui/HelpDesk.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/WireLogForm.h"
#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "language/Guide.h"
#include "link/D2xxStatus.h"
#include "support/WindowRig.h"

#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

using namespace kolvex;
using kolvex::test::WindowRig;

namespace {

// Presses F1 in the active window and returns the help window it opened.
HelpWindow* pressF1(WindowRig& rig, QWidget* active) {
    active->activateWindow();
    // Where the window never becomes active, no help window opens and the caller's check says so.
    (void)QTest::qWaitForWindowActive(active);
    QTest::keyClick(active, Qt::Key_F1);
    auto* help = rig.window->findChild<HelpWindow*>(QStringLiteral("helpWindow"));
    if (help) (void)QTest::qWaitForWindowExposed(help);
    return help;
}

// The anchor names of the help window's document, in order.
QStringList documentAnchors(const QTextDocument& document) {
    QStringList anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            anchors << it.fragment().charFormat().anchorNames();
    return anchors;
}

// The first block shown at the top of the browser.
QString topBlockText(QTextBrowser& browser) {
    return browser.cursorForPosition(QPoint(4, 4)).block().text();
}

// The heading text of a section as the help window shows it.
QString headingOf(const QString& section) {
    const QString markdown = guideSection(guideSource(currentLanguage()), section);
    const QString first = markdown.section(u'\n', 0, 0);
    return guidePlainText(first).remove(QRegularExpression(QStringLiteral("^#+\\s*"))).trimmed();
}

} // namespace

class HelpWindowTest final : public QObject {
    Q_OBJECT
private slots:
    void f1OpensThePagesSection_data() {
        QTest::addColumn<int>("language");
        QTest::addRow("cs") << static_cast<int>(Language::Czech);
        QTest::addRow("en") << static_cast<int>(Language::English);
    }
    void f1OpensThePagesSection() {
        QFETCH(int, language);
        QCOMPARE(useLanguage(static_cast<Language>(language)), QString());
        const auto czechAgain = qScopeGuard([] { useLanguage(Language::Czech); });
        WindowRig rig("4.0", "2.5", {"tublek"});
        QVERIFY(rig.start());
        struct Page {
            const char* outer;
            const char* inner; // nullptr: the about page
            int index;
            const char* section;
        };
        const Page pages[] = {
            {"tsRCKolvex30", "pcSettings30", 0, "config-v30"},
            {"tsRCKolvex30", "pcSettings30", 1, "presets"},
            {"tsRCKolvex30", "pcSettings30", 2, "service"},
            {"tsRCKolvex40", "pcSettings40", 0, "config-v40"},
            {"tsRCKolvex40", "pcSettings40", 1, "presets"},
            {"tsRCKolvex40", "pcSettings40", 2, "service"},
            {"tsRCKolvex40", "pcSettings40", 3, "firmware"},
            {"tsRCKolvex50", "pcSettings50", 0, "config-v50"},
            {"tsRCKolvex50", "pcSettings50", 1, "presets-relays"},
            {"tsRCKolvex50", "pcSettings50", 2, "service"},
            {"tsAbout", nullptr, 0, "intro"},
        };
        auto* outer = rig.find<QTabWidget>(QStringLiteral("pcChoose"));
        for (const Page& page : pages) {
            outer->setCurrentWidget(rig.find<QWidget>(QLatin1String(page.outer)));
            if (page.inner) rig.find<QTabWidget>(QLatin1String(page.inner))->setCurrentIndex(page.index);
            HelpWindow* help = pressF1(rig, rig.window.get());
            QVERIFY2(help, page.section);
            QCOMPARE(help->section(), QLatin1String(page.section));
            QTextBrowser& browser = *help->browser();
            QVERIFY(documentAnchors(*browser.document()).contains(QLatin1String(page.section)));
            QCOMPARE(topBlockText(browser), headingOf(QLatin1String(page.section)));
            QVERIFY(!browser.toPlainText().contains(QLatin1String("{#")));
        }
        // The windows of their own: the wire log and the lighting examples.
        TWireLogForm* log = rig.window->btnWireLogClick();
        QVERIFY(QTest::qWaitForWindowExposed(log));
        QCOMPARE(pressF1(rig, log)->section(), QStringLiteral("wire-log"));
        log->close();
        QWidget* examples = rig.window->lightingExamples()->View30Form();
        examples->show();
        QVERIFY(QTest::qWaitForWindowExposed(examples));
        QCOMPARE(pressF1(rig, examples)->section(), QStringLiteral("simulation"));
        examples->hide();
        // One help window for the program, in the run's language.
        QCOMPARE(rig.window->findChildren<HelpWindow*>().size(), 1);
        HelpWindow* help = rig.window->findChild<HelpWindow*>();
        QCOMPARE(help->windowTitle(), language == static_cast<int>(Language::English)
                                          ? QStringLiteral("User's guide")
                                          : QStringLiteral("Příručka"));
        QCOMPARE(help->browser()->document()->begin().text(), headingOf(QStringLiteral("guide")));
    }

    void linksAndPicturesResolve() {
        WindowRig rig;
        QVERIFY(rig.start());
        HelpDesk* desk = rig.window->findChild<HelpDesk*>(QStringLiteral("helpDesk"));
        QVERIFY(desk);
        GuideBrowser& browser = *desk->showSection(QStringLiteral("guide"))->browser();
        // A link to a section loads the guide again: its anchors are made again and it scrolls there.
        for (const char* link : {"#error-21", "#presets", "#cli"}) {
            browser.setSource(browser.source().resolved(QUrl(QLatin1String(link))));
            QVERIFY(documentAnchors(*browser.document()).contains(QLatin1String(link + 1)));
            QCOMPARE(topBlockText(browser), headingOf(QLatin1String(link + 1)));
        }
        // Every picture the guide shows loads from the pictures this build wrote.
        const QString markdown = guideSource(Language::Czech);
        auto it = QRegularExpression(QStringLiteral("\\]\\((images/[^)]*)\\)")).globalMatch(markdown);
        int pictures = 0;
        while (it.hasNext()) {
            const QUrl url = browser.source().resolved(QUrl(it.next().captured(1)));
            const QImage image = browser.loadResource(QTextDocument::ImageResource, url).value<QImage>();
            QVERIFY2(!image.isNull(), qPrintable(url.toString()));
            ++pictures;
        }
        QVERIFY(pictures >= 12);
        QVERIFY(browser
                    .loadResource(QTextDocument::ImageResource,
                                  browser.source().resolved(QUrl("images/none.png")))
                    .isNull());
    }

    void aboutPageButtonOpensTheGuide() {
        WindowRig rig;
        QVERIFY(rig.start());
        rig.find<QTabWidget>(QStringLiteral("pcChoose"))
            ->setCurrentWidget(rig.find<QWidget>(QStringLiteral("tsAbout")));
        rig.find<QAbstractButton>(QStringLiteral("btnGuide"))->click();
        auto* help = rig.window->findChild<HelpWindow*>();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->section(), QStringLiteral("intro"));
    }

    // The box keeps its text; the next F1 opens its entry, the one after that the page's section.
    void f1AfterAnErrorBoxOpensItsEntry() {
        WindowRig rig("4.0", "2.5");
        QVERIFY(rig.start());
        rig.find<QTabWidget>(QStringLiteral("pcChoose"))
            ->setCurrentWidget(rig.find<QWidget>(QStringLiteral("tsRCKolvex30")));
        QVERIFY(rig.press(QStringLiteral("btnREADCFG30"))); // a v4.0 module on the v3.0 page
        QVERIFY(!rig.boxes.boxes.empty());
        QVERIFY(rig.boxes.boxes.back().text.starts_with("ERROR#30 - "));
        QCOMPARE(pressF1(rig, rig.window.get())->section(), QStringLiteral("error-30"));
        QCOMPARE(pressF1(rig, rig.window.get())->section(), QStringLiteral("config-v30"));

        rig.window->boxes().showMessage(BoxKind::Error, d2xxStatusText("FT_Read", 4));
        QCOMPARE(rig.boxes.boxes.back().text, d2xxStatusText("FT_Read", 4));
        QCOMPARE(pressF1(rig, rig.window.get())->section(), QStringLiteral("d2xx-4"));

        // A box that is no error leaves F1 at the page.
        rig.window->boxes().showMessage(BoxKind::Error, d2xxStatusText("FT_Read", 4));
        rig.window->boxes().showMessage(BoxKind::Information, "OK");
        QCOMPARE(pressF1(rig, rig.window.get())->section(), QStringLiteral("config-v30"));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "helpwindow_qtest.moc"
