// The wire log window inside the real window, the recorder fed from the link thread.
#include "app/ui/AppFont.h"
#include "app/ui/LinesView.h"
#include "app/ui/WireLogForm.h"
#include "cli/Cli.h"
#include "diagnostics/WireLogFormat.h"
#include "link/Clock.h"
#include "service/ui/FirmwarePage.h"
#include "support/RecordingPrompter.h"
#include "support/WindowRig.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace kolvex;
using kolvex::test::WindowRig;

namespace {

QStringList lines(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The log window brought up from the status bar, with everything recorded so far shown.
TWireLogForm* openLog(WireRecorder& recorder, WindowRig& rig) {
    rig.find<QAbstractButton>("btnWireLog")->click();
    auto* log = rig.window->findChild<TWireLogForm*>();
    if (log) {
        // A log that never selects an operation fails the checks that follow, which say what is missing.
        (void)QTest::qWaitFor([&] { return recorder.summaries().size() == 0 || log->selectedId() != 0; },
                              2000);
        log->refresh();
    }
    return log;
}

// A log window of its own over a recorder on the real clock, without the main window.
struct LoneLog {
    SystemClock clock;
    WireRecorder recorder{clock};
    WireLogFeed feed{recorder};
    kolvex::test::RecordingPrompter boxes;
    TWireLogForm log{recorder, feed, boxes, {}};
};

QTreeWidget* operations(TWireLogForm* log) {
    return log->findChild<QTreeWidget*>("lvOperations");
}

} // namespace

class WireLogTest final : public QObject {
    Q_OBJECT
private slots:
    void windowLogAndTraceShowTheSameLines();
    void oneNonModalWindowFromTheStatusBarAndCtrlL();
    void keepsAnOlderChoiceAndFollowsTheNewest();
    void searchesCopiesAndClearsOnlyAfterAsking();
    void reportOfAFailedUploadHoldsEveryBlockAndNothingOfTheEnvironment();
    void reportIsNotHalfWrittenAndAsksBeforeReplacing();
    void aFloodOfGarbageStaysWithinTheBound();
    void rowsFitTheirFont();
    void followedLinesReachTheScreen();
    void aRowSeenRunningShowsItsEnd();
    void aHiddenLogCatchesUpWhenShownAndFollowsAgain();
};

void WireLogTest::windowLogAndTraceShowTheSameLines() {
    WindowRig rig("4.0", "2.3");
    QVERIFY(rig.start());
    QVERIFY(rig.press("btnAutodetekce40"));
    TWireLogForm* log = openLog(rig.window->wireRecorder(), rig);
    QVERIFY(log);
    const QStringList window = lines(log->shownLines());
    QVERIFY2(window.size() >= 4, qPrintable(log->shownLines()));
    QVERIFY(window.front().contains("= open KX_USBLNK"));
    QVERIFY(log->shownLines().contains("> :\\r"));

    VirtualClock clock;
    std::ostringstream out, err;
    QCOMPARE(runKolvex({"identify", "--demo", "4.0/2.3", "--trace"}, out, err, &clock), 0);
    const QStringList trace = lines(QString::fromStdString(err.str()));
    // The window's operation is one run of the trace's lines, line for line.
    const auto at = std::search(trace.begin(), trace.end(), window.begin(), window.end());
    QVERIFY2(at != trace.end(),
             qPrintable(log->shownLines() + "\n----\n" + QString::fromStdString(err.str())));
}

void WireLogTest::oneNonModalWindowFromTheStatusBarAndCtrlL() {
    WindowRig rig;
    QVERIFY(rig.start());
    auto* button = rig.find<QAbstractButton>("btnWireLog");
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Záznam komunikace"));
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(rig.window->statusBar()));
    button->click();
    auto* log = rig.window->findChild<TWireLogForm*>();
    QVERIFY(log);
    QVERIFY(log->isVisible());
    QVERIFY(!log->isModal());
    QCOMPARE(log->windowModality(), Qt::NonModal);
    log->close();
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    QTest::keyClick(rig.window.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(log->isVisible());
    QCOMPARE(rig.window->findChildren<TWireLogForm*>().size(), 1);
    // The main window goes on working while the log is open.
    QVERIFY(rig.press("btnAutodetekce40"));
    QCOMPARE(rig.boxes.texts().back(), std::string("Detekce RC Kolvex proběhla úspěšně."));
}

void WireLogTest::keepsAnOlderChoiceAndFollowsTheNewest() {
    WindowRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.press("btnAutodetekce40"));
    TWireLogForm* log = openLog(rig.window->wireRecorder(), rig);
    QTreeWidget* list = operations(log);
    QCOMPARE(list->topLevelItemCount(), 2); // the search, the identification
    QCOMPARE(list->currentItem(), list->topLevelItem(1));

    // The newest chosen: the next operation is followed.
    QVERIFY(rig.press("btnREADCFG40"));
    QVERIFY(QTest::qWaitFor([&] { return list->topLevelItemCount() == 3; }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return log->shownLines().contains("> READ\\r"); }, 5000));
    QCOMPARE(list->currentItem(), list->topLevelItem(2));
    QCOMPARE(list->currentItem()->text(1), QStringLiteral("Vyčtení konfigurace"));
    QCOMPARE(list->currentItem()->text(2), QStringLiteral("v4.0"));
    QCOMPARE(list->currentItem()->text(3), QStringLiteral("1"));
    // The tip shows the finished operation's header, not the running one's.
    QVERIFY2(list->currentItem()->toolTip(1).contains(QStringLiteral("výsledek 1")),
             qPrintable(list->currentItem()->toolTip(1)));

    // An older one chosen, scrolled: it stays so while new operations come.
    list->setCurrentItem(list->topLevelItem(1));
    const QString older = log->shownLines();
    QVERIFY(!older.contains("READ"));
    QVERIFY(rig.press("btnREADCFG30")); // another generation's page: refused
    // Once the refusal's result shows, the log holds all the recorder has: no refresh is left to come.
    QVERIFY(QTest::qWaitFor(
        [&] { return list->topLevelItemCount() == 4 && list->topLevelItem(3)->text(3) == "ERROR#30"; },
        5000));
    QCOMPARE(list->currentItem(), list->topLevelItem(1));
    QCOMPARE(log->shownLines(), older);
}

void WireLogTest::searchesCopiesAndClearsOnlyAfterAsking() {
    WindowRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.press("btnAutodetekce40"));
    TWireLogForm* log = openLog(rig.window->wireRecorder(), rig);
    auto* search = log->findChild<QLineEdit*>("eSearch");
    auto* text = log->findChild<LinesView*>("memoLines");
    QApplication::setActiveWindow(log); // the offscreen platform leaves the main window active
    QVERIFY(QTest::qWaitForWindowActive(log));
    operations(log)->setFocus();
    QTest::keyClick(operations(log), Qt::Key_F, Qt::ControlModifier);
    QVERIFY2(QApplication::focusWidget() == search,
             QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    QTest::keyClicks(search, "HW4.0");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(text->selectedText(), QStringLiteral("HW4.0"));
    search->setText("nothing like this");
    QVERIFY(!log->findNext());

    log->findChild<QAbstractButton*>("btnCopy")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith("== "), qPrintable(copied));
    QVERIFY(copied.contains("Autodetekce"));
    QVERIFY(copied.contains("výsledek 10: Detekce RC Kolvex proběhla úspěšně."));
    QVERIFY(copied.contains(log->shownLines()));

    const std::size_t boxes = rig.boxes.boxes.size();
    rig.boxes.answers = {false};
    log->findChild<QAbstractButton*>("btnClear")->click();
    QCOMPARE(rig.boxes.boxes.size(), boxes + 1);
    QVERIFY(rig.boxes.boxes.back().question);
    // Enter on the question keeps the log.
    QVERIFY(rig.boxes.boxes.back().defaultNo);
    QCOMPARE(operations(log)->topLevelItemCount(), 2);
    rig.boxes.answers = {true};
    log->findChild<QAbstractButton*>("btnClear")->click();
    QCOMPARE(operations(log)->topLevelItemCount(), 0);
    QVERIFY(log->shownLines().isEmpty());
    QVERIFY(rig.window->wireRecorder().summaries().empty());
}

void WireLogTest::reportOfAFailedUploadHoldsEveryBlockAndNothingOfTheEnvironment() {
    QTemporaryDir dir;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/poisoned-user-home");
    qputenv("KOLVEX_POISONED", "poisoned-variable-value");
    WindowRig rig("4.0", "2.5", {"gx"});
    QVERIFY(rig.start());
    const QString path = dir.filePath("fw.bin");
    QByteArray image(60 * 128, '\x44');
    image.replace(1000, 10, "HW4.0FW2.8");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    rig.find<FirmwarePage>("tsFirmware")->setFileChooser([&path](const QString&, const QString&) {
        return path;
    });
    rig.find<QAbstractButton>("btnOpenFw")->click();
    rig.module->faults().silentFromBlock = 25; // the module stops answering mid-upload
    rig.boxes.answers.push_back(true);
    QVERIFY(rig.press("btnWriteFw"));
    QVERIFY(rig.boxes.texts().back().find("ERROR#") != std::string::npos);

    TWireLogForm* log = openLog(rig.window->wireRecorder(), rig);
    const QString report = dir.filePath("report.txt");
    QString startedIn, proposed;
    log->setSaveChooser([&](QWidget*, const QString& folder, const QString& name) {
        startedIn = folder;
        proposed = name;
        return report;
    });
    log->findChild<QAbstractButton*>("btnSave")->click();
    qputenv("HOME", home);
    qunsetenv("KOLVEX_POISONED");
    QVERIFY(QRegularExpression("^kolvex-report-\\d{8}-\\d{6}\\.txt$").match(proposed).hasMatch());
    QCOMPARE(startedIn, QCoreApplication::applicationDirPath());
    const QString text = readAll(report);
    QVERIFY(text.contains("Přehrání firmware"));
    QVERIFY(text.contains("Převodník:"));
    QVERIFY(text.contains("sériové číslo: KX"));
    QVERIFY(text.contains("Poslední identifikovaný modul: HW 4.0 FW 2.5"));
    QVERIFY(text.contains("Qt: "));
    // Every block that went, up to the one no answer followed, with its number.
    for (int n = 1; n <= 25; ++n) {
        const QString block = QStringLiteral("> \\x01%1%2")
                                  .arg(escapeBytes(std::string(1, char(n))).c_str(),
                                       escapeBytes(std::string(1, char(255 - n))).c_str());
        QVERIFY2(text.contains(block), qPrintable(block));
    }
    QVERIFY(!text.contains("poisoned"));
    QVERIFY(!text.contains(QString::fromLocal8Bit(home)) || home.isEmpty());
    const QByteArray user = qgetenv("USER");
    if (user.size() > 3) QVERIFY(!text.contains(QString::fromLocal8Bit(user)));
    QVERIFY(!text.contains(dir.path()));
}

void WireLogTest::reportIsNotHalfWrittenAndAsksBeforeReplacing() {
    QTemporaryDir dir;
    WindowRig rig;
    QVERIFY(rig.start());
    TWireLogForm* log = openLog(rig.window->wireRecorder(), rig);
    QString target;
    log->setSaveChooser([&](QWidget*, const QString&, const QString&) { return target; });
    auto save = [&] { log->findChild<QAbstractButton*>("btnSave")->click(); };

    // Over a file that is there: asked; No keeps it.
    target = dir.filePath("kept.txt");
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("mine");
    kept.close();
    rig.boxes.answers = {false};
    save();
    QVERIFY(rig.boxes.boxes.back().question);
    QVERIFY(rig.boxes.boxes.back().defaultNo);
    QCOMPARE(readAll(target), QStringLiteral("mine"));
    rig.boxes.answers = {true};
    save();
    QVERIFY(readAll(target).startsWith("Zpráva pro podporu RC Kolvex"));

    // A read-only folder: an error box, and neither the file nor a temporary one is left.
    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.filePath("locked");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    target = locked + "/report.txt";
    const std::size_t before = rig.boxes.boxes.size();
    save();
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty() &&
        rig.boxes.boxes.size() == before + 1) {
        QCOMPARE(rig.boxes.boxes.back().kind, BoxKind::Error);
    } else {
        QVERIFY2(geteuid() == 0, "the report went into a read-only folder"); // root writes anyway
    }
}

// Accents above and descenders below stay within their own row.
void WireLogTest::rowsFitTheirFont() {
    // The program's own font: Tahoma or its stand-in at 11 px.
    const QFont before = QApplication::font();
    useFontWithDiacritics(*qApp);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    WindowRig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.press("btnAutodetekce40"));
    TWireLogForm* log = openLog(rig.window->wireRecorder(), rig);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QTreeWidget* list = operations(log);
    QVERIFY(list->topLevelItemCount() >= 2);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const int needed = QFontMetrics(item->font(1)).height();
        const int height = list->visualItemRect(item).height();
        QVERIFY2(
            height >= needed,
            qPrintable(QStringLiteral("row %1 is %2 px, its text %3 px").arg(row).arg(height).arg(needed)));
    }
    log->close();
}

void WireLogTest::aFloodOfGarbageStaysWithinTheBound() {
    WindowRig rig;
    QVERIFY(rig.start());
    WireRecorder& recorder = rig.window->wireRecorder();
    TWireLogForm* log = openLog(recorder, rig);
    // A million bytes of noise, as a module gone mad would send them, recorded from another thread
    // while the window follows.
    std::string noise(65536, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 167 + 13) & 0xFF);
    std::thread link([&] {
        recorder.begin("Přehrání firmware");
        for (int k = 0; k < 80; ++k)
            recorder.record(TraceDirection::Received, noise);
        recorder.finish(25, "ERROR#25");
    });
    link.join();
    QVERIFY(recorder.storedBytes() <= WireRecorder::defaultMaxBytes);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return operations(log)->currentItem() && operations(log)->currentItem()->text(3) == "ERROR#25";
        },
        10000));
    const auto entry = recorder.entry(log->selectedId());
    QVERIFY(entry);
    QVERIFY(entry->firstLine > 0); // the oldest noise went
    QVERIFY(entry->omittedBytes > 0);
    const QString shown = log->shownLines();
    QVERIFY(shown.size() < 20 * 1024 * 1024);
    // Nothing raw: NUL, CR, LF and 0xFF are all escaped.
    QVERIFY(!shown.contains(QChar(0)));
    QVERIFY(!shown.contains(QChar(0xFF)));
    QVERIFY(shown.contains("\\x00"));
    QVERIFY(shown.contains("\\xFF"));
}

// While following, what the screen shows of the lines and their scroll bars is what a fresh paint
// of them shows: no new line is left unpainted, none scrolled in wrongly, no bar left as it was,
// first while they fit, then while they scroll; the vertical bar is there once they no longer fit.
void WireLogTest::followedLinesReachTheScreen() {
    LoneLog lone;
    WireRecorder& recorder = lone.recorder;
    TWireLogForm& log = lone.log;
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    auto* text = log.findChild<LinesView*>("memoLines");
    QWidget* view = text->viewport();
    QScrollBar* bar = text->verticalScrollBar();
    auto onScreen = [&log](QWidget* widget) {
        const QPoint at = widget->mapTo(&log, QPoint(0, 0));
        return log.screen()
            ->grabWindow(log.winId(), at.x(), at.y(), widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    auto painted = [](QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    bool scrolled = false;

    recorder.begin("Firmware", "v4.0");
    for (int n = 1; n <= 40; ++n) {
        std::string block{'\x01', static_cast<char>(n), static_cast<char>(255 - n)};
        block += std::string(128, static_cast<char>(n * 3));
        recorder.record(TraceDirection::Sent, block);
        recorder.record(TraceDirection::Received, "\x06");
        log.refresh();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QString after = QStringLiteral("after block %1").arg(n);
        QVERIFY2(onScreen(view) == painted(view), qPrintable(after));
        QVERIFY2(onScreen(text) == painted(text), qPrintable(after));
        const bool overflows = bar->maximum() > bar->minimum();
        QVERIFY2(bar->isVisible() == overflows, qPrintable(after));
        scrolled = scrolled || overflows;
    }
    QVERIFY(scrolled);
    QCOMPARE(log.shownLines().count(QLatin1String("> \\x01")), 40);
}

// A row first shown while its operation runs takes the operation's end: result, colour and tip.
void WireLogTest::aRowSeenRunningShowsItsEnd() {
    LoneLog lone;
    WireRecorder& recorder = lone.recorder;
    TWireLogForm& log = lone.log;
    recorder.begin("Vyčtení konfigurace", "v4.0");
    recorder.record(TraceDirection::Sent, "READ\r");
    log.refresh();
    QTreeWidgetItem* row = operations(&log)->topLevelItem(0);
    QVERIFY(row);
    const QString running = row->toolTip(1);
    recorder.record(TraceDirection::Received, ":");
    recorder.finish(25, "ERROR#25");
    log.refresh();
    QCOMPARE(row->text(3), QStringLiteral("ERROR#25"));
    QCOMPARE(row->foreground(3).color(), QColor(200, 0, 0));
    QVERIFY2(row->toolTip(1) != running && row->toolTip(1).contains(QStringLiteral("výsledek 25")),
             qPrintable(row->toolTip(1)));
    QVERIFY(log.shownLines().endsWith(QStringLiteral("< :")));
}

// Closed, the log reads nothing; shown again, it shows at once all that came, and follows again.
void WireLogTest::aHiddenLogCatchesUpWhenShownAndFollowsAgain() {
    LoneLog lone;
    WireRecorder& recorder = lone.recorder;
    TWireLogForm& log = lone.log;
    log.show();
    recorder.begin("A");
    recorder.record(TraceDirection::Sent, "first");
    QVERIFY(QTest::qWaitFor([&] { return log.shownLines().contains("> first"); }, 5000));

    log.close();
    recorder.record(TraceDirection::Received, "second");
    recorder.finish(0, {});
    recorder.begin("B");
    recorder.record(TraceDirection::Sent, "third");
    QTest::qWait(300);
    log.show();
    QCOMPARE(operations(&log)->topLevelItemCount(), 2);
    QVERIFY2(log.shownLines().endsWith("> third"), qPrintable(log.shownLines()));

    recorder.record(TraceDirection::Received, "fourth");
    QVERIFY(QTest::qWaitFor([&] { return log.shownLines().endsWith("< fourth"); }, 5000));
}

QTEST_MAIN(WireLogTest)
#include "wirelog_qtest.moc"
