#include "app/ui/AppFont.h"
#include "app/ui/HelpDesk.h"
#include "app/ui/MainForm.h"
#include "app/ui/WireLogForm.h"
#include "examples/ui/ExampleParts.h"
#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "language/Language.h"
#include "support/ListItemFit.h"
#include "support/TextFit.h"
#include "support/WindowRig.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kolvex;

namespace {

// A label's rectangle on the picture it stands on, and the first point there whose colour differs
// from the rest: a line of the drawing under the text.
QString lineUnder(const QImage& picture, const QRect& area) {
    const QRect inside = area.intersected(picture.rect());
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != first) return QStringLiteral("(%1, %2)").arg(x).arg(y);
    return {};
}

// A list's column captions that the header cuts short (the last column stretches to the edge).
QStringList headerFaults(const QTreeWidget& list, const QString& where) {
    QStringList faults;
    const QHeaderView* header = list.header();
    for (int column = 0; column < list.columnCount(); ++column) {
        const QString text = list.headerItem()->text(column);
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = column;
        option.text = text;
        const int need =
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        const int room = header->sectionSize(column);
        if (need > room)
            faults << QStringLiteral("%1: column \"%2\" needs %3 px, has %4")
                          .arg(where, text)
                          .arg(need)
                          .arg(room);
    }
    return faults;
}

} // namespace

// Every text of the window is drawn whole in the font the program picks, and no text of the example
// windows stands on a line of their drawings.
class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useFontWithDiacritics(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    // The walk judges each kind of text by the room its widget gives it: a text sized to fit
    // passes, the same widget made narrower or pushed past its parent's edge does not.
    void walkerSeesEachKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<bool>("fits");
        for (const char* kind :
             {"label", "check box", "radio button", "push button", "tool button", "group box"}) {
            QTest::addRow("%s sized to its text", kind)
                << QString::fromLatin1(kind) << false << false << true;
            QTest::addRow("%s narrower", kind) << QString::fromLatin1(kind) << true << false << false;
            QTest::addRow("%s past its parent", kind) << QString::fromLatin1(kind) << false << true << false;
        }
    }
    void walkerSeesEachKind() {
        QFETCH(QString, kind);
        QFETCH(bool, narrow);
        QFETCH(bool, pushed);
        QFETCH(bool, fits);
        QWidget window;
        auto* host = new QWidget(&window); // the parent that would cut the text off
        const QString text = QStringLiteral("Výstup 1: simulace zakázána");
        QWidget* widget = nullptr;
        if (kind == u"label")
            widget = new QLabel(text, host);
        else if (kind == u"check box")
            widget = new QCheckBox(text, host);
        else if (kind == u"radio button")
            widget = new QRadioButton(text, host);
        else if (kind == u"push button")
            widget = new QPushButton(text, host);
        else if (kind == u"tool button") {
            auto* tool = new QToolButton(host);
            tool->setText(text);
            widget = tool;
        } else
            widget = new QGroupBox(text, host);
        widget->adjustSize();
        const int textWidth = widget->fontMetrics().horizontalAdvance(text);
        if (kind == u"group box") widget->resize(textWidth + 40, widget->height());
        host->setGeometry(0, 0, widget->width() + 4, widget->height() + 4);
        window.resize(host->width() + 100, host->height());
        widget->setGeometry(pushed ? widget->width() / 2 : 2, 2, narrow ? textWidth / 2 : widget->width(),
                            widget->height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::TextFit fit;
        fit.check(window, kind);
        QCOMPARE(fit.checked(), 1);
        QVERIFY2(fit.faults().isEmpty() == fits, qPrintable(fit.faults().join(u'\n')));
    }

    // Every page with every tab revealed, both example windows with their check boxes in both
    // states (the captions change with them) and the wire log window.
    // In each language: where an English text does not fit, the English is shortened, never the
    // Czech or the layout. Drop-down lists' items are checked against their field too.
    void everyTextFitsItsWidget_data() {
        QTest::addColumn<int>("language");
        QTest::addRow("cs") << static_cast<int>(Language::Czech);
        QTest::addRow("en") << static_cast<int>(Language::English);
    }
    void everyTextFitsItsWidget() {
        QFETCH(int, language);
        QCOMPARE(useLanguage(static_cast<Language>(language)), QString());
        const auto czechAgain = qScopeGuard([] { useLanguage(Language::Czech); });
        test::WindowRig rig("4.0", "2.5", {"tublek"});
        QVERIFY(rig.start());
        QVERIFY(rig.press(QStringLiteral("btnAutodetekce40"))); // the module's versions shown too
        test::TextFit fit;
        fit.checkEveryPage(*rig.window, QStringLiteral("okno"));
        LightingExamples* examples = rig.window->lightingExamples();
        QVERIFY(examples);
        const std::pair<QString, ExampleWindow*> views[] = {{QStringLiteral("v3.0"), examples->View30Form()},
                                                            {QStringLiteral("v4.0"), examples->View40Form()}};
        for (const auto& [name, view] : views) {
            QVERIFY(view);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            fit.check(*view, QStringLiteral("příklady ") + name);
            for (QCheckBox* box : view->findChildren<QCheckBox*>())
                box->setChecked(false);
            view->mirror(0); // v3.0 captions follow their boxes at the tick
            fit.check(*view, QStringLiteral("příklady ") + name);
            view->hide();
        }
        // The wire log window, with the autodetection's entry in its list.
        TWireLogForm* log = rig.window->btnWireLogClick();
        QVERIFY(log);
        QVERIFY(QTest::qWaitForWindowExposed(log));
        fit.check(*log, QStringLiteral("záznam komunikace"));
        HelpWindow* help = rig.window->findChild<HelpDesk*>(QStringLiteral("helpDesk"))->showSection("intro");
        QVERIFY(QTest::qWaitForWindowExposed(help));
        fit.check(*help, QStringLiteral("příručka"));
        QVERIFY2(fit.checked() > 100, qPrintable(QString::number(fit.checked())));
        QStringList faults = fit.faults();
        faults << headerFaults(*log->findChild<QTreeWidget*>(QStringLiteral("lvOperations")),
                               QStringLiteral("záznam komunikace"));
        log->close();
        help->close();
        for (QTabWidget* tabs : rig.window->findChildren<QTabWidget*>())
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabVisible(page)) continue;
                for (QWidget* w = tabs; w->parentWidget(); w = w->parentWidget())
                    if (auto* outer = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                        if (outer->indexOf(w) >= 0) outer->setCurrentWidget(w);
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                faults << test::listItemFaults(*rig.window, QStringLiteral("okno/") + tabs->tabText(page));
            }
        faults.removeDuplicates();
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QCOMPARE(faults.size(), 0);
    }

    // Each label on a model picture stands on one colour of the drawing, and no light covers it.
    void noLabelOverALine() {
        const std::unique_ptr<ExampleWindow> views[] = {std::make_unique<TView30Form>(),
                                                        std::make_unique<TView40Form>()};
        QStringList faults;
        for (const auto& view : views) {
            for (QGroupBox* group : view->findChildren<QGroupBox*>()) {
                auto* picture = group->findChild<SvgPicture*>();
                QVERIFY(picture);
                const QImage drawing = picture->grab().toImage();
                for (QLabel* label : group->findChildren<QLabel*>()) {
                    const QString where = view->objectName() + u'/' + group->objectName() + u'/' +
                                          label->objectName() + u' ' + label->text();
                    const QRect area = label->geometry().translated(-picture->pos());
                    if (!drawing.rect().contains(area)) {
                        faults << where + QStringLiteral(" leaves the picture");
                        continue;
                    }
                    if (const QString point = lineUnder(drawing, area); !point.isEmpty())
                        faults << where + QStringLiteral(" crosses a line at ") + point;
                    for (ThhALed* light : group->findChildren<ThhALed*>())
                        if (light->geometry().intersects(label->geometry()))
                            faults << where + QStringLiteral(" lies under ") + light->objectName();
                }
            }
        }
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QCOMPARE(faults.size(), 0);
    }
};

QTEST_MAIN(TextFitTest)
#include "textfit_qtest.moc"
