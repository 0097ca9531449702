/*
 * Drives the main configuration window, TMainForm, through QtTest cases using emulated converters
 * and modules from WindowRig, and a few hand-built drivers. Each case builds a fresh window and
 * starts it, which activates it and runs one start-up search. It then fires USB events, presses
 * buttons or closes the window, and checks label texts, button states, the selected page and the
 * message boxes recorded by RecordingPrompter. Searches and operations end asynchronously, so
 * cases wait on the cumulative count of operationFinished signals: the start-up search is 1, and
 * each later search or operation adds one. HeldDriver can keep a search blocked, and ReleaseOnExit
 * guarantees it is let go.
 */
#include "app/ui/AnimatedMessageDialog.h"
#include "app/ui/CommButtons.h"
#include "app/ui/MainForm.h"
#include "app/ui/WindowSession.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "emulator/VirtualModule.h"
#include "link/linux/SerialDriver.h"
#include "support/RecordingPrompter.h"
#include "support/WindowRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <tuple>

using namespace kolvex;

namespace {

// Text every blank label shows when nothing is known; compared against converter, module and
// file-version labels throughout.
const QString empty = QStringLiteral("---");
// Firmware label colours: green for an accepted version, red for a rejected one.
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);

// A driver without its library: every call answers "library missing".
class MissingLibraryDriver final : public ConverterDriver {
public:
    std::string name() const override { return "d2xx"; }
    // Every query fails the same way, so missingLibraryNotice expects converterIndex -2 and a
    // single warning box, not the startup notice.
    FtStatus deviceCount(std::uint32_t&) override { return FtLibraryMissing; }
    FtStatus description(std::uint32_t, std::string&) override { return FtLibraryMissing; }
    FtStatus serialNumber(std::uint32_t, std::string&) override { return FtLibraryMissing; }
    FtStatus openByDescription(const std::string&, std::unique_ptr<Port>&) override {
        return FtLibraryMissing;
    }
    FtStatus libraryVersion(std::uint32_t&) override { return FtLibraryMissing; }
};

// Holds every device count until released, so that a search can be kept running on the link thread.
class HeldDriver final : public ConverterDriver {
public:
    // Every call is forwarded to inner, so the answers are the wrapped driver's; only deviceCount
    // is held back.
    explicit HeldDriver(ConverterDriver& inner)
        : inner_(inner) {}
    // The flag is set under the mutex and the wake-up sent after unlocking. The flag is never
    // reset, so a second call is harmless and every later deviceCount passes straight through.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releasedSignal_.notify_all();
    }

    std::string name() const override { return inner_.name(); }
    // Blocks the calling thread until release. The predicate covers a release that came before the
    // wait and spurious wake-ups. The lock is still held while the inner count runs, so concurrent
    // counts run one at a time.
    FtStatus deviceCount(std::uint32_t& count) override {
        std::unique_lock lock(mutex_);
        releasedSignal_.wait(lock, [this] { return released_; });
        return inner_.deviceCount(count);
    }
    FtStatus description(std::uint32_t index, std::string& text) override {
        return inner_.description(index, text);
    }
    FtStatus serialNumber(std::uint32_t index, std::string& text) override {
        return inner_.serialNumber(index, text);
    }
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override {
        return inner_.openByDescription(description, port);
    }
    FtStatus libraryVersion(std::uint32_t& version) override { return inner_.libraryVersion(version); }

private:
    ConverterDriver& inner_;
    std::mutex mutex_;
    std::condition_variable releasedSignal_;
    // Guarded by mutex_; once true it stays true.
    bool released_ = false;
};

// Declared after the window, so that a failing test still lets the link thread finish.
struct ReleaseOnExit {
    HeldDriver& driver;
    ~ReleaseOnExit() { driver.release(); }
};

using Rig = test::WindowRig;

// Suffixes of the three module generations, in the order of the pcChoose pages: index 0 is "30" on
// page 0, index 2 is "50" on page 2. autodetectJumpsToModulePage relies on this.
const QStringList generations{"30", "40", "50"};

// The firmware label's name differs in case by generation: "40" gives "ftFw40", while "30" gives
// "ftFW30".
QString firmwareLabel(const QString& suffix) {
    return suffix == "40" ? QStringLiteral("ftFw40") : "ftFW" + suffix;
}

// Buttons that stay off even with a usable converter until their own data exists. For the service
// and file buttons that data is the generation's enabled table; for btnWriteFw it is a loaded file
// firmware version.
QStringList buttonsNeedingData() {
    return {"btnServiceWrite30", "btnSaveEEPFile30", "btnServiceWrite40", "btnSaveEEPFile40",
            "btnServiceWrite50", "btnSaveEEPFile50", "btnWriteFw"};
}

// The configuration page's calibration list with the handler the window runs after an identification.
class CalibrationPage : public QWidget {
    Q_OBJECT
public:
    // The list takes the object name the window looks up. It starts on index 1 so that the forced
    // fall back to index 0 is visible.
    explicit CalibrationPage(QWidget* parent)
        : QWidget(parent)
        , list(new QComboBox(this)) {
        list->setObjectName(QStringLiteral("cbCalKnipl30"));
        list->addItems({QStringLiteral("Knipl - výchozí"), QStringLiteral("Knipl - kalibrovaný")});
        list->setCurrentIndex(1);
    }
    QComboBox* list;
    // Counts the slot's calls. calibrationHandlerRunsAfterIdentification expects 2 after a
    // restricting identification and 3 after the next one.
    int handlerRuns = 0;

public slots:
    void cbCalKnipl30Change() { ++handlerRuns; }
};

// For cases without a Rig; the label must exist, as the findChild result is dereferenced
// unchecked.
QString rigText(TMainForm& window, const QString& label) {
    return window.findChild<QLabel*>(label)->text();
}

// done(1) closes the notice with result 1. Returns false when no notice exists, which callers turn
// into a failed check.
bool closeStartupNotice(TMainForm& window) {
    auto* notice = window.findChild<TAnimatedMessageDialog*>(QStringLiteral("startupNotice"));
    if (!notice) return false;
    notice->done(1);
    return true;
}

} // namespace

// QTest runs each private slot as a case in declaration order; a slot ending in _data supplies the
// rows for the slot of the same name.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void pageStructure();
    void modesReveal_data();
    void modesReveal();
    void activationRunsOnce();
    void shownPartsAreFinishedWhenFirstShown();
    void aWindowNotOnTheScreenStillSearches();
    void theIconFollowsTheFirstPicture();
    void converterStates_data();
    void converterStates();
    void buttonsNeedingDataFollowTheirData();
    void hotPlugEmptiesAndRestores();
    void hotPlugDuringOperationQueuesOneSearch();
    void usbEventsOfOneArrivalRunOneSearch();
    void everyUsbEventRestartsTheSettling();
    void startupNoticeClosesItselfWhenConverterArrives();
    void startupNoticeFollowsAStartupSearchThatHadToWait();
    void missingLibraryNotice();
    void autodetectJumpsToModulePage_data();
    void autodetectJumpsToModulePage();
    void autodetectRejectsNewerFirmware();
    void wrongModuleMessageNamesThePageTheOperationStartedFrom();
    void calibrationRestrictedForOldV30Firmware();
    void calibrationHandlerRunsAfterIdentification();
    void endSentOnCloseOnlyAfterIdentification_data();
    void endSentOnCloseOnlyAfterIdentification();
    void closeWaitsForRunningOperation();
    void statusBarShowsHint();
    void demoSwitchUnplugsAndPlugs();
    void converterThatCannotBeOpenedIsExplainedOnce();
};

// The layout checks need no converter activity. There are four side tabs on the west, and the
// start page is index 1. Each generation's 17×17 table has hex headers: row 0 labels columns 00…0F
// and column 0 labels rows 00…F0, as the "0F" and "F0" corners show. The tables start disabled.
void MainFormTest::pageStructure() {
    Rig rig;
    QVERIFY(rig.start());
    TMainForm& window = *rig.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("RC Kolvex konfigurátor"));
    QCOMPARE(window.size(), QSize(984, 458));
    auto* choose = rig.find<QTabWidget>("pcChoose");
    QCOMPARE(choose->tabPosition(), QTabWidget::West);
    QCOMPARE(choose->count(), 4);
    QCOMPARE(choose->currentIndex(), 1);
    QCOMPARE(choose->tabText(3), QStringLiteral("O programu"));
    for (const QString& g : generations) {
        auto* inner = rig.find<QTabWidget>("pcSettings" + g);
        QCOMPARE(inner->tabPosition(), QTabWidget::South);
        QCOMPARE(inner->tabText(0), QStringLiteral("Konfigurace"));
        QCOMPARE(inner->tabText(1), QStringLiteral("Program č.0"));
        QCOMPARE(inner->tabText(2), QStringLiteral("Servis"));
        auto* grid = rig.find<QTableWidget>("StringGrid" + g);
        QCOMPARE(grid->rowCount(), 17);
        QCOMPARE(grid->columnCount(), 17);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("00"));
        QCOMPARE(grid->item(0, 16)->text(), QStringLiteral("0F"));
        QCOMPARE(grid->item(16, 0)->text(), QStringLiteral("F0"));
        QVERIFY(!grid->isEnabled());
    }
    QCOMPARE(rig.find<QTabWidget>("pcSettings40")->tabText(3), QStringLiteral("Firmware"));
    for (const QString& name : commButtonNames())
        QVERIFY2(rig.find<QAbstractButton>(name), qPrintable(name));
    QCOMPARE(rig.find<QAbstractButton>("btnWRTDATA40")->toolTip(),
             QStringLiteral("Odeslání přednastavených položek do RC Kolvex."));
    QCOMPARE(rig.text("lblFileFwVersion"), empty);
    QCOMPARE(rig.text("Label12"), QStringLiteral("Version: 2.1.0.3"));
    QVERIFY(rig.find("GroupBox5")->isHidden());
}

// Maps start parameters to the visible service tab, firmware tab and default buttons. The
// "embedded" row expects a match inside a longer argument. Two parameters add up their effects,
// yet neither of them alone reveals the defaults.
void MainFormTest::modesReveal_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("defaults");
    QTest::newRow("no parameters") << QStringList{} << false << false << false;
    QTest::newRow("service, lower case") << QStringList{"koptar"} << true << false << false;
    QTest::newRow("service, embedded") << QStringList{"--xMELDORXy"} << true << false << false;
    QTest::newRow("firmware") << QStringList{"gx"} << false << true << false;
    QTest::newRow("production") << QStringList{"tublek"} << true << true << true;
    QTest::newRow("two parameters") << QStringList{"koptar", "gx"} << true << true << false;
}

// Tabs 0 and 1 are shown in every mode. Only the v4.0 settings have a fourth, firmware tab, so it
// is checked once.
void MainFormTest::modesReveal() {
    QFETCH(QStringList, parameters);
    QFETCH(bool, service);
    QFETCH(bool, firmware);
    QFETCH(bool, defaults);
    Rig rig("4.0", "2.5", parameters);
    QVERIFY(rig.start());
    for (const QString& g : generations) {
        QCOMPARE(rig.find<QTabWidget>("pcSettings" + g)->isTabVisible(2), service);
        QCOMPARE(rig.find<QTabWidget>("pcSettings" + g)->isTabVisible(0), true);
        QCOMPARE(rig.find<QTabWidget>("pcSettings" + g)->isTabVisible(1), true);
        QCOMPARE(!rig.find("btnDefault" + g)->isHidden(), defaults);
    }
    QCOMPARE(rig.find<QTabWidget>("pcSettings40")->isTabVisible(3), firmware);
}

// Only the first activation starts the start-up search. Two more deactivate/activate pairs must
// neither start a search nor ask the driver for descriptions again. The zero wait and
// processEvents flush any queued work before counting.
void MainFormTest::activationRunsOnce() {
    Rig rig("4.0", "2.5", {"tublek"});
    QVERIFY(rig.start());
    QCOMPARE(rig.window->searchCount(), 1);
    const int queries = rig.driver.descriptionQueries();

    // switching away and back, twice
    for (int i = 0; i < 2; ++i) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(rig.window.get(), &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(rig.window.get(), &activate);
    }
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(rig.finished->count(), 1);
    QCOMPARE(rig.window->searchCount(), 1);
    QCOMPARE(rig.driver.descriptionQueries(), queries);
}

// Pages are laid out, lists follow their items and the about page's type is fitted once they are on
// the screen, on the start page and on pages first seen later alike.
void MainFormTest::shownPartsAreFinishedWhenFirstShown() {
    Rig rig;
    QVERIFY(rig.start());
    auto* choose = rig.find<QTabWidget>(QStringLiteral("pcChoose"));
    QCOMPARE(choose->currentWidget()->objectName(), QStringLiteral("tsRCKolvex40"));
    // Where the settings tabs, the converter box and the write button (the configuration's bottom
    // right corner) are on a generation's page.
    const auto placed = [&rig](const QString& suffix) {
        const auto at = [&rig, &suffix](const char* name) {
            auto* widget = rig.find<QWidget>(QLatin1String(name) + suffix);
            return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
        };
        return std::tuple{at("pcSettings"), at("pnlConverter"), at("btnWRTCFG")};
    };
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    const auto start = placed(QStringLiteral("40"));
    // On the start page the write button lies inside the settings tabs.
    QVERIFY(std::get<0>(start).contains(std::get<2>(start)));
    for (const char* suffix : {"30", "50"}) {
        choose->setCurrentWidget(rig.find<QWidget>(QStringLiteral("tsRCKolvex") + QLatin1String(suffix)));
        const auto later = placed(QLatin1String(suffix));
        // Pages first shown later match the start page's geometry. The write button is compared
        // only by its bottom-right corner, so its width may differ.
        QCOMPARE(std::get<0>(later), std::get<0>(start));
        QCOMPARE(std::get<1>(later), std::get<1>(start));
        QCOMPARE(std::get<2>(later).bottomRight(), std::get<2>(start).bottomRight());
    }
    // Sixty wide letters force a wider size hint. Its return to the old width after removal shows
    // the list follows its items in both directions.
    const QString longItem(60, QLatin1Char('W'));
    for (const char* page : {"tsRCKolvex40", "tsRCKolvex30"}) {
        choose->setCurrentWidget(rig.find<QWidget>(QLatin1String(page)));
        const QString suffix = QLatin1String(page).right(2);
        rig.find<QTabWidget>(QStringLiteral("pcSettings") + suffix)->setCurrentIndex(1); // the program
        auto* list = rig.find<QComboBox>(QStringLiteral("cbVolbaRezimu") + suffix);
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        // The policy is applied once the page is on screen, so the check retries until it appears.
        QTRY_COMPARE(list->sizeAdjustPolicy(), QComboBox::AdjustToContents);
        const int before = list->sizeHint().width();
        list->addItem(longItem);
        QVERIFY2(list->sizeHint().width() > before, page);
        list->removeItem(list->count() - 1);
        QCOMPARE(list->sizeHint().width(), before);
    }

    auto* grid = rig.find<QTableWidget>(QStringLiteral("StringGrid40"));
    // The table's style sheet is empty until the service page is first shown, and is set then.
    QVERIFY(grid->styleSheet().isEmpty());
    choose->setCurrentWidget(rig.find<QWidget>(QStringLiteral("tsRCKolvex40")));
    auto* inner = rig.find<QTabWidget>(QStringLiteral("pcSettings40"));
    inner->setTabVisible(2, true);
    inner->setCurrentIndex(2); // the service page
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->styleSheet(), QStringLiteral("QTableWidget::item { padding: 0px; }"));

    // On the about page the title's pixel size grows past its starting size but stays at most 32.
    // It turns bold and its text fits in 900 pixels.
    auto* title = rig.find<QLabel>(QStringLiteral("Label6"));
    const int plain = title->font().pixelSize();
    choose->setCurrentWidget(rig.find<QWidget>(QStringLiteral("tsAbout")));
    QVERIFY(title->isVisible());
    QVERIFY2(title->font().pixelSize() > plain && title->font().pixelSize() <= 32,
             qPrintable(QString::number(title->font().pixelSize())));
    QVERIFY(title->font().bold());
    QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= 900);
}

// The start-up search waits for the window's first picture, but not for ever.
void MainFormTest::aWindowNotOnTheScreenStillSearches() {
    // With updates disabled the window never paints. The start-up search must still begin, once,
    // in both passes.
    for (const bool paints : {true, false}) {
        Rig rig;
        rig.window->setAttribute(Qt::WA_DontShowOnScreen);
        rig.window->setUpdatesEnabled(paints);
        QVERIFY2(rig.start(), paints ? "painted off the screen" : "never painted");
        QCOMPARE(rig.window->searchCount(), 1);
    }
}

// The program's icon is drawn after the window's first picture, and comes to a window never painted.
void MainFormTest::theIconFollowsTheFirstPicture() {
    // A temporary folder is given as the settings folder through the environment variable, so the
    // demo session writes only there.
    QTemporaryDir settings;
    qputenv(settingsFolderVariable, settings.path().toLocal8Bit());
    for (const bool paints : {true, false}) {
        // The icon is cleared on each pass, so the second pass proves it is set again.
        QApplication::setWindowIcon(QIcon());
        test::RecordingPrompter boxes;
        WindowSession session(parseStartOptions({QStringLiteral("--demo")}), &boxes);
        QSignalSpy finished(&session.window(), &TMainForm::operationFinished);
        session.window().setAttribute(Qt::WA_DontShowOnScreen);
        session.window().setUpdatesEnabled(paints);
        session.show();
        // Right after show the icon is still unset: it comes after the first picture, or later
        // when nothing paints.
        QVERIFY(QApplication::windowIcon().isNull());
        QTRY_VERIFY2(!QApplication::windowIcon().isNull(), paints ? "painted" : "never painted");
        QVERIFY(!QApplication::windowIcon().pixmap(32).isNull());
        // Waits for the session's first finished operation before the pass ends and the session is
        // destroyed.
        QTRY_VERIFY(finished.count() >= 1);
    }
    useDemoSettingsFolder(false);
}

// The firmware shown is the description's text after "v". Any 2.x firmware is green with buttons
// on. 1.9 is red, with buttons off and a warning box. With nothing plugged, the labels stay blank
// and the colour is not checked.
void MainFormTest::converterStates_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QColor>("firmwareColour");
    QTest::addColumn<bool>("buttons");
    QTest::newRow("ready") << "KX_USBLNK v2.0" << true << true << "2.0" << green << true;
    QTest::newRow("any 2.x firmware") << "KX_USBLNK v2.7" << true << true << "2.7" << green << true;
    QTest::newRow("unsupported firmware") << "KX_USBLNK v1.9" << true << true << "1.9" << red << false;
    QTest::newRow("no converter") << "KX_USBLNK v2.0" << false << false << empty << QColor() << false;
}

// The rig gets the chosen description and plug state. With nothing plugged the startup notice
// opens and has to be closed.
void MainFormTest::converterStates() {
    QFETCH(QString, description);
    QFETCH(bool, plugged);
    QFETCH(bool, filled);
    QFETCH(QString, firmware);
    QFETCH(QColor, firmwareColour);
    QFETCH(bool, buttons);
    ConverterIdentity identity;
    identity.description = description.toStdString();
    Rig rig("4.0", "2.5", {"tublek"}, identity, plugged);
    QVERIFY(rig.start());
    if (!plugged) QVERIFY(closeStartupNotice(*rig.window));

    for (const QString& g : generations) {
        QCOMPARE(rig.text("ftName" + g), filled ? QStringLiteral("KX_USBLNK") : empty);
        QCOMPARE(rig.text("ftSN" + g), filled ? QStringLiteral("KX000001") : empty);
        QCOMPARE(rig.text("ftType" + g), filled ? QStringLiteral("FT232R") : empty);
        QCOMPARE(rig.text("ftDrv" + g), filled ? QStringLiteral("2.08.12") : empty);
        QCOMPARE(rig.text("ftLbr" + g), filled ? QStringLiteral("3.02.06") : empty);
        QCOMPARE(rig.text("lblRCsHWVersion" + g), empty);
        auto* fw = rig.find<QLabel>(firmwareLabel(g));
        QCOMPARE(fw->text(), firmware);
        QCOMPARE(fw->font().bold(), filled);
        if (filled) QCOMPARE(fw->palette().color(QPalette::WindowText), firmwareColour);
    }
    const QStringList needingData = buttonsNeedingData();
    for (const QString& name : commButtonNames()) {
        // Even with a usable converter, buttons that need data stay off; every other comm button
        // follows the row's flag.
        const bool expected = buttons && !needingData.contains(name);
        QVERIFY2(rig.enabled(name) == expected, qPrintable(name));
    }
    // The last box must be the unsupported-firmware warning exactly when a converter was read but
    // its buttons stay off.
    const bool warned =
        !rig.boxes.boxes.empty() && rig.boxes.boxes.back().kind == BoxKind::Warning &&
        rig.boxes.boxes.back().text.find("Nepodporovaná verze firmware převodníku") != std::string::npos;
    QCOMPARE(warned, filled && !buttons);
    QCOMPARE(rig.window->converterKnown(), filled);
}

// SetCommButtonsEnabled(true) turns on a data button only where its data exists. Enabling
// StringGrid40 lights btnServiceWrite40 and btnSaveEEPFile40, while the 30 and 50 ones stay off.
void MainFormTest::buttonsNeedingDataFollowTheirData() {
    Rig rig("4.0", "2.5", {"tublek"});
    QVERIFY(rig.start());
    rig.find<QTableWidget>("StringGrid40")->setEnabled(true);
    rig.find<QLabel>("lblFileFwVersion")->setText("2.5");
    rig.window->SetCommButtonsEnabled(true);
    QVERIFY(rig.enabled("btnServiceWrite40"));
    QVERIFY(rig.enabled("btnSaveEEPFile40"));
    QVERIFY(rig.enabled("btnWriteFw"));
    QVERIFY(!rig.enabled("btnServiceWrite30"));
    QVERIFY(!rig.enabled("btnSaveEEPFile50"));

    // a table held in a hidden page still counts by its own flag
    rig.find<QTableWidget>("StringGrid30")->setEnabled(true);
    // With the parent disabled, isEnabled would be false by inheritance. Testing WA_ForceDisabled
    // instead checks that the button itself was enabled.
    rig.find("pcSettings30")->setEnabled(false);
    rig.window->SetCommButtonsEnabled(true);
    QVERIFY(!rig.find<QAbstractButton>("btnServiceWrite30")->testAttribute(Qt::WA_ForceDisabled));
    rig.find("pcSettings30")->setEnabled(true);

    // a search that finds a usable converter switches them off again
    rig.window->UsbArrival();
    // Count 2 is the start-up search plus this one. The search's result turns the data buttons off
    // while btnOpenFw stays on.
    QVERIFY(rig.waitFinished(2));
    for (const QString& name : buttonsNeedingData())
        QVERIFY2(!rig.enabled(name), qPrintable(name));
    QVERIFY(rig.enabled("btnOpenFw"));

    rig.window->SetCommButtonsEnabled(false);
    for (const QString& name : commButtonNames())
        QVERIFY2(!rig.enabled(name), qPrintable(name));
}

// The autodetect is finished operation 2, so the removal's search is 3 and the arrival's is 4.
// Removal blanks every generation's converter and module labels, disables every comm button and
// clears comm mode and the known converter. Arrival restores the converter and its buttons.
void MainFormTest::hotPlugEmptiesAndRestores() {
    Rig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.press("btnAutodetekce40"));
    QCOMPARE(rig.text("lblRCsHWVersion30"), QStringLiteral("4.0"));

    rig.converter->unplug();
    rig.window->UsbRemoval();
    QVERIFY(rig.waitFinished(3));
    for (const QString& g : generations) {
        QCOMPARE(rig.text("ftName" + g), empty);
        QCOMPARE(rig.text("lblRCsHWVersion" + g), empty);
        QCOMPARE(rig.text("lblRCsFWVersion" + g), empty);
    }
    for (const QString& name : commButtonNames())
        QVERIFY2(!rig.enabled(name), qPrintable(name));
    QVERIFY(!rig.window->moduleInCommMode());
    QVERIFY(!rig.window->converterKnown());

    rig.converter->plug();
    rig.window->UsbArrival();
    QVERIFY(rig.waitFinished(4));
    QCOMPARE(rig.text("ftName40"), QStringLiteral("KX_USBLNK"));
    QVERIFY(rig.enabled("btnAutodetekce30"));
    QVERIFY(rig.enabled("btnREADCFG50"));
    // no box was raised by any of it (the autodetect's own result aside)
    QCOMPARE(rig.boxes.boxes.size(), std::size_t(1));
}

// USB events during an operation start no search and are merged into one queued search. The
// finished count is 3: start-up, autodetect, then the queued search. searchCount goes from 1 to 2.
void MainFormTest::hotPlugDuringOperationQueuesOneSearch() {
    Rig rig;
    QVERIFY(rig.start());
    rig.find<QAbstractButton>("btnAutodetekce40")->click();
    QVERIFY(rig.window->operationRunning());
    QVERIFY(!rig.enabled("btnAutodetekce40"));
    rig.window->UsbArrival();
    rig.window->UsbRemoval();
    rig.window->UsbArrival();
    QCOMPARE(rig.window->searchCount(), 1); // nothing started beside the operation

    QVERIFY(rig.waitFinished(3)); // the operation, then one search
    QTest::qWait(0);
    QCOMPARE(rig.finished->count(), 3);
    QCOMPARE(rig.window->searchCount(), 2);
    QVERIFY(!rig.window->operationRunning());
    QVERIFY(rig.enabled("btnAutodetekce40"));
    QCOMPARE(rig.boxes.texts(), std::vector<std::string>{"Detekce RC Kolvex proběhla úspěšně."});
}

void MainFormTest::usbEventsOfOneArrivalRunOneSearch() {
    // A converter whose firmware is not supported: every search warns about it.
    ConverterIdentity identity;
    identity.description = "KX_USBLNK v1.9";
    // No parameters, and no converter plugged at start, so the start-up search finds nothing and
    // raises the notice, not a box.
    Rig rig("4.0", "2.5", {}, identity, false);
    QVERIFY(rig.start());
    QVERIFY(closeStartupNotice(*rig.window));
    QVERIFY(rig.boxes.boxes.empty());

    // Plugged in: the device's "add" and its interface's "bind" (Linux), or several interfaces.
    // Nothing else can come once the settling is over and no search runs or waits for one.
    auto* settle = rig.find<QTimer>(QStringLiteral("usbSettleTimer"));
    QVERIFY(settle);
    // Both conditions must hold before counting, so that no late search can still change the
    // totals.
    const auto settled = [&] { return !settle->isActive() && !rig.window->operationRunning(); };
    rig.converter->plug();
    rig.window->UsbArrival();
    rig.window->UsbArrival();
    rig.window->UsbArrival();
    // Three arrivals while the settle timer runs collapse into a single search after it expires.
    // Each search warns once, so the box count tracks the search count.
    QCOMPARE(rig.window->searchCount(), 1); // none before the events have settled
    QVERIFY(rig.waitFinished(2));
    QVERIFY(QTest::qWaitFor(settled, 5000));
    QCOMPARE(rig.finished->count(), 2);
    QCOMPARE(rig.window->searchCount(), 2);
    QCOMPARE(rig.boxes.boxes.size(), std::size_t(1));
    QVERIFY(rig.boxes.boxes[0].text.find("Nepodporovaná verze firmware převodníku") != std::string::npos);
    QCOMPARE(rig.text("ftFw40"), QStringLiteral("1.9"));

    // Pulled out and in again while idle: a removal and an arrival, one search.
    rig.window->UsbRemoval();
    rig.window->UsbArrival();
    QVERIFY(rig.waitFinished(3));
    QVERIFY(QTest::qWaitFor(settled, 5000));
    QCOMPARE(rig.finished->count(), 3);
    QCOMPARE(rig.window->searchCount(), 3);
    QCOMPARE(rig.boxes.boxes.size(), std::size_t(2));
}

// A 60000 ms settle time keeps the timer running for the whole case, so its restarts can be
// observed.
void MainFormTest::everyUsbEventRestartsTheSettling() {
    VirtualClock clock;
    VirtualDriver driver(clock);
    driver.addConverter(std::make_shared<VirtualModule>());
    test::RecordingPrompter boxes;
    // Options hold the start parameters, a flag left false here, and the prompter that records
    // boxes.
    MainFormOptions options{{}, false, &boxes};
    options.usbSettleMs = 60000;
    TMainForm window(driver, clock, options);
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    auto* settle = window.findChild<QTimer*>(QStringLiteral("usbSettleTimer"));
    QVERIFY(settle);
    QVERIFY(!settle->isActive());

    window.UsbArrival();
    QVERIFY(settle->isActive());
    QTest::qWait(50);
    // After 50 ms about 59950 ms are left. The removal restarts the timer, so the remaining time
    // grows back toward 60000.
    const int left = settle->remainingTime();
    QVERIFY(left <= 59950);
    window.UsbRemoval();
    QVERIFY(settle->isActive());
    QVERIFY(settle->remainingTime() > left); // waits from the last event
    QCOMPARE(window.searchCount(), 1);

    // Closing stops the timer, so no search follows the closed window.
    window.close(); // no search after the window has closed
    QVERIFY(!settle->isActive());
}

// With no converter the start-up search leaves converterIndex at -1 and shows the warning notice.
// A tick while still unplugged keeps it open. After the arrival's search finds the converter, the
// next tick closes it with result 2, which is emitted and stored, and no box is raised.
void MainFormTest::startupNoticeClosesItselfWhenConverterArrives() {
    Rig rig("4.0", "2.5", {}, {}, false);
    QSignalSpy closed(rig.window.get(), &TMainForm::startupNoticeClosed);
    QVERIFY(rig.start());
    QCOMPARE(rig.window->converterIndex(), -1);
    // QPointer becomes null if the notice is deleted, hence the guards before touching it.
    QPointer<TAnimatedMessageDialog> notice =
        rig.window->findChild<TAnimatedMessageDialog*>(QStringLiteral("startupNotice"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->windowTitle(), QStringLiteral("Varování"));
    QVERIFY(notice->findChild<QLabel*>("Message")->text().contains("Převodník KX_USBLNK nebyl nalezen"));
    notice->tick();
    QVERIFY(notice && notice->isVisible()); // still no converter

    rig.converter->plug();
    rig.window->UsbArrival();
    QVERIFY(rig.waitFinished(2));
    QCOMPARE(rig.text("ftName40"), QStringLiteral("KX_USBLNK"));
    if (notice) notice->tick();
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toInt(), 2);
    QCOMPARE(rig.window->startupNoticeResult(), std::optional<int>(2));
    QVERIFY(rig.boxes.boxes.empty());
}

// The inner driver has no converters, so both searches end with index -1 and the notice must still
// appear after the delayed start-up search.
void MainFormTest::startupNoticeFollowsAStartupSearchThatHadToWait() {
    VirtualClock clock;
    VirtualDriver noConverter(clock);
    HeldDriver driver(noConverter);
    test::RecordingPrompter boxes;
    TMainForm window(driver, clock, MainFormOptions{{"koptar"}, false, &boxes});
    ReleaseOnExit release{driver};
    QSignalSpy finished(&window, &TMainForm::operationFinished);

    // A search before the first activation (a USB event's, once settled): it still holds the link
    // when the window is activated, so the start-up search waits for it.
    window.FindConverter();
    window.show();
    QTRY_VERIFY(window.modes().serviceTabs); // activated
    QCOMPARE(finished.count(), 0);
    driver.release();

    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(window.searchCount(), 2);
    QCOMPARE(window.converterIndex(), -1);
    auto* notice = window.findChild<TAnimatedMessageDialog*>(QStringLiteral("startupNotice"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
}

// A missing library gives converterIndex -2, exactly one warning box with the fixed text, and no
// animated notice.
void MainFormTest::missingLibraryNotice() {
    VirtualClock clock;
    MissingLibraryDriver driver;
    test::RecordingPrompter boxes;
    TMainForm window(driver, clock, MainFormOptions{{}, false, &boxes});
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(window.converterIndex(), -2);
    QCOMPARE(boxes.boxes.size(), std::size_t(1));
    QCOMPARE(boxes.boxes[0].kind, BoxKind::Warning);
    QCOMPARE(QString::fromStdString(boxes.boxes[0].text),
             QStringLiteral("V systému se nepodařilo najít potřebnou knihovnu \"FTD2XX.DLL\".\r\r"
                            "         Nainstalujte prosím potřebné ovládače FTDI."));
    QVERIFY(!window.findChild<TAnimatedMessageDialog*>());
    // the buttons stay as the pages start them
    for (const QString& name : commButtonNames())
        QCOMPARE(window.findChild<QAbstractButton*>(name)->isEnabled(), name.startsWith("btnOpenEEPFile"));
}

// Each row is a module's hardware and firmware version and the index of the page autodetect should
// jump to.
void MainFormTest::autodetectJumpsToModulePage_data() {
    QTest::addColumn<QString>("hw");
    QTest::addColumn<QString>("fw");
    QTest::addColumn<int>("page");
    QTest::newRow("v3.0") << "3.0"
                          << "5.1" << 0;
    QTest::newRow("v4.0") << "4.0"
                          << "2.5" << 1;
    QTest::newRow("v5.0") << "5.0"
                          << "1.2" << 2;
}

// The case starts on another page and on the target's second inner tab. Autodetect, pressed on
// that other page, must jump to the module's page and its first inner tab, and fill the version
// labels of every generation.
void MainFormTest::autodetectJumpsToModulePage() {
    QFETCH(QString, hw);
    QFETCH(QString, fw);
    QFETCH(int, page);
    Rig rig(hw.toStdString(), fw.toStdString());
    QVERIFY(rig.start());
    const QString suffix = generations[page];
    rig.find<QTabWidget>("pcSettings" + suffix)->setCurrentIndex(1);
    rig.find<QTabWidget>("pcChoose")->setCurrentIndex(page == 1 ? 0 : 1);

    QVERIFY(rig.press(page == 1 ? "btnAutodetekce30" : "btnAutodetekce40"));
    QCOMPARE(rig.find<QTabWidget>("pcChoose")->currentIndex(), page);
    QCOMPARE(rig.find<QTabWidget>("pcSettings" + suffix)->currentIndex(), 0);
    for (const QString& g : generations) {
        QCOMPARE(rig.text("lblRCsHWVersion" + g), hw);
        QCOMPARE(rig.text("lblRCsFWVersion" + g), fw);
    }
    QCOMPARE(rig.boxes.texts(), std::vector<std::string>{"Detekce RC Kolvex proběhla úspěšně."});
    QCOMPARE(rig.boxes.boxes[0].kind, BoxKind::Information);
    QVERIFY(rig.window->moduleInCommMode());
    QVERIFY(rig.enabled("btnAutodetekce50"));
    QVERIFY(rig.enabled("btnREADCFG" + suffix));
    // No file firmware is loaded, so the firmware write stays off.
    QVERIFY(!rig.enabled("btnWriteFw"));
}

// Hardware 4.0 with firmware 2.6, where 2.5 passes elsewhere, is rejected. There is no page jump,
// one error box starting with "ERROR#34" that names Kolvex_Suite, and red firmware labels on every
// page.
void MainFormTest::autodetectRejectsNewerFirmware() {
    Rig rig("4.0", "2.6");
    QVERIFY(rig.start());
    rig.find<QTabWidget>("pcChoose")->setCurrentIndex(2);
    QVERIFY(rig.press("btnAutodetekce50"));
    QCOMPARE(rig.find<QTabWidget>("pcChoose")->currentIndex(), 2); // no jump
    QCOMPARE(rig.boxes.boxes.size(), std::size_t(1));
    QCOMPARE(rig.boxes.boxes[0].kind, BoxKind::Error);
    QVERIFY(rig.boxes.boxes[0].text.find("ERROR#34") == 0);
    QVERIFY(rig.boxes.boxes[0].text.find("Kolvex_Suite") != std::string::npos);
    for (const QString& g : generations) {
        QCOMPARE(rig.text("lblRCsFWVersion" + g), QStringLiteral("2.6"));
        QCOMPARE(rig.find<QLabel>("lblRCsFWVersion" + g)->palette().color(QPalette::WindowText), red);
    }
}

// The page is switched while the v3.0 read runs. The error must still ask for v3.0, so the
// generation is taken from where the operation started.
void MainFormTest::wrongModuleMessageNamesThePageTheOperationStartedFrom() {
    Rig rig("4.0", "2.5");
    QVERIFY(rig.start());
    auto* pages = rig.find<QTabWidget>("pcChoose");
    pages->setCurrentIndex(0);
    const int before = rig.finished->count();
    rig.find<QAbstractButton>("btnREADCFG30")->click();
    pages->setCurrentIndex(1); // the user looks at the v4.0 page while the read runs
    QVERIFY(rig.waitFinished(before + 1));
    const std::string text = rig.boxes.texts().back();
    QVERIFY2(text.find("ERROR#30") == 0, text.c_str());
    // The v3.0 read wants a v3.0 module, whatever page is shown when it ends.
    QVERIFY2(text.ends_with("Prosím, připojte HW verzi v3.0"), text.c_str());
}

// Hardware 3.0 with firmware 4.9 forces the calibration list to index 0 and disables it;
// autodetect jumps to page 0. With firmware 5.1 the list is enabled again, but its index is not
// restored.
void MainFormTest::calibrationRestrictedForOldV30Firmware() {
    Rig rig("3.0", "4.9");
    QVERIFY(rig.start());
    auto* list = rig.find<QComboBox>("cbCalKnipl30");
    QVERIFY(list);
    list->setCurrentIndex(1);
    QVERIFY(rig.press("btnAutodetekce40"));
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(!list->isEnabled());
    QCOMPARE(rig.find<QTabWidget>("pcChoose")->currentIndex(), 0);
    QCOMPARE(rig.boxes.texts(), std::vector<std::string>{"Detekce RC Kolvex proběhla úspěšně."});

    // a module with current firmware frees the list again
    rig.converter->setModule(std::make_shared<VirtualModule>("3.0", "5.1"));
    QVERIFY(rig.press("btnAutodetekce30"));
    QVERIFY(list->isEnabled());
    QCOMPARE(list->currentIndex(), 0);
}

void MainFormTest::calibrationHandlerRunsAfterIdentification() {
    Rig rig("3.0", "4.9");
    // a page of our own in place of the configuration page's list
    rig.find<QComboBox>("cbCalKnipl30")->setObjectName(QStringLiteral("elsewhere"));
    // Parented to the settings tabs before start, so the window sees it and the parent owns it.
    auto* page = new CalibrationPage(rig.find("pcSettings30"));
    QVERIFY(rig.start());
    QVERIFY(rig.press("btnAutodetekce40"));
    QCOMPARE(page->list->currentIndex(), 0);
    QVERIFY(!page->list->isEnabled());
    QCOMPARE(page->handlerRuns, 2); // once enabled, once restricted

    rig.converter->setModule(std::make_shared<VirtualModule>("4.0", "2.5"));
    QVERIFY(rig.press("btnAutodetekce30"));
    QVERIFY(page->list->isEnabled());
    QCOMPARE(page->handlerRuns, 3);
}

void MainFormTest::endSentOnCloseOnlyAfterIdentification_data() {
    QTest::addColumn<bool>("identified");
    QTest::newRow("module identified") << true;
    QTest::newRow("nothing identified") << false;
}

// END goes to the module on close only after an identification; either way the module ends outside
// comm mode.
void MainFormTest::endSentOnCloseOnlyAfterIdentification() {
    QFETCH(bool, identified);
    Rig rig;
    QVERIFY(rig.start());
    if (identified) QVERIFY(rig.press("btnAutodetekce40"));
    rig.window->close();
    QTRY_VERIFY(!rig.window->isVisible());
    QCOMPARE(rig.moduleGot("END"), identified);
    QCOMPARE(rig.module->inCommMode(), false);
}

// Closing during an exchange is refused. Once the operation ends, the window closes on its own
// after sending END, and the success box is still shown.
void MainFormTest::closeWaitsForRunningOperation() {
    Rig rig;
    QVERIFY(rig.start());
    rig.find<QAbstractButton>("btnAutodetekce40")->click();
    QVERIFY(!rig.window->close()); // refused while the exchange runs
    QVERIFY(rig.window->isVisible());
    QTRY_VERIFY(!rig.window->isVisible());
    QVERIFY(rig.moduleGot("END"));
    QCOMPARE(rig.boxes.texts(), std::vector<std::string>{"Detekce RC Kolvex proběhla úspěšně."});
}

// Entering a button shows its tooltip in the status bar; leaving clears the message.
void MainFormTest::statusBarShowsHint() {
    Rig rig;
    QVERIFY(rig.start());
    auto* button = rig.find<QAbstractButton>("btnWRTDATA40");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(rig.window->statusBar()->currentMessage(), button->toolTip());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(rig.window->statusBar()->currentMessage().isEmpty());
}

// The demo converter is set before start, and the switch starts checked. Each click changes the
// plug state and runs one search: count 2 blanks the labels and disables autodetect, count 3
// restores them.
void MainFormTest::demoSwitchUnplugsAndPlugs() {
    Rig rig;
    rig.window->setDemoConverter(rig.converter.get());
    QVERIFY(rig.start());
    auto* plug = rig.find<QAbstractButton>("demoConverterSwitch");
    QVERIFY(plug->isChecked());

    plug->click();
    QVERIFY(rig.waitFinished(2));
    QVERIFY(!rig.converter->plugged());
    QCOMPARE(rig.text("ftName40"), empty);
    QVERIFY(!rig.enabled("btnAutodetekce40"));

    plug->click();
    QVERIFY(rig.waitFinished(3));
    QVERIFY(rig.converter->plugged());
    QCOMPARE(rig.text("ftName40"), QStringLiteral("KX_USBLNK"));
    QVERIFY(rig.enabled("btnAutodetekce40"));
}

// The search finds the converter, index 0, but cannot open it. The converter labels stay blank, no
// notice appears, and exactly one warning box is raised.
void MainFormTest::converterThatCannotBeOpenedIsExplainedOnce() {
    // The converter listed by sysfs, its device node a plain file: found, but it cannot be opened.
    namespace fs = std::filesystem;
    QTemporaryDir tree;
    const fs::path root = tree.path().toStdString();
    const fs::path usb = root / "sys/devices/usb1/1-1";
    const fs::path tty = usb / "1-1:1.0/tty/ttyUSB0";
    fs::create_directories(tty);
    fs::create_directories(root / "sys/class/tty");
    fs::create_directories(root / "dev");
    auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
    write(usb / "idVendor", "0403\n");
    write(usb / "idProduct", "6001\n");
    write(usb / "product", "KX_USBLNK v2.0\n");
    write(usb / "serial", "KX000001\n");
    write(tty / "dev", "188:0\n");
    // The tty's device link points at the interface folder, and the class entry links relatively
    // to the tty folder.
    fs::create_directory_symlink("../../../1-1:1.0", tty / "device");
    fs::create_directory_symlink(fs::relative(tty, root / "sys/class/tty"), root / "sys/class/tty/ttyUSB0");
    // A plain file where the device node would be.
    write(root / "dev/ttyUSB0", "plain file");

    VirtualClock clock;
    // SerialDriver is rooted at the temporary sys and dev folders, not the system's.
    SerialDriver driver((root / "sys").string(), (root / "dev").string());
    test::RecordingPrompter boxes;
    TMainForm window(driver, clock, MainFormOptions{{}, false, &boxes});
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(window.converterIndex(), 0);
    QCOMPARE(rigText(window, "ftName40"), empty);
    QVERIFY(!window.findChild<TAnimatedMessageDialog*>());
    QCOMPARE(boxes.boxes.size(), std::size_t(1));
    QCOMPARE(boxes.boxes[0].kind, BoxKind::Warning);
    QVERIFY(boxes.boxes[0].text.find("není sériové zařízení") != std::string::npos);

    // The search repeats with the same failure and the box is not shown again.
    window.UsbArrival(); // nothing changed: not told again
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(boxes.boxes.size(), std::size_t(1));
}

// The icon's resources live in a static library.
static int iconResources = [] {
    Q_INIT_RESOURCE(icons);
    return 0;
}();

// Creates the application object and runs every private slot of MainFormTest.
QTEST_MAIN(MainFormTest)
#include "mainform_qtest.moc"
