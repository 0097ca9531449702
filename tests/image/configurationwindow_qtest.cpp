/*
 * Drives the main window through a configuration test rig against a virtual module for each module
 * generation, covering several cases. It checks that a write fills the settings file and that a
 * restart or a read-back restores the page. It checks that demo mode keeps the real settings file
 * untouched, and that edits made while a write runs stay out of the file. It checks that a refused
 * write moves focus to the empty list, and how a lost answer is reported. DeafPort and DeafDriver
 * sit between the virtual driver and the window so that replies can be cut off after a chosen
 * frame.
 */
#include "app/ui/MainForm.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "emulator/VirtualModule.h"
#include "image/ConfigurationOperations.h"
#include "image/ConfigurationSettings.h"
#include "image/ui/ConfigurationPage.h"
#include "link/ResultMessages.h"
#include "settings/SettingsFile.h"
#include "support/RecordingPrompter.h"
#include "support/WindowRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kolvex;

// Registers Generation with Qt's meta-type system so it can be a column type in the data tables
// read by QFETCH.
Q_DECLARE_METATYPE(kolvex::Generation)

namespace {

// Expected text of the last message box after a successful write through btnWRTCFG; readText plays
// the same role for btnREADCFG.
const std::string writtenText = "Konfigurace byla do RC Kolvex úspěšně zapsána !";
const std::string readText = "Konfigurace byla z RC Kolvex úspěšně vyčtena !";

// Firmware string handed to the rig for each generation; any generation other than V30 and V40
// gets "1.2".
std::string firmwareOf(Generation generation) {
    return generation == Generation::V30 ? "5.2" : generation == Generation::V40 ? "2.5" : "1.2";
}

// Suffix appended to widget object names to pick the page of one generation.
QString suffix(Generation generation) {
    return QString::fromLatin1(nameSuffix(generation).data());
}

// The window on one generation's module, with the settings files in the given folder.
struct WindowRig : test::WindowRig {
    // Passes the generation's hardware and firmware strings to the shared rig, with an empty
    // fourth argument and true, so each test only chooses the generation and the settings folder.
    WindowRig(Generation generation, const QString& settings, QStringList parameters = {})
        : test::WindowRig(std::string(hardwareVersion(generation)), firmwareOf(generation),
                          std::move(parameters), {}, true, settings) {}
};

// The converter goes deaf after the chosen frame has gone out whole (pulled out, or the module
// silent): the module has what was sent, the program hears nothing more.
enum class DeafAfter { WriteCommand, WriteFrame };

// Wraps a Port and forwards every call, but once deaf it hides all incoming bytes. Outgoing writes
// still reach the inner port, so the module keeps receiving while the program hears nothing.
class DeafPort final : public Port {
public:
    DeafPort(std::unique_ptr<Port> inner, DeafAfter after)
        : inner_(std::move(inner))
        , after_(after) {}

    FtStatus setBaudRate(std::uint32_t baud) override { return inner_->setBaudRate(baud); }
    FtStatus setTimeouts(std::uint32_t r, std::uint32_t w) override { return inner_->setTimeouts(r, w); }
    FtStatus setDataCharacteristics(std::uint8_t w, std::uint8_t s, std::uint8_t p) override {
        return inner_->setDataCharacteristics(w, s, p);
    }
    FtStatus setFlowControl(std::uint16_t f, std::uint8_t on, std::uint8_t off) override {
        return inner_->setFlowControl(f, on, off);
    }
    // The inner write always happens first, so the module gets the bytes even when this very write
    // turns the port deaf. Only an exact "WRITE\r" buffer counts as the command. After it, any
    // later buffer ending in '\r' counts as a frame. Deafness is or-ed in, so it never clears once
    // set.
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        const FtStatus status = inner_->write(data, count, written);
        const std::string text(reinterpret_cast<const char*>(data), count);
        if (text == "WRITE\r") {
            commandSent_ = true;
            deaf_ |= after_ == DeafAfter::WriteCommand;
        } else if (commandSent_ && text.ends_with('\r')) {
            deaf_ |= after_ == DeafAfter::WriteFrame;
        }
        return status;
    }
    // When deaf, the inner status is kept but the byte count is forced to 0, so the program sees
    // an empty queue rather than an error.
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        const FtStatus status = inner_->getQueueStatus(rxBytes);
        if (deaf_) rxBytes = 0;
        return status;
    }
    // The inner read still runs and consumes whatever arrived; only the reported count is zeroed,
    // so those bytes are lost rather than delayed.
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        const FtStatus status = inner_->read(buffer, count, got);
        if (deaf_) got = 0;
        return status;
    }
    FtStatus getDriverVersion(std::uint32_t& version) override { return inner_->getDriverVersion(version); }
    FtStatus close() override { return inner_->close(); }

private:
    std::unique_ptr<Port> inner_;
    DeafAfter after_;
    bool commandSent_ = false;
    bool deaf_ = false;
};

// Driver wrapper that behaves like the inner driver except that each port it opens is wrapped in a
// DeafPort. It holds the inner driver by reference, so that driver must outlive it.
class DeafDriver final : public ConverterDriver {
public:
    DeafDriver(ConverterDriver& inner, DeafAfter after)
        : inner_(inner)
        , after_(after) {}

    std::string name() const override { return inner_.name(); }
    FtStatus deviceCount(std::uint32_t& count) override { return inner_.deviceCount(count); }
    FtStatus description(std::uint32_t index, std::string& text) override {
        return inner_.description(index, text);
    }
    FtStatus serialNumber(std::uint32_t index, std::string& text) override {
        return inner_.serialNumber(index, text);
    }
    // Wraps the port only if the inner driver actually produced one, and returns the inner status
    // unchanged in either case.
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override {
        std::unique_ptr<Port> inner;
        const FtStatus status = inner_.openByDescription(description, inner);
        if (inner) port = std::make_unique<DeafPort>(std::move(inner), after_);
        return status;
    }
    FtStatus libraryVersion(std::uint32_t& version) override { return inner_.libraryVersion(version); }

private:
    ConverterDriver& inner_;
    DeafAfter after_;
};

} // namespace

Q_DECLARE_METATYPE(DeafAfter)

class ConfigurationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void writeRestartRead_data();
    void writeRestartRead();
    void statusBarShowsBarHint();
    void demoKeepsTheRealSettingsApart();
    void oldV30FirmwareSavesTheControlsAsTheWriteLeftThem();
    void anEditWhileTheWriteRunsIsNotSavedAsWritten_data();
    void anEditWhileTheWriteRunsIsNotSavedAsWritten();
    void aListWithoutSelectionGetsTheFocusWhenTheWriteRefusesIt();
    void lostWriteAnswer_data();
    void lostWriteAnswer();
};

// Runs the write/restart/read round trip once for each of the three generations.
void ConfigurationWindowTest::writeRestartRead_data() {
    QTest::addColumn<Generation>("generation");
    QTest::newRow("v3.0") << Generation::V30;
    QTest::newRow("v4.0") << Generation::V40;
    QTest::newRow("v5.0") << Generation::V50;
}

void ConfigurationWindowTest::writeRestartRead() {
    QFETCH(Generation, generation);
    const QString s = suffix(generation);
    QTemporaryDir settings;
    // Holds the module's memory after the first window's write, so the second window's fresh
    // module can be loaded with it before the read.
    std::array<std::uint8_t, VirtualModule::eepromSize> eeprom{};
    ConfigValues written;
    {
        WindowRig rig(generation, settings.path());
        QVERIFY(rig.start());
        // Edited as the user does: calibrated limits, the large neutral band, the lower bar moved.
        rig.find<QComboBox>("cbCalKnipl" + s)->setCurrentIndex(1);
        rig.find<QComboBox>("cbNeutral" + s)->setCurrentIndex(2);
        // On V40 the lower bar is a per-channel widget (tbLeft40_0), while the other generations
        // use tbLeft plus the suffix.
        const QString lower = generation == Generation::V40 ? QStringLiteral("tbLeft40_0") : "tbLeft" + s;
        rig.find<QSlider>(lower)->setValue(1000);
        if (generation == Generation::V40) rig.find<QComboBox>("cbReverse40_1")->setCurrentIndex(1);
        QVERIFY(rig.press("btnWRTCFG" + s));
        QCOMPARE(rig.boxes.texts().back(), writtenText);
        written = loadConfiguration(settings.path(), generation);
        QCOMPARE(written.value("CalStick"), 1);
        QCOMPARE(written.value("Neutral"), 2);
        // The V40 bar is saved under the key StickLeft2, not StickLeft.
        QCOMPARE(written.value(generation == Generation::V40 ? "StickLeft2" : "StickLeft"), 1000);
        eeprom = rig.module->eeprom();
    }
    {
        // After a restart the page shows what was last written.
        WindowRig rig(generation, settings.path());
        QCOMPARE(rig.find<QComboBox>("cbNeutral" + s)->currentIndex(), 2);
        // Before start() is called, the restored page must already have the tbRight bar enabled.
        QVERIFY(rig.find<QSlider>("tbRight" + (generation == Generation::V40 ? QStringLiteral("40_1") : s))
                    ->isEnabled());
        if (generation == Generation::V40) {
            QCOMPARE(rig.find<QComboBox>("cbReverse40_1")->currentIndex(), 1);
            QCOMPARE(rig.find<QComboBox>("cbReverse40_0")->currentIndex(), 0);
            QCOMPARE(rig.find<QSlider>("tbLeft40_0")->value(), 1000);
        }

        // Reading the module back gives the same, the bar on its 32 µs step.
        rig.module->eeprom() = eeprom;
        rig.find<QComboBox>("cbNeutral" + s)->setCurrentIndex(0);
        QVERIFY(rig.start());
        QVERIFY(rig.press("btnREADCFG" + s));
        QCOMPARE(rig.boxes.texts().back(), readText);
        QCOMPARE(rig.find<QComboBox>("cbNeutral" + s)->currentIndex(), 2);
        const QString lower = generation == Generation::V40 ? QStringLiteral("tbLeft40_0") : "tbLeft" + s;
        // 1000 is not a multiple of 32, and the read returns 1024 (32 × 32).
        QCOMPARE(rig.find<QSlider>(lower)->value(), 1024);
    }
}

void ConfigurationWindowTest::statusBarShowsBarHint() {
    QTemporaryDir settings;
    WindowRig rig(Generation::V40, settings.path());
    QVERIFY(rig.start());
    auto* bar = rig.find<QSlider>("tbRight40_1");
    // A synthetic Enter event is enough to make the slider post its hint; no mouse movement is
    // needed.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(bar, &enter);
    QCOMPARE(rig.window->statusBar()->currentMessage(),
             QStringLiteral("Nastavení meze kniplu pro stav Zapnuto - 1872us"));
}

void ConfigurationWindowTest::demoKeepsTheRealSettingsApart() {
    QTemporaryDir settings;
    const QString real = settingsFilePath(settings.path(), Generation::V40);
    // Real settings with values the demo must not pick up: program 3 and neutral 2.
    const QByteArray realText = "[Configuration]\nProgram=3\nNeutral=2\n";
    {
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(realText);
    }
    useDemoSettingsFolder(true);
    // The scope guard turns demo mode off even when a QVERIFY returns early, so later tests run
    // with the real folder.
    const auto realAgain = qScopeGuard([] { useDemoSettingsFolder(false); });
    const QString demo = QDir(settings.path()).filePath(QStringLiteral("demo"));
    {
        WindowRig rig(Generation::V40, settings.path());
        // The real file is not what the demo starts from.
        QCOMPARE(rig.find<QComboBox>("cbProg40")->currentIndex(), 0);
        QCOMPARE(rig.find<QComboBox>("cbNeutral40")->currentIndex(), 1);
        QVERIFY(rig.start());
        rig.find<QComboBox>("cbNeutral40")->setCurrentIndex(0);
        QVERIFY(rig.press("btnWRTCFG40"));
        QCOMPARE(rig.boxes.texts().back(), writtenText);
    }
    QFile file(real);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The real file must still match byte for byte after the demo write.
    QCOMPARE(file.readAll(), realText);
    // The demo write lands in the "demo" subfolder of the same settings path.
    QCOMPARE(loadConfiguration(demo, Generation::V40).value("Neutral"), 0);
    {
        // The next demo run starts from what the demo wrote.
        WindowRig rig(Generation::V40, settings.path());
        QCOMPARE(rig.find<QComboBox>("cbNeutral40")->currentIndex(), 0);
    }
}

void ConfigurationWindowTest::oldV30FirmwareSavesTheControlsAsTheWriteLeftThem() {
    // Below firmware 5.0 a v3.0 module keeps its default stick limits: the identification at the
    // start of the write sets the calibration list back to 0 and disables it, and the file must say so.
    QTemporaryDir settings;
    // Built directly on the base rig, because firmware 4.9 differs from the "5.2" that firmwareOf
    // gives V30.
    test::WindowRig rig("3.0", "4.9", {}, {}, true, settings.path());
    QVERIFY(rig.start());
    auto* calibration = rig.find<QComboBox>("cbCalKnipl30");
    calibration->setCurrentIndex(1);
    rig.find<QComboBox>("cbNeutral30")->setCurrentIndex(2);
    QVERIFY(rig.press("btnWRTCFG30"));
    QCOMPARE(rig.boxes.texts().back(), writtenText);
    QCOMPARE(calibration->currentIndex(), 0);
    QVERIFY(!calibration->isEnabled());
    const ConfigValues saved = loadConfiguration(settings.path(), Generation::V30);
    QCOMPARE(saved.value("CalStick"), 0);
    QCOMPARE(saved.value("Neutral"), 2);
    // The whole saved configuration must equal the page's values after the write, not only the two
    // keys checked above.
    QVERIFY(saved == rig.find<ConfigurationPage>("tsKonfigurace30")->values());
}

void ConfigurationWindowTest::anEditWhileTheWriteRunsIsNotSavedAsWritten_data() {
    QTest::addColumn<QString>("hw");
    QTest::addColumn<QString>("fw");
    QTest::newRow("v4.0") << "4.0"
                          << "2.5";
    QTest::newRow("v3.0 below firmware 5.0") << "3.0"
                                             << "4.9";
}

void ConfigurationWindowTest::anEditWhileTheWriteRunsIsNotSavedAsWritten() {
    // The window stays usable while the write runs on the link thread; the settings file must
    // still hold what went to the module, not an edit made meanwhile.
    QFETCH(QString, hw);
    QFETCH(QString, fw);
    const Generation generation = *generationFromHardware(hw.toStdString());
    const QString s = suffix(generation);
    QTemporaryDir settings;
    test::WindowRig rig(hw.toStdString(), fw.toStdString(), {}, {}, true, settings.path());
    QVERIFY(rig.start());
    auto* calibration = rig.find<QComboBox>("cbCalKnipl" + s);
    calibration->setCurrentIndex(1);
    auto* program = rig.find<QComboBox>("cbProg" + s);
    program->setCurrentIndex(1);
    const int before = rig.finished->count();
    // click() returns without waiting for the outcome, unlike press(), so the next line changes
    // the program while the write is still in flight.
    rig.find<QAbstractButton>("btnWRTCFG" + s)->click();
    program->setCurrentIndex(2); // before the outcome comes back to the window
    // The write counts as done only once one more operationFinished signal arrives than before the
    // click.
    QVERIFY(rig.waitFinished(before + 1));
    QCOMPARE(rig.boxes.texts().back(), writtenText);
    // Byte 1 must hold 1, the program chosen before the click, rather than the 2 chosen after it.
    QCOMPARE(rig.module->eeprom()[1], std::uint8_t{1});
    const ConfigValues saved = loadConfiguration(settings.path(), generation);
    QCOMPARE(saved.value("Program"), 1);
    // The identification's own change still reaches the file.
    QCOMPARE(saved.value("CalStick"), generation == Generation::V30 ? 0 : 1);
    QCOMPARE(program->currentIndex(), 2); // the edit stays on the page, for the next write
}

void ConfigurationWindowTest::aListWithoutSelectionGetsTheFocusWhenTheWriteRefusesIt() {
    // An item the list does not have (a hand-edited settings file here): the refusal's text names
    // no list, so the empty one must show itself.
    QTemporaryDir settings;
    {
        QFile file(settingsFilePath(settings.path(), Generation::V40));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Reverse1=7 names an item the list lacks, so the loaded list ends up with no selection
        // (index -1).
        file.write("[Configuration]\nReverse1=7\n");
    }
    WindowRig rig(Generation::V40, settings.path());
    QVERIFY(rig.start());
    // Focus checks only hold once the window is active, so the test waits for that before moving
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    auto* empty = rig.find<QComboBox>("cbReverse40_1");
    QCOMPARE(empty->currentIndex(), -1);
    auto* write = rig.find<QAbstractButton>("btnWRTCFG40");
    write->setFocus();
    write->click();
    QCOMPARE(rig.boxes.texts().back(), std::string(missingSelectionText));
    // A refused write sends nothing, so the module has received no frames.
    QVERIFY(rig.module->receivedFrames().empty());
    QVERIFY(empty->hasFocus());
}

void ConfigurationWindowTest::lostWriteAnswer_data() {
    QTest::addColumn<DeafAfter>("deafAfter");
    QTest::addColumn<bool>("moduleMayHoldTheData");
    // The first case goes deaf after the data frame, the second right after the WRITE command.
    QTest::newRow("after the frame") << DeafAfter::WriteFrame << true;
    QTest::newRow("before the frame") << DeafAfter::WriteCommand << false;
}

void ConfigurationWindowTest::lostWriteAnswer() {
    QFETCH(DeafAfter, deafAfter);
    QFETCH(bool, moduleMayHoldTheData);
    QTemporaryDir settings;
    // The settings folder comes from the environment here, because the window is built by hand
    // instead of through the rig.
    qputenv(settingsFolderVariable, settings.path().toLocal8Bit());
    VirtualClock clock;
    VirtualDriver virtualDriver(clock);
    auto module = std::make_shared<VirtualModule>("4.0", "2.5");
    virtualDriver.addConverter(module);
    // The window gets the deaf wrapper, while the module stays attached to the inner virtual
    // driver.
    DeafDriver driver(virtualDriver, deafAfter);
    test::RecordingPrompter boxes;
    TMainForm window(driver, clock, MainFormOptions{{}, false, &boxes});
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    // Showing the window triggers a first operation; the test waits for it before editing, so the
    // write is the second finished operation.
    QTRY_COMPARE(finished.count(), 1);

    window.findChild<QComboBox*>("cbNeutral40")->setCurrentIndex(2);
    window.findChild<QAbstractButton*>("btnWRTCFG40")->click();
    QTRY_COMPARE(finished.count(), 2);

    // Still code 23; where the frame went out the message adds that the module may hold the data.
    const ResultMessage transferFailed = resultMessage(23, Generation::V40);
    const std::string expected =
        transferFailed.text + (moduleMayHoldTheData ? std::string(unconfirmedWriteNote) : std::string());
    // Exactly one message box is shown: the text for result code 23, plus the unconfirmed-write
    // note only when the frame went out.
    QCOMPARE(boxes.texts(), std::vector<std::string>{expected});
    QCOMPARE(boxes.boxes[0].kind, BoxKind::Error);
    // When deafness starts after the frame, the module has received one frame more than when it
    // starts after the command.
    QCOMPARE(module->receivedFrames().size(), moduleMayHoldTheData ? std::size_t(3) : std::size_t(2));
    // Nothing was confirmed, so the settings file is not written.
    QVERIFY(!QFileInfo::exists(settingsFilePath(settings.path(), Generation::V40)));
}

// Generates main(), which creates the application object and runs every private slot as a test;
// the .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ConfigurationWindowTest)
#include "configurationwindow_qtest.moc"
