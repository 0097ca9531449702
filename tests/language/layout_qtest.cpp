// Every text of the window fits its widget in both languages at the window's fixed size.
#include "language/Language.h"
#include "support/ListItemFit.h"
#include "support/WindowRig.h"

#include <QApplication>
#include <QTabWidget>
#include <QtTest>

using namespace kolvex;

namespace {

// Shows each page of each tab control in turn (nested ones too) and collects what does not fit.
QStringList pageFaults(QWidget& window, const QString& language) {
    // Starts with the faults on the pages shown now, before any tab is switched.
    QStringList faults = test::listItemFaults(window, language);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabVisible(page)) continue;
            // QTabWidget keeps its pages inside an inner stacked widget, so each page's tab
            // control is its parent's parent. Walking up selects w in every enclosing tab control,
            // so nested tabs become visible as well.
            for (QWidget* w = tabs; w->parentWidget(); w = w->parentWidget())
                if (auto* outer = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                    if (outer->indexOf(w) >= 0) outer->setCurrentWidget(w);
            tabs->setCurrentIndex(page);
            // Lets layout and painting settle before the items are measured.
            QApplication::processEvents();
            faults << test::listItemFaults(window, language + u'/' + tabs->tabText(page));
        }
    }
    // Widgets outside the tab controls are measured on every pass, so their faults repeat and are
    // listed once.
    faults.removeDuplicates();
    return faults;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, so the English row does not leave English set for later tests.
    void cleanup() { useLanguage(Language::Czech); }

    void everyListItemFits_data() {
        QTest::addColumn<int>("language");
        QTest::addRow("cs") << static_cast<int>(Language::Czech);
        QTest::addRow("en") << static_cast<int>(Language::English);
    }
    void everyListItemFits() {
        QFETCH(int, language);
        useLanguage(static_cast<Language>(language));
        test::WindowRig rig("4.0", "2.5", {"tublek"});
        QVERIFY(rig.start());
        // The fault labels carry the language as its enum number, not as "cs" or "en".
        const QStringList faults = pageFaults(*rig.window, QString::number(language));
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        QCOMPARE(faults.size(), 0);
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_qtest.moc"
