#pragma once

#include "app/CommandLine.h"
#include "app/ConverterWatch.h"
#include "link/Clock.h"
#include "link/ConverterSearch.h"
#include "link/FrameExchange.h"
#include "link/Port.h"
#include "link/RecordingDriver.h"
#include "link/TUsbClass.h"
#include "link/WireRecorder.h"
#include "pagekit/ui/OperationHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAbstractButton;

#include <memory>
#include <optional>
#include <string>

class QTabWidget;
class QLabel;
class QTimer;

namespace kolvex {

class LightingExamples;
class LinkRunner;
class PlaybackDriver;
class QtPrompter;
class TUsbClass;
class TWireLogForm;
class VirtualConverter;
class WireLogFeed;

struct MainFormOptions {
    QStringList parameters;    // the command-line parameters searched for mode words
    bool systemHotPlug = true; // listen to the system's USB arrivals and removals once shown
    Prompter* boxes = nullptr; // the boxes on the UI thread; message boxes when null
    // One USB arrival raises several events (on Linux the device's and its interface's): events
    // closer together than this run one search, after the last of them.
    int usbSettleMs = 300;
    // Where the system's hot-plug notices come from; the converter's own device node (a --port tty)
    // is added to the watched paths.
    TUsbClass::Options hotPlug{};
};

// The main window: the generation pages with their converter boxes, the about page, the
// start-up and closing sequences, the converter search on every USB arrival or removal and the
// one-at-a-time module operations on the link thread.
class TMainForm final : public QMainWindow, public OperationHost {
    Q_OBJECT
public:
    static constexpr int clientWidth = 984;
    static constexpr int clientHeight = 458;

    // driver and clock serve the link thread and must outlive the window.
    TMainForm(ConverterDriver& driver, Clock& clock, MainFormOptions options = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // OperationHost
    bool startModuleOperation(Work work, Apply apply = {}) override;
    bool operationRunning() const override { return running_; }
    Prompter& boxes() override { return *boxes_; }
    std::optional<Generation> selectedGeneration() const override;
    bool converterKnown() const override { return !converterDescription_.empty(); }
    void setModuleInCommMode(bool inCommMode) override { moduleInCommMode_ = inCommMode; }

    void SetCommButtonsEnabled(bool enable);

    int converterIndex() const { return converterIndex_; }
    const std::string& converterDescription() const { return converterDescription_; }
    bool moduleInCommMode() const { return moduleInCommMode_; }
    const CommandLineModes& modes() const { return modes_; }
    // The result code of the last module operation that ended (none before the first).
    std::optional<int> lastResultCode() const { return lastResultCode_; }
    int searchCount() const { return searchCount_; }
    TUsbClass* usbNotifier() const { return watch_->notifier(); }
    // The start-up notice's result once it has closed (2 when a converter turned up meanwhile).
    std::optional<int> startupNoticeResult() const { return startupNoticeResult_; }

    // The playback of the three presets and the two lighting-examples windows (hidden at start).
    PlaybackDriver* playback() const { return playback_; }
    LightingExamples* lightingExamples() const { return examples_; }

    // Every operation's frames, kept for the wire log window and the support report.
    WireRecorder& wireRecorder() { return *recorder_; }
    // The support report: versions, driver, converter, last module and the whole wire log.
    std::string supportReport() const;

    // Demo mode: a status-bar switch that plugs and unplugs the virtual converter.
    void setDemoConverter(VirtualConverter* converter);
    // Demo mode: the faults the virtual module shows, by their names, in the status bar.
    void setDemoFaults(const QStringList& names);
    // Demo mode: the converter is pulled after ms as a user would pull it (the switch follows and a
    // removal is reported), ms counted from now.
    void scheduleDemoUnplug(int ms);

public slots:
    // A USB device arrived or left: search again once the events have settled (and after the running
    // operation, if one runs). A removal also makes a running operation ask whether its converter
    // is still there before its next request.
    void UsbArrival();
    void UsbRemoval();
    void FindConverter();
    // "Autodetekce" on any generation page.
    void btnAutodetekce30Click();
    // The wire log window (btnWireLog, Ctrl+L): one for the program, brought to the front.
    TWireLogForm* btnWireLogClick();

signals:
    // An operation or search has ended and its outcome is on the widgets.
    void operationFinished();
    void startupNoticeClosed(int result);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* demoSwitch_ = nullptr;

    void FormCreate();
    void FormShow();
    void FormActivate();

    void buildPages();
    QWidget* buildGenerationPage(Generation generation);
    QWidget* buildAboutPage();
    QTabWidget* settingsPages(Generation generation) const;
    void applyModes(const CommandLineModes& modes);

    void beginOperation();
    void finishOperation();
    void startSearch(bool startup);
    void applySearch(const ConverterSearchOutcome& outcome, const QHash<QString, bool>& buttonsBefore);
    void applyIdentity(const IdentifyOutcome& identity);
    void showStartupNotice();
    void showOpenHint(const std::string& hint);
    void showGenerationPage(Generation generation);
    bool converterShown() const;
    void sendEndAndClose();
    void showHintOf(QWidget* widget);

    ConverterDriver& driver_;
    Clock& clock_;
    std::unique_ptr<WireRecorder> recorder_;
    std::unique_ptr<RecordingDriver> recordingDriver_; // driver_ with its openings and closings logged
    WireLogFeed* wireFeed_ = nullptr;
    QPointer<TWireLogForm> wireLog_;
    std::optional<ConverterSearchOutcome> lastSearch_;
    QStringList demoFaults_;
    bool demo_ = false;
    MainFormOptions options_;
    std::unique_ptr<Prompter> ownBoxes_;
    Prompter* boxes_;
    std::unique_ptr<QtPrompter> linkPrompter_;
    std::unique_ptr<LinkRunner> runner_;
    ConverterWatch* watch_ = nullptr; // the settling of USB events, the held-back search, removals

    QTabWidget* pcChoose_ = nullptr;
    PlaybackDriver* playback_ = nullptr;
    LightingExamples* examples_ = nullptr;
    CommandLineModes modes_;

    int converterIndex_ = -1;
    std::string converterDescription_;
    std::string converterSerial_;
    std::string converterFwVersion_;
    bool moduleInCommMode_ = false;

    bool shown_ = false;
    bool activated_ = false;
    bool running_ = false;
    bool closePending_ = false;
    bool endSent_ = false;
    int searchCount_ = 0;
    std::optional<int> startupNoticeResult_;
    std::optional<int> lastResultCode_;
    std::string lastOpenHint_;
};

} // namespace kolvex
