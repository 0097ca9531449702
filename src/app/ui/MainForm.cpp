/*
 * Builds the main window from code: one tab per generation, each with inner settings tabs and a
 * converter box, then the about page. The service, firmware and default controls stay hidden until
 * command-line modes reveal them. Start-up runs showEvent, FormShow and then FormActivate, which
 * asks the watch for the first converter search. Every exchange with the converter (a module
 * operation, a search or the closing END) goes through beginOperation, posts its work to the link
 * thread with shared context and outcome objects, and applies the outcome in a UI-thread
 * completion that ends in finishOperation. running_ keeps these one at a time, and closeEvent
 * holds closing back until they and the END are over.
 */
#include "app/ui/MainForm.h"

#include "language/Language.h"

#include "app/MakerUrl.h"
#include "app/ui/AnimatedMessageDialog.h"
#include "app/ui/CommButtons.h"
#include "app/ui/ConverterBox.h"
#include "app/ui/EepromGrid.h"
#include "app/ui/HelpDesk.h"
#include "app/ui/LinkRunner.h"
#include "app/ui/MessageBoxPrompter.h"
#include "app/ui/PageFactories.h"
#include "app/ui/PlaybackWiring.h"
#include "app/ui/QtPrompter.h"
#include "app/ui/UrlLabel.h"
#include "app/ui/WireLogForm.h"
#include "diagnostics/SupportReport.h"
#include "emulator/VirtualConverter.h"
#include "examples/ui/LightingExamples.h"
#include "link/DriverChoice.h"
#include "link/ResultMessages.h"
#include "link/TUsbClass.h"
#include "pagekit/ui/PageWidgets.h"
#include "settings/DialogFolders.h"
#include "settings/SettingsFile.h"
#include "simulation/ui/PlaybackDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <array>
#include <memory>
#include <utility>

namespace kolvex {

namespace {

// Marked for translation under the class's context but stored untranslated; FormCreate passes it
// through tr() at run time.
constexpr const char* windowTitleText = QT_TRANSLATE_NOOP("kolvex::TMainForm", "RC Kolvex konfigurátor");

// The start-up notice's text when the search found no converter; showStartupNotice translates it
// and passes it through toDisplayText.
constexpr const char* noConverterText = QT_TRANSLATE_NOOP(
    "kolvex::TMainForm", "                Převodník KX_USBLNK nebyl nalezen v žádném USB portu !!!\r\r"
                         "Vložte, prosím, převodník do USB. Aplikace bude převodník automaticky detekovat.");

// The pcChoose pages in order; the about page follows them.
struct GenerationPage {
    Generation generation;
    const char* tabText;
};
// An entry's index here is also its tab index in pcChoose, because buildPages inserts each page at
// its own index; pageIndexOf and selectedGeneration rely on that.
constexpr std::array<GenerationPage, 3> generationPages{{
    {Generation::V30, "RC Kolvex v3.0"},
    {Generation::V40, "RC Kolvex v4.0"},
    {Generation::V50, "RC Kolvex v5.0"},
}};
constexpr int aboutPageIndex = 3;
// Picks the page that buildPages adds first and that buildGenerationPage lays out at once; it must
// index generationPages.
constexpr int startPageIndex = 1; // v4.0
// How long the start-up search waits for a window that is not on the screen.
constexpr int unexposedSearchDelayMs = 500;

// Inner pages: their index in pcSettings and whether a mode must reveal them.
constexpr int configurationPageIndex = 0;
// Hidden for every generation in FormCreate and revealed only by applyModes; these values must
// match the order in which buildGenerationPage adds the inner tabs.
constexpr int servicePageIndex = 2;
// Only the v4.0 page has a firmware tab, so this index is only used on that page.
constexpr int firmwarePageIndex = 3;

// The widest a line of about text may be, in pixels, before aboutFont shrinks it.
constexpr int aboutTextWidth = 900;

// The about page's serif at its height, made smaller where the substitute serif is too wide.
QFont aboutFont(const QString& text, int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    // Tries each size from pixelHeight down and stops at the first that fits: if the text is too
    // wide at 32 and 31 but fits at 30, the font ends at 30 px. If nothing fits, the loop stops
    // with 9 px, the last size it set.
    for (int height = pixelHeight; height > 8; --height) {
        font.setPixelSize(height);
        if (QFontMetrics(font).horizontalAdvance(text) <= aboutTextWidth) break;
    }
    return font;
}

int pageIndexOf(Generation generation) {
    for (std::size_t i = 0; i < generationPages.size(); ++i)
        if (generationPages[i].generation == generation) return static_cast<int>(i);
    // -1 when the generation has no page in generationPages.
    return -1;
}

} // namespace

// Members are built in declaration order, so recorder_ exists before recordingDriver_ wraps driver
// with it; driver and clock are only referenced.
TMainForm::TMainForm(ConverterDriver& driver, Clock& clock, MainFormOptions options, QWidget* parent)
    : QMainWindow(parent)
    , driver_(driver)
    , clock_(clock)
    , recorder_(std::make_unique<WireRecorder>(clock))
    , recordingDriver_(std::make_unique<RecordingDriver>(driver, *recorder_))
    , options_(std::move(options)) {
    // Parented to the window, but deleted explicitly in the destructor before recorder_ goes.
    wireFeed_ = new WireLogFeed(*recorder_, this);
    // Injected boxes are used as given; otherwise the window owns message boxes through ownBoxes_.
    if (options_.boxes) {
        boxes_ = options_.boxes;
    } else {
        ownBoxes_ = std::make_unique<MessageBoxPrompter>(this);
        boxes_ = ownBoxes_.get();
    }
    // From here boxes_ points at the help-desk wrapper, so the link prompter built next and every
    // later message go through it.
    boxes_ = &helpDesk(*this, *boxes_); // F1 after an error box opens its entry
    linkPrompter_ = std::make_unique<QtPrompter>(*boxes_);
    // Created without a parent and owned here, so the destructor can stop its thread at a chosen
    // moment.
    runner_ = std::make_unique<LinkRunner>();
    // The callback lets the watch see whether an operation runs, so it can hold a search back
    // until then.
    watch_ = new ConverterWatch(
        options_.usbSettleMs, [this] { return running_; }, this);
    connect(watch_, &ConverterWatch::searchDue, this, &TMainForm::startSearch);
    // Runs only once every member above exists, because building the pages and the playback uses
    // the window.
    FormCreate();
    // Filters every event in the application for the hover hints in eventFilter; the destructor
    // removes the filter first.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    // A box the link thread waits for can no longer be answered; let the thread end.
    linkPrompter_->cancel();
    // Stops the link thread after the work it is running; a completion not yet delivered is
    // dropped, since it was queued to the runner.
    runner_.reset();
    // The log window and the feed read the recorder, which goes before the window's children.
    delete wireLog_.data();
    delete wireFeed_;
    // An operation still running will never run its completion, so the wait cursor it pushed is
    // popped here.
    if (running_) QApplication::restoreOverrideCursor();
}

void TMainForm::FormCreate() {
    setWindowTitle(tr(windowTitleText));
    // Leaves out the maximise button; together with setFixedSize below, the window keeps one size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Must come first: every findChild below looks up widgets that the pages create.
    buildPages();
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    auto* wireLog = new QToolButton(statusBar());
    wireLog->setObjectName(QStringLiteral("btnWireLog"));
    wireLog->setText(tr("Záznam komunikace"));
    wireLog->setToolTip(tr("Ukáže vše, co šlo po lince k modulu a zpět (Ctrl+L)."));
    wireLog->setAutoRaise(true);
    connect(wireLog, &QToolButton::clicked, this, [this] { btnWireLogClick(); });
    statusBar()->addPermanentWidget(wireLog);
    auto* wireLogKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    wireLogKey->setObjectName(QStringLiteral("wireLogShortcut"));
    // Ctrl+L works from any window of the application, the wire log window included.
    wireLogKey->setContext(Qt::ApplicationShortcut);
    connect(wireLogKey, &QShortcut::activated, this, [this] { btnWireLogClick(); });
    setFixedSize(clientWidth, clientHeight);

    // Looked up by suffixed name; a generation without a grid is skipped.
    for (Generation generation : allGenerations)
        if (auto* grid = findChild<QTableWidget*>(suffixed("StringGrid", generation))) setupEepromGrid(grid);

    // Hidden for every generation until applyModes reveals them; the firmware tab exists only on
    // v4.0, hence the separate line.
    for (Generation generation : allGenerations) {
        if (auto* button = findChild<QWidget*>(suffixed("btnDefault", generation))) button->setVisible(false);
        settingsPages(generation)->setTabVisible(servicePageIndex, false);
    }
    settingsPages(Generation::V40)->setTabVisible(firmwarePageIndex, false);
    setInitialCommButtons(this);

    playback_ = new PlaybackDriver(this);
    examples_ = new LightingExamples(this, *playback_);
    wirePlayback(this, *playback_, *examples_);
}

void TMainForm::buildPages() {
    pcChoose_ = new QTabWidget(this);
    pcChoose_->setObjectName(QStringLiteral("pcChoose"));
    pcChoose_->setTabPosition(QTabWidget::West);
    pcChoose_->setDocumentMode(false);
    // The start page goes in first, so that it is the current one from the start: switching to it
    // later would lay out two pages before the window is shown.
    const GenerationPage& start = generationPages[startPageIndex];
    pcChoose_->addTab(buildGenerationPage(start.generation), QString::fromUtf8(start.tabText));
    // The start page already sits at index 0, and each other page is inserted at its own index:
    // v3.0 goes to 0 (v3.0, v4.0), then v5.0 to 2 (v3.0, v4.0, v5.0).
    for (int i = 0; i < static_cast<int>(generationPages.size()); ++i) {
        const GenerationPage& page = generationPages[static_cast<std::size_t>(i)];
        if (i != startPageIndex)
            pcChoose_->insertTab(i, buildGenerationPage(page.generation), QString::fromUtf8(page.tabText));
    }
    // Lands at index 3, after the three generation pages, which is where selectedGeneration
    // reports no generation.
    pcChoose_->addTab(buildAboutPage(), tr("O programu"));
    setCentralWidget(pcChoose_);

    // Every generation's button runs the same slot; the page to show is taken from the detected
    // module's hardware version, not from the button.
    for (Generation generation : allGenerations) {
        if (auto* button = findChild<QAbstractButton*>(suffixed("btnAutodetekce", generation)))
            connect(button, &QAbstractButton::clicked, this, &TMainForm::btnAutodetekce30Click);
    }
}

QWidget* TMainForm::buildGenerationPage(Generation generation) {
    // Created without a parent; addTab in buildPages makes pcChoose its owner.
    auto* page = new QWidget;
    page->setObjectName(suffixed("tsRCKolvex", generation));
    auto* inner = new QTabWidget(page);
    inner->setObjectName(suffixed("pcSettings", generation));
    inner->setTabPosition(QTabWidget::South);
    QWidget* configuration = createConfigurationPage(generation, *this, inner);
    QWidget* presets = createPresetPage(generation, *this, inner);
    QWidget* service = createServicePage(generation, *this, inner);
    // Only v4.0 gets a firmware page, matching firmwarePageIndex.
    QWidget* firmware = generation == Generation::V40 ? createFirmwarePage(*this, inner) : nullptr;
    auto* converter = createConverterBox(generation, page);
    converter->setFixedWidth(205);

    // Captures raw pointers to children of page, so running it later, when the page is first
    // shown, still finds them.
    const auto layOut = [page, inner, converter] {
        auto* layout = new QHBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(inner, 1);
        layout->addWidget(converter);
    };
    // Only the start page is in the first picture.
    if (generation == generationPages[startPageIndex].generation)
        layOut();
    else
        layOutWhenFirstShown(page, layOut);

    // The tab order gives configuration 0, presets 1, service 2 and firmware 3, which the index
    // constants above rely on.
    inner->addTab(configuration, tr("Konfigurace"));
    inner->addTab(presets, tr("Program č.0"));
    inner->addTab(service, tr("Servis"));
    if (firmware) inner->addTab(firmware, tr("Firmware"));
    return page;
}

QWidget* TMainForm::buildAboutPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAbout"));

    auto* title = new QLabel(tr("Konfigurační aplikace pro RC Kolvex v3.0, v4.0 a v5.0"), page);
    title->setObjectName(QStringLiteral("Label6"));
    auto* url = new TUrlLabel(makerUrl(), page);
    auto* version = new QLabel(QStringLiteral("Version: 2.1.0.3"), page);
    version->setObjectName(QStringLiteral("Label12"));
    // Fitting the large type loads a font at every size tried: done when the page is first shown.
    onFirstShow(page, [title, url, version] {
        title->setFont(aboutFont(title->text(), 32, true));
        url->setFont(aboutFont(url->text(), 27, false));
        version->setFont(aboutFont(version->text(), 21, false));
    });

    auto* language = new QGroupBox(QStringLiteral("Language: "), page);
    language->setObjectName(QStringLiteral("GroupBox5"));
    auto* languageLayout = new QHBoxLayout(language);
    // Each button shows the current language as checked but stays disabled, and the whole group is
    // hidden below.
    for (const auto& [name, text, pressed] :
         {std::tuple{"sbCzech", "CZ", currentLanguage() == Language::Czech},
          std::tuple{"sbEnglish", "EN", currentLanguage() == Language::English}}) {
        auto* button = new QToolButton(language);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(text));
        button->setCheckable(true);
        button->setChecked(pressed);
        button->setEnabled(false);
        languageLayout->addWidget(button);
    }
    language->setVisible(false);

    auto* layout = new QVBoxLayout(page);
    // With stretch 2 above and 3 below, the spare height is split 2:3, so the block sits a little
    // above the middle.
    layout->addStretch(2);
    // url is cast so the braced list has a single element type; each label is centred in itself
    // and in the column, with 12 px below it.
    for (QLabel* label : {title, static_cast<QLabel*>(url), version}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 0, Qt::AlignHCenter);
        layout->addSpacing(12);
    }
    layout->addWidget(language, 0, Qt::AlignHCenter);
    layout->addWidget(createGuideButton(*this, page), 0, Qt::AlignHCenter);
    layout->addStretch(3);
    return page;
}

QTabWidget* TMainForm::settingsPages(Generation generation) const {
    // Found by the suffixed object name that buildGenerationPage gave the inner tab widget.
    return findChild<QTabWidget*>(suffixed("pcSettings", generation));
}

std::optional<Generation> TMainForm::selectedGeneration() const {
    const int index = pcChoose_->currentIndex();
    // No generation for the about page (index 3) or when no tab is current (-1).
    if (index < 0 || index >= static_cast<int>(generationPages.size())) return std::nullopt;
    return generationPages[static_cast<std::size_t>(index)].generation;
}

void TMainForm::SetCommButtonsEnabled(bool enable) {
    // Qualified because the unqualified name would find this member again.
    kolvex::SetCommButtonsEnabled(this, enable);
}

// ---- start-up and closing ----

bool TMainForm::event(QEvent* event) {
    // Runs FormActivate on the first activation after the first show; FormActivate sets
    // activated_, so it runs only once.
    if (event->type() == QEvent::WindowActivate && shown_ && !activated_) FormActivate();
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as restoring from minimised, skip the start-up.
    if (shown_) return;
    shown_ = true;
    FormShow();
    // Where no window manager activates the window, the start-up goes on all the same.
    QTimer::singleShot(0, this, [this] {
        if (!activated_) FormActivate();
    });
}

void TMainForm::FormShow() {
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres the whole frame, title bar included, on the screen's available area.
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    if (options_.systemHotPlug) {
        // A copy, so options_ keeps its hot-plug settings as given.
        TUsbClass::Options hotPlug = options_.hotPlug;
        // A tty the user named comes and goes without a USB event when it is no USB device.
        if (const std::string port = driver_.watchedPath(); !port.empty())
            hotPlug.watchedPaths.append(QString::fromStdString(port));
        watch_->listen(hotPlug);
    }
    // The effect pickers' close-up handlers once, so that they match the loaded presets.
    for (Generation generation : allGenerations)
        if (QWidget* presets = findChild<QWidget*>(suffixed("tsProgram", generation)))
            QMetaObject::invokeMethod(presets,
                                      suffixed("cbVolbaRezimu", generation).append("CloseUp").toLatin1());
}

void TMainForm::FormActivate() {
    // Set first, so that event() and the zero-time timer from showEvent cannot start FormActivate
    // again.
    activated_ = true;
    // The v4.0 brightness panels and preview follow the loaded mode from now on.
    if (QWidget* presets = findChild<QWidget*>(suffixed("tsProgram", Generation::V40))) {
        QMetaObject::invokeMethod(presets, "FormActivatePanels");
        QMetaObject::invokeMethod(presets, "cbPWMChange");
    }
    // The mode words of the command line are applied once, here.
    applyModes(modesFromParameters(options_.parameters));
    // Paints at once, so the revealed tabs are on screen before the search starts.
    repaint();
    // The search starts once the window is on the screen; where it is not yet, at its first
    // picture, or after a moment if none comes (a window started minimised).
    if (windowHandle() && windowHandle()->isExposed()) {
        // Passes true, unlike FindConverter, which passes false.
        watch_->searchWanted(true);
        return;
    }
    afterFirstPaintOrSoon(this, unexposedSearchDelayMs, [this] { watch_->searchWanted(true); });
}

void TMainForm::applyModes(const CommandLineModes& modes) {
    // modes only ever reveal
    modes_.serviceTabs |= modes.serviceTabs;
    modes_.firmwareTab |= modes.firmwareTab;
    modes_.defaultButtons |= modes.defaultButtons;
    for (Generation generation : allGenerations) {
        if (modes.serviceTabs) settingsPages(generation)->setTabVisible(servicePageIndex, true);
        if (modes.defaultButtons)
            if (auto* button = findChild<QWidget*>(suffixed("btnDefault", generation)))
                button->setVisible(true);
    }
    if (modes.firmwareTab) settingsPages(Generation::V40)->setTabVisible(firmwarePageIndex, true);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The window closes once the running exchange and then the closing "END" are over.
    if (running_) {
        closePending_ = true;
        event->ignore();
        return;
    }
    // endSent_ lets the close() that follows the END pass, even though moduleInCommMode_ is still
    // set, so END goes out at most once.
    if (moduleInCommMode_ && !endSent_) {
        event->ignore();
        sendEndAndClose();
        return;
    }
    // No search starts after the window has agreed to close.
    watch_->stop();
    event->accept();
}

void TMainForm::sendEndAndClose() {
    endSent_ = true;
    closePending_ = true;
    // Marks an operation as running, so closeEvent and startModuleOperation wait for the END.
    beginOperation();
    // Shared so the link thread's copy outlives this call; the references inside stay valid
    // because the destructor stops the runner before the members go.
    auto context = std::make_shared<OperationContext>(
        OperationContext{*recordingDriver_, clock_, *linkPrompter_, converterDescription_, recorder_->sink(),
                         &watch_->removals(), recorder_.get()});
    runner_->post(
        [context, recorder = recorder_.get()] {
            WireOperationScope scope(recorder,
                                     messageText(QT_TRANSLATE_NOOP("Messages", "Ukončení komunikace (END)")));
            sendEnd(*context);
        },
        [this] {
            QApplication::restoreOverrideCursor();
            finishOperation();
        });
}

// ---- operations ----

void TMainForm::beginOperation() {
    // Each beginOperation pushes one wait cursor, and each completion, or the destructor, pops it
    // once.
    running_ = true;
    kolvex::SetCommButtonsEnabled(this, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TMainForm::finishOperation() {
    running_ = false;
    // A slot connected to this signal may start the next operation at once, which the check below
    // notices.
    emit operationFinished();
    if (running_) return; // someone started the next one already
    if (closePending_) {
        closePending_ = false;
        close();
    } else {
        // Closing wins; otherwise the watch learns that a held-back search may run now.
        watch_->operationEnded();
    }
}

bool TMainForm::startModuleOperation(Work work, Apply apply) {
    // While an operation runs, nothing is posted and the caller gets false.
    if (running_) return false;
    beginOperation();
    auto context = std::make_shared<OperationContext>(
        OperationContext{*recordingDriver_, clock_, *linkPrompter_, converterDescription_, recorder_->sink(),
                         &watch_->removals(), recorder_.get()});
    // Written on the link thread and read in the completion only after the work has returned, so
    // the two never touch it at once.
    auto outcome = std::make_shared<ModuleOperationOutcome>();
    // The page the operation was started from, whichever one is shown when it ends.
    const std::optional<Generation> page = selectedGeneration();
    runner_->post(
        [context, outcome, page, work = std::move(work), recorder = recorder_.get()] {
            // The entry stays, with what went over the wire, however the operation ends.
            WireOperationScope scope(recorder, messageText(QT_TRANSLATE_NOOP("Messages", "Operace")));
            *outcome = work(*context);
            if (!outcome->showResult) {
                // Broken off by the user, or a failure whose box was the only message.
                scope.finish(std::nullopt,
                             messageText(QT_TRANSLATE_NOOP("Messages", "bez výsledkové zprávy")));
                return;
            }
            // The same text is built again in the completion for the box; here it goes only to the
            // wire log entry.
            std::string message = resultMessage(outcome->resultCode, page).text;
            if (outcome->writeUnconfirmed) message += unconfirmedWriteText();
            if (!outcome->openFailure.empty()) message += "\r\r" + outcome->openFailure;
            scope.finish(outcome->resultCode, message);
        },
        [this, outcome, page, apply = std::move(apply)] {
            QApplication::restoreOverrideCursor();
            // Set even when no result box is shown.
            lastResultCode_ = outcome->resultCode;
            // The module's identity is applied before the caller's apply, which may read the
            // updated widgets.
            if (outcome->identity) applyIdentity(*outcome->identity);
            if (apply) apply(*outcome);
            if (outcome->showResult) {
                ResultMessage message = resultMessage(outcome->resultCode, page);
                // The frame went out but its answer was lost: the module may hold the data.
                if (outcome->writeUnconfirmed) message.text += unconfirmedWriteText();
                // The driver's reason, as the command line gives it.
                if (!outcome->openFailure.empty()) message.text += "\r\r" + outcome->openFailure;
                boxes_->showMessage(message.kind, message.text);
            }
            // Buttons come back only while a converter is shown; otherwise they stay disabled from
            // beginOperation.
            if (converterShown()) kolvex::SetCommButtonsEnabled(this, true);
            finishOperation();
        });
    return true;
}

void TMainForm::FindConverter() {
    watch_->searchWanted(false);
}

void TMainForm::UsbArrival() {
    watch_->arrival();
}

void TMainForm::UsbRemoval() {
    watch_->removal();
}

// Runs only when no operation runs: the watch holds a search back until then.
void TMainForm::startSearch(bool startup) {
    // Taken before beginOperation disables the buttons, so a search that ends in LibraryMissing or
    // LineSetupFailed can put them back as they were.
    const QHash<QString, bool> buttonsBefore = commButtonStates(this);
    beginOperation();
    auto outcome = std::make_shared<ConverterSearchOutcome>();
    // Read here on the UI thread and passed to the search by value.
    const bool visible = isVisible();
    auto openHint = std::make_shared<std::string>();
    runner_->post(
        [outcome, openHint, visible, &driver = *recordingDriver_, &clock = clock_, &prompter = *linkPrompter_,
         recorder = recorder_.get()] {
            WireOperationScope scope(recorder,
                                     messageText(QT_TRANSLATE_NOOP("Messages", "Hledání převodníku")));
            *outcome = kolvex::FindConverter(driver, clock, prompter, visible);
            scope.finish(std::nullopt, converterStateText(outcome->state));
            // A hint is fetched only when a converter was seen (converterIndex >= 0) but the
            // search ended with none usable.
            if (outcome->state == ConverterState::None && outcome->converterIndex >= 0)
                *openHint = driver.openHint();
        },
        [this, outcome, openHint, buttonsBefore, startup] {
            QApplication::restoreOverrideCursor();
            // Counts completed searches, start-up included.
            ++searchCount_;
            applySearch(*outcome, buttonsBefore);
            showOpenHint(*openHint);
            if (startup) showStartupNotice();
            finishOperation();
        });
}

// The converter is there but cannot be opened (no rights to its serial device, say): told once,
// not again on every USB event while nothing changes.
void TMainForm::showOpenHint(const std::string& hint) {
    // A hint is shown when it differs from the last one: "A" shows, "A" again does not, and an
    // empty hint in between lets "A" show once more.
    if (!hint.empty() && hint != lastOpenHint_) boxes_->showMessage(BoxKind::Warning, hint);
    lastOpenHint_ = hint;
}

void TMainForm::applySearch(const ConverterSearchOutcome& outcome,
                            const QHash<QString, bool>& buttonsBefore) {
    // -1 and -2 stored here are what showStartupNotice tells apart.
    converterIndex_ = outcome.converterIndex;
    lastSearch_ = outcome;
    switch (outcome.state) {
    // The converter fields and the shown box stay as they were; only the buttons go back to their
    // state before the search.
    case ConverterState::LibraryMissing:
        restoreCommButtonStates(this, buttonsBefore);
        return;
    case ConverterState::None:
        showNoConverter(this);
        kolvex::SetCommButtonsEnabled(this, false);
        converterDescription_.clear();
        converterSerial_.clear();
        converterFwVersion_.clear();
        // Cleared, so that closing without a converter sends no END.
        moduleInCommMode_ = false;
        return;
    case ConverterState::LineSetupFailed:
    case ConverterState::Unsupported:
    case ConverterState::Ready:
        break;
    }
    converterDescription_ = outcome.description;
    converterSerial_ = outcome.serial;
    converterFwVersion_ = outcome.fwVersion;
    showConverter(this, outcome);
    // Only Ready enables the buttons, and then disables those that need data first.
    if (outcome.state == ConverterState::LineSetupFailed) {
        restoreCommButtonStates(this, buttonsBefore);
    } else if (outcome.state == ConverterState::Unsupported) {
        kolvex::SetCommButtonsEnabled(this, false);
    } else {
        kolvex::SetCommButtonsEnabled(this, true);
        disableButtonsNeedingData(this);
    }
}

void TMainForm::applyIdentity(const IdentifyOutcome& identity) {
    moduleInCommMode_ = identity.inCommMode;
    showModuleVersions(this, identity);

    // A v3.0 module below firmware 5.0 keeps its default stick limits.
    auto* calibration = findChild<QComboBox*>(QStringLiteral("cbCalKnipl30"));
    if (!calibration) return;
    // Walks up from the box to the first owner with a cbCalKnipl30Change() method and calls it
    // directly, so the handler has run before the next line.
    auto runChangeHandler = [calibration] {
        for (QObject* owner = calibration->parent(); owner; owner = owner->parent()) {
            if (owner->metaObject()->indexOfMethod("cbCalKnipl30Change()") < 0) continue;
            QMetaObject::invokeMethod(owner, "cbCalKnipl30Change", Qt::DirectConnection);
            return;
        }
    };
    // The handler runs after each change, so what it derives from the box follows the enabled
    // state and, when restricted, index 0.
    calibration->setEnabled(true);
    runChangeHandler();
    if (identity.calibrationRestricted) {
        calibration->setCurrentIndex(0);
        calibration->setEnabled(false);
        runChangeHandler();
    }
}

void TMainForm::showStartupNotice() {
    // -1: no converter, so a non-blocking notice that deletes itself on close, with its result
    // kept and signalled; -2: the library is missing. Any other index shows nothing.
    if (converterIndex_ == -1) {
        auto* dialog =
            new TAnimatedMessageDialog(this, toDisplayText(tr(noConverterText).toStdString()), tr("Varování"),
                                       BoxKind::Warning, 1, QColor(255, 0, 0), 10, false, false);
        dialog->setObjectName(QStringLiteral("startupNotice"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        connect(dialog, &QDialog::finished, this, [this](int result) {
            startupNoticeResult_ = result;
            emit startupNoticeClosed(result);
        });
        dialog->show();
    } else if (converterIndex_ == -2) {
        boxes_->showMessage(BoxKind::Warning, messageText(libraryMissingNotice));
    }
}

bool TMainForm::converterShown() const {
    // Reads only the v5.0 box's name label; "---" counts as no converter shown.
    const auto* name = findChild<QLabel*>(converterLabelName(ConverterLabel::Name, Generation::V50));
    return name && name->text() != QLatin1String("---");
}

// ---- "Autodetekce" ----

void TMainForm::btnAutodetekce30Click() {
    // When an operation already runs, startModuleOperation refuses and the click does nothing.
    startModuleOperation([](OperationContext& context) { return autodetect(context); },
                         [this](const ModuleOperationOutcome& outcome) {
                             // The page changes only when a module was detected and its hardware
                             // version maps to a generation.
                             if (outcome.resultCode != ResultCode::ModuleDetected || !outcome.identity)
                                 return;
                             if (const auto generation = generationFromHardware(outcome.identity->hwVersion))
                                 showGenerationPage(*generation);
                         });
}

// ---- the wire log ----

TWireLogForm* TMainForm::btnWireLogClick() {
    // One window per program: it is created on first use, and WA_DeleteOnClose is off, so closing
    // only hides it.
    if (!wireLog_) {
        wireLog_ = new TWireLogForm(
            *recorder_, *wireFeed_, *boxes_, [this] { return supportReport(); }, this);
        wireLog_->setAttribute(Qt::WA_DeleteOnClose, false);
        // Where the other file dialogs start; a report is no generation's, so nothing is remembered.
        wireLog_->setStartFolder([] {
            return dialogStartFolderFor(runningProgramFolder(), installedProgramFolder(), {},
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        });
    }
    wireLog_->show();
    wireLog_->raise();
    wireLog_->activateWindow();
    return wireLog_;
}

std::string TMainForm::supportReport() const {
    SupportReportInput input;
    input.program = std::string("kolvex-konfigurator ") + KOLVEX_VERSION;
    input.driver = driver_.describe(converterDescription_);
    // A demo run says so in the report, with the fault names when any are set.
    if (demo_) {
        input.driver += messageText(QT_TRANSLATE_NOOP("Messages", ", virtuální převodník a modul"));
        if (!demoFaults_.isEmpty())
            input.driver +=
                messageText(QT_TRANSLATE_NOOP("Messages", ", poruchy: %1"), {demoFaults_.join(u' ')});
    }
    input.converter = lastSearch_;
    // lastVersions gives a pair, which std::tie splits into the two fields.
    std::tie(input.hwVersion, input.fwVersion) = recorder_->lastVersions();
    input.entries = recorder_->entries();
    input.createdWallMs = wallClockMs();
    return supportReportText(input);
}

void TMainForm::showGenerationPage(Generation generation) {
    // The inner tab is reset before the page is shown, so the page appears on its configuration
    // tab.
    settingsPages(generation)->setCurrentIndex(configurationPageIndex);
    pcChoose_->setCurrentIndex(pageIndexOf(generation));
}

// ---- hints and the demo switch ----

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only hover changes inside this window count; the event always goes on, since the base filter
    // decides.
    if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Leaving a widget shows the hint of its parent, so moving out of a button falls back to
        // its group's tooltip.
        if (widget->window() == this) showHintOf(type == QEvent::Enter ? widget : widget->parentWidget());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showHintOf(QWidget* widget) {
    // The nearest tooltip up the parent chain wins, stopping at the window; with none found, the
    // status bar is cleared.
    for (; widget && widget != this; widget = widget->parentWidget()) {
        if (!widget->toolTip().isEmpty()) {
            statusBar()->showMessage(widget->toolTip());
            return;
        }
    }
    statusBar()->clearMessage();
}

void TMainForm::setDemoConverter(VirtualConverter* converter) {
    demo_ = true;
    auto* plug = new QToolButton(statusBar());
    plug->setObjectName(QStringLiteral("demoConverterSwitch"));
    plug->setCheckable(true);
    plug->setChecked(converter->plugged());
    plug->setToolTip(tr("Ukázkový režim: zapojí nebo odpojí virtuální převodník KX_USBLNK."));
    auto caption = [plug](bool plugged) {
        plug->setText(plugged ? tr("Demo: převodník zapojen") : tr("Demo: převodník odpojen"));
    };
    caption(converter->plugged());
    // The switch works like the real hardware: the virtual converter changes first, then the same
    // arrival or removal path runs as for a system USB event.
    connect(plug, &QToolButton::toggled, this, [this, converter, caption](bool plugged) {
        caption(plugged);
        if (plugged) {
            converter->plug();
            UsbArrival();
        } else {
            converter->unplug();
            UsbRemoval();
        }
    });
    statusBar()->addPermanentWidget(plug);
    demoSwitch_ = plug;
}

void TMainForm::scheduleDemoUnplug(int ms) {
    if (!demoSwitch_ || ms < 0) return;
    // The timer is tied to the switch, so it does nothing if the switch is gone; unchecking a
    // switch that is already off emits no toggled, so nothing is reported.
    QTimer::singleShot(ms, demoSwitch_, [plug = demoSwitch_] { plug->setChecked(false); });
}

void TMainForm::setDemoFaults(const QStringList& names) {
    // Stored even when empty, since supportReport lists faults only when there are any; each
    // non-empty call adds another label.
    demoFaults_ = names;
    if (names.isEmpty()) return;
    auto* label = new QLabel(tr("Demo poruchy: %1").arg(names.join(QStringLiteral(", "))), statusBar());
    label->setObjectName(QStringLiteral("demoFaultsLabel"));
    label->setToolTip(tr("Ukázkový režim: virtuální modul předvádí tyto poruchy."));
    statusBar()->addPermanentWidget(label);
}

} // namespace kolvex
