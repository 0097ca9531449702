// An English run shows no Czech text: every caption, item, hint and title of the window, its
// example windows, the wire log and the boxes of a few operations.
#include "app/ui/HelpDesk.h"
#include "app/ui/MainForm.h"
#include "app/ui/WireLogForm.h"
#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "language/Language.h"
#include "support/WindowRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace kolvex;

namespace {

// Letters only Czech (and Slovak) use: a text holding one was not translated.
bool looksCzech(const QString& text) {
    static const QRegularExpression czech(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    return czech.match(text).hasMatch();
}

// Every text a user can read under root, each with where it was found.
QList<std::pair<QString, QString>> textsUnder(const QWidget& root) {
    QList<std::pair<QString, QString>> texts;
    const auto add = [&](const QWidget& widget, const QString& what, const QString& text) {
        if (text.isEmpty()) return;
        QString name = widget.objectName();
        for (const QWidget* up = widget.parentWidget(); name.isEmpty() && up; up = up->parentWidget())
            name = up->objectName() + QStringLiteral("/?");
        texts.append({name + u' ' + what, text});
    };
    QList<const QWidget*> widgets = root.findChildren<const QWidget*>();
    widgets.prepend(&root);
    for (const QWidget* widget : widgets) {
        add(*widget, QStringLiteral("tip"), widget->toolTip());
        add(*widget, QStringLiteral("status tip"), widget->statusTip());
        if (widget->isWindow()) add(*widget, QStringLiteral("title"), widget->windowTitle());
        if (const auto* label = qobject_cast<const QLabel*>(widget)) add(*widget, {}, label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(*widget, {}, button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(widget)) add(*widget, {}, group->title());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            add(*widget, {}, edit->text());
            add(*widget, QStringLiteral("placeholder"), edit->placeholderText());
        }
        if (const auto* list = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < list->count(); ++i)
                add(*widget, QStringLiteral("item %1").arg(i), list->itemText(i));
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i) {
                add(*widget, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
                add(*widget, QStringLiteral("tab tip %1").arg(i), tabs->tabToolTip(i));
            }
        if (const auto* table = qobject_cast<const QTableWidget*>(widget))
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem* item = table->horizontalHeaderItem(c))
                    add(*widget, QStringLiteral("column %1").arg(c), item->text());
        if (const auto* tree = qobject_cast<const QTreeWidget*>(widget))
            for (int c = 0; c < tree->columnCount(); ++c) {
                add(*widget, QStringLiteral("column %1").arg(c), tree->headerItem()->text(c));
                for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                    add(*widget, QStringLiteral("row %1").arg(row), tree->topLevelItem(row)->text(c));
                    add(*widget, QStringLiteral("row tip %1").arg(row), tree->topLevelItem(row)->toolTip(c));
                }
            }
    }
    return texts;
}

QStringList czechTexts(const QWidget& root, const QString& where) {
    QStringList found;
    for (const auto& [what, text] : textsUnder(root))
        if (looksCzech(text)) found << where + u'/' + what + QStringLiteral(": ") + text;
    return found;
}

// Names that read the same in both languages, and the captions the Czech program itself shows in
// English. Anything else the same in a Czech and an English run was left untranslated, accents or not.
const QStringList sameInBothLanguages{
    QStringLiteral("RC Kolvex"),    QStringLiteral("KX_USBLNK"),     QStringLiteral("FailSafe"),
    QStringLiteral("EEPROM"),       QStringLiteral("PWM"),           QStringLiteral("Firmware"),
    QStringLiteral("Service read"), QStringLiteral("Service write"), QStringLiteral("Open"),
    QStringLiteral("Save"),         QStringLiteral("Write FW"),      QStringLiteral("HOLD"),
    QStringLiteral("Heli"),         QStringLiteral("Diesel"),        QStringLiteral("Corner"),
    QStringLiteral("normal"),       QStringLiteral("Language"),      QStringLiteral("MIN"),
    QStringLiteral("MAX"),          QStringLiteral("Version"),
};

// What is left of a text once the names, anything holding a digit (numbers with their units,
// versions, serial numbers, ERROR#NN), addresses and signs are taken out: a word of three letters or
// more there is one a translation should have changed.
QString wordsBeyondNames(QString text) {
    for (const QString& name : sameInBothLanguages)
        text.remove(name);
    static const QRegularExpression notWords(QStringLiteral("\\S*(\\d|://)\\S*|[^\\p{L}]+"));
    text.replace(notWords, QStringLiteral(" "));
    QStringList words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        if (word.size() >= 3) words << word;
    return words.join(u' ');
}

struct RunTexts {
    QList<std::pair<QString, QString>> widgets; // where, text
    std::vector<std::string> boxes;
};

// The same steps in either language: the window, its example windows, the wire log and the boxes.
RunTexts textsOfARun(Language language) {
    RunTexts run;
    if (!useLanguage(language).isEmpty()) return run;
    test::WindowRig rig("4.0", "2.5", {"tublek"});
    if (!rig.start()) return run;
    for (const char* button : {"btnAutodetekce40", "btnREADCFG40", "btnREADCFG30", "btnServiceRead40"})
        if (!rig.press(QLatin1String(button))) return run;
    run.widgets = textsUnder(*rig.window);
    LightingExamples* examples = rig.window->lightingExamples();
    for (QWidget* view :
         {static_cast<QWidget*>(examples->View30Form()), static_cast<QWidget*>(examples->View40Form())}) {
        // Shown, as a user opens them: their hints are set when they appear.
        view->show();
        for (const auto& [what, text] : textsUnder(*view))
            run.widgets.append({view->objectName() + u'/' + what, text});
        view->close();
    }
    TWireLogForm* log = rig.window->btnWireLogClick();
    log->refresh();
    for (const auto& [what, text] : textsUnder(*log))
        run.widgets.append({QStringLiteral("log/") + what, text});
    log->close();
    run.boxes = rig.boxes.texts();
    return run;
}

} // namespace

class EnglishWindowTest : public QObject {
    Q_OBJECT
private slots:
    void noCzechTextInAnEnglishRun() {
        QCOMPARE(useLanguage(Language::English), QString());
        const auto czechAgain = qScopeGuard([] { useLanguage(Language::Czech); });
        test::WindowRig rig("4.0", "2.5", {"tublek"});
        QVERIFY(rig.start());
        QVERIFY(rig.press(QStringLiteral("btnAutodetekce40")));
        QVERIFY(rig.press(QStringLiteral("btnREADCFG40")));
        QVERIFY(rig.press(QStringLiteral("btnREADCFG30"))); // refused: another generation's module
        QVERIFY(rig.press(QStringLiteral("btnServiceRead40")));
        QStringList found = czechTexts(*rig.window, QStringLiteral("window"));
        LightingExamples* examples = rig.window->lightingExamples();
        QVERIFY(examples);
        for (QWidget* view :
             {static_cast<QWidget*>(examples->View30Form()), static_cast<QWidget*>(examples->View40Form())}) {
            QVERIFY(view);
            found << czechTexts(*view, view->objectName());
        }
        TWireLogForm* log = rig.window->btnWireLogClick();
        QVERIFY(log);
        log->refresh();
        QVERIFY(log->findChild<QTreeWidget*>(QStringLiteral("lvOperations"))->topLevelItemCount() >= 4);
        found << czechTexts(*log, QStringLiteral("log"));
        if (looksCzech(log->shownLines())) found << QStringLiteral("log lines: ") + log->shownLines();
        log->close();
        // The help window: its own texts and the whole guide it shows, at the last error's entry.
        HelpWindow* help = rig.window->findChild<HelpDesk*>(QStringLiteral("helpDesk"))->showHelp();
        QVERIFY(help);
        found << czechTexts(*help, QStringLiteral("help"));
        if (looksCzech(help->browser()->toPlainText())) found << QStringLiteral("help: the guide is Czech");
        help->close();
        QVERIFY(rig.boxes.texts().size() >= 4);
        for (const std::string& box : rig.boxes.texts())
            if (looksCzech(QString::fromStdString(box)))
                found << QStringLiteral("box: ") + QString::fromStdString(box);
        for (const QString& text : found)
            qWarning("%s", qPrintable(text));
        QCOMPARE(found.size(), 0);
    }

    // Every text the English run shows differs from the Czech run's, but for names: one that does not
    // was never marked for translation, whatever letters it uses.
    void everyTextDiffersFromTheCzechRunButNames() {
        const RunTexts czech = textsOfARun(Language::Czech);
        const RunTexts english = textsOfARun(Language::English);
        useLanguage(Language::Czech);
        QVERIFY(czech.widgets.size() > 50);
        QCOMPARE(english.widgets.size(), czech.widgets.size());
        QCOMPARE(english.boxes.size(), czech.boxes.size());
        QStringList same;
        for (qsizetype i = 0; i < czech.widgets.size(); ++i) {
            const auto& [where, text] = czech.widgets[i];
            QCOMPARE(english.widgets[i].first, where);
            if (english.widgets[i].second == text && !wordsBeyondNames(text).isEmpty())
                same << where + QStringLiteral(": ") + text;
        }
        for (std::size_t i = 0; i < czech.boxes.size(); ++i)
            if (english.boxes[i] == czech.boxes[i] &&
                !wordsBeyondNames(QString::fromStdString(czech.boxes[i])).isEmpty())
                same << QStringLiteral("box: ") + QString::fromStdString(czech.boxes[i]);
        for (const QString& text : same)
            qWarning("%s", qPrintable(text));
        QCOMPARE(same.size(), 0);
    }

    // The same walk sees the Czech run's texts, so it finds what it looks for.
    void theWalkSeesCzechTexts() {
        QCOMPARE(useLanguage(Language::Czech), QString());
        test::WindowRig rig("4.0", "2.5", {"tublek"});
        QVERIFY(rig.start());
        QVERIFY(czechTexts(*rig.window, QStringLiteral("window")).size() > 50);
    }
};

QTEST_MAIN(EnglishWindowTest)
#include "englishwindow_qtest.moc"
