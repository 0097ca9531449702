#include "app/ui/MainForm.h"
#include "link/ResultMessages.h"
#include "link/linux/SerialDriver.h"
#include "support/PtyModuleProcess.h"
#include "support/WindowRig.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace kolvex;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const QString empty = QStringLiteral("---");

// The texts of a folder's files, to see that nothing in it was touched.
QMap<QString, QByteArray> folderContents(const QString& path) {
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(path).entryList(QDir::Files)) {
        QFile file(QDir(path).filePath(name));
        if (file.open(QIODevice::ReadOnly)) contents[name] = file.readAll();
    }
    return contents;
}

// The boxes of one failure at most: the failed call's own box, and for a short write the count and
// the numbered box; no box twice.
bool atMostOneFailure(const std::vector<std::string>& boxes) {
    const auto calls =
        std::count_if(boxes.begin(), boxes.end(), [](const std::string& t) { return t.starts_with("FT_"); });
    std::vector<std::string> sorted = boxes;
    std::sort(sorted.begin(), sorted.end());
    return calls <= 1 && boxes.size() <= 3 &&
           std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// A sysfs tree with one converter whose ttyUSB0 is a pseudo-terminal that the module tool serves,
// as the serial driver and the hot-plug poll read it. The converter can be pulled and put back.
class SerialConverterTree {
public:
    SerialConverterTree() {
        root_ = dir_.path().toStdString();
        fs::create_directories(sys() / "class/tty");
        fs::create_directories(sys() / "bus/usb/devices");
        fs::create_directories(dev());
        const fs::path usb = usbFolder();
        fs::create_directories(usb / "1-1:1.0/tty/ttyUSB0");
        write(usb / "idVendor", "0403\n");
        write(usb / "idProduct", "6001\n");
        write(usb / "product", "KX_USBLNK v2.0\n");
        write(usb / "serial", "KX000001\n");
        write(usb / "1-1:1.0/tty/ttyUSB0/dev", "188:0\n");
        fs::create_directory_symlink("../../../1-1:1.0", usb / "1-1:1.0/tty/ttyUSB0/device");
    }

    fs::path sys() const { return root_ / "sys"; }
    fs::path dev() const { return root_ / "dev"; }

    TUsbClass::Options hotPlug() const {
        TUsbClass::Options options;
        options.useNetlink = false;
        options.usbDevicesDir = QString::fromStdString((sys() / "bus/usb/devices").string());
        options.ttyDir = QString::fromStdString((sys() / "class/tty").string());
        options.pollIntervalMs = 50;
        return options;
    }

    // A module behind a new pseudo-terminal, listed as the converter's tty.
    bool plug() {
        module_ =
            std::make_unique<test::PtyModuleProcess>(std::vector<std::string>{"--hw", "4.0", "--fw", "2.5"});
        if (module_->slave().empty()) return false;
        fs::create_symlink(module_->slave(), dev() / "ttyUSB0");
        fs::create_directory_symlink(fs::relative(usbFolder() / "1-1:1.0/tty/ttyUSB0", sys() / "class/tty"),
                                     sys() / "class/tty/ttyUSB0");
        fs::create_directory_symlink(fs::relative(usbFolder(), sys() / "bus/usb/devices"),
                                     sys() / "bus/usb/devices/1-1");
        return true;
    }

    // The module's side of the terminal closes (the tty hangs up) and the device leaves the lists.
    void pull() {
        module_.reset();
        fs::remove(dev() / "ttyUSB0");
        fs::remove(sys() / "class/tty/ttyUSB0");
        fs::remove(sys() / "bus/usb/devices/1-1");
    }

private:
    fs::path usbFolder() const { return sys() / "devices/usb1/1-1"; }
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    QTemporaryDir dir_;
    fs::path root_;
    std::unique_ptr<test::PtyModuleProcess> module_;
};

QString labelText(QWidget& window, const char* name) {
    return window.findChild<QLabel*>(name)->text();
}

bool buttonEnabled(QWidget& window, const char* name) {
    return window.findChild<QAbstractButton*>(name)->isEnabled();
}

} // namespace

class FaultWindowTest : public QObject {
    Q_OBJECT

private slots:
    void demoModeShowsTheActiveFaults();
    void theUnplugFaultPullsTheConverterAsTheSwitchWould();
    void aFailedWriteRestoresTheButtonsAndLeavesTheSettings_data();
    void aFailedWriteRestoresTheButtonsAndLeavesTheSettings();
    void theDemoSwitchDuringAnOperationEndsItOnce_data();
    void theDemoSwitchDuringAnOperationEndsItOnce();
    void aSerialConverterThatVanishesAndComesBack();
    void aNamedTtyIsWatched();
    void aNamedTtyThatCannotBeOpenedGivesCode24AndTheReason();
};

void FaultWindowTest::demoModeShowsTheActiveFaults() {
    test::WindowRig rig;
    rig.window->setDemoFaults({"silent", "unplug@500"});
    QVERIFY(rig.start());
    auto* label = rig.window->statusBar()->findChild<QLabel*>("demoFaultsLabel");
    QVERIFY(label);
    QVERIFY(label->text().contains("silent, unplug@500"));
    // A hint shown meanwhile does not hide it: it is a permanent part of the bar.
    rig.window->statusBar()->showMessage("hint");
    QVERIFY(label->isVisible());

    test::WindowRig plain;
    plain.window->setDemoFaults({});
    QVERIFY(!plain.window->findChild<QLabel*>("demoFaultsLabel"));
}

void FaultWindowTest::theUnplugFaultPullsTheConverterAsTheSwitchWould() {
    test::WindowRig rig;
    rig.window->setDemoConverter(rig.converter.get());
    QVERIFY(rig.start());
    QCOMPARE(rig.text("ftName40"), QStringLiteral("KX_USBLNK"));
    rig.window->scheduleDemoUnplug(20);
    auto* plug = rig.find<QAbstractButton>("demoConverterSwitch");
    QTRY_VERIFY(!plug->isChecked());
    QVERIFY(!rig.converter->plugged());
    // The removal is reported: the search runs again and finds nothing.
    QVERIFY(rig.waitFinished(2));
    QVERIFY(rig.text("ftName40") != QStringLiteral("KX_USBLNK"));
    QVERIFY(!rig.enabled("btnREADCFG40"));
}

void FaultWindowTest::aFailedWriteRestoresTheButtonsAndLeavesTheSettings_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("none: the write is confirmed and saved") << "" << 2;
    QTest::newRow("silent") << "silent" << 20;
    QTest::newRow("unplugged after the identification") << "unplug" << 23;
    QTest::newRow("late") << "late" << 23;
}

void FaultWindowTest::aFailedWriteRestoresTheButtonsAndLeavesTheSettings() {
    QFETCH(QString, fault);
    QFETCH(int, code);
    test::WindowRig rig;
    QVERIFY(rig.start());
    const QStringList before = QDir(rig.ownSettings.path()).entryList(QDir::Files);
    if (fault == "silent") rig.module->faults().silent = true;
    if (fault == "late") rig.module->faults().answerDelayMs = 600;
    if (fault == "unplug") rig.converter->unplugAt(rig.clock.now() + std::chrono::milliseconds(700));
    const QStringList buttons{"btnAutodetekce40", "btnREADCFG40", "btnWRTCFG40", "btnREADDATA40",
                              "btnWRTDATA40"};
    for (const QString& button : buttons)
        QVERIFY(rig.enabled(button));

    QVERIFY(rig.press("btnWRTCFG40"));
    QVERIFY(!rig.boxes.texts().empty());
    QCOMPARE(rig.boxes.texts().back(), resultMessage(static_cast<std::uint8_t>(code), Generation::V40).text);
    for (const QString& button : buttons)
        QVERIFY2(rig.enabled(button), qPrintable(button));
    QVERIFY(!rig.converter->isOpen());
    // The settings file is saved only from a confirmed write.
    const QStringList after = QDir(rig.ownSettings.path()).entryList(QDir::Files);
    if (code == 2)
        QVERIFY(after != before);
    else
        QCOMPARE(after, before);
}

void FaultWindowTest::theDemoSwitchDuringAnOperationEndsItOnce_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("atMs");
    QTest::addColumn<int>("success");
    // Moments on the virtual clock from the press, within each operation: in the pause before a
    // request, while its answer is awaited, during the read of the answer, and later in the
    // operation's own exchanges (a write frame's answer on its way, say).
    struct Row {
        const char* name;
        const char* button;
        int success;
        std::vector<int> moments;
    };
    const std::vector<Row> rows{
        {"Autodetekce", "btnAutodetekce40", 10, {50, 105, 300}},
        {"configuration read", "btnREADCFG40", 1, {50, 300, 600, 800}},
        {"configuration write", "btnWRTCFG40", 2, {300, 700, 1000, 1300}},
        {"presets write", "btnWRTDATA40", 4, {300, 700, 1000, 1300}},
    };
    for (const Row& row : rows)
        for (int ms : row.moments)
            QTest::addRow("%s at %d ms", row.name, ms) << row.button << ms << row.success;
}

void FaultWindowTest::theDemoSwitchDuringAnOperationEndsItOnce() {
    QFETCH(QString, button);
    QFETCH(int, atMs);
    QFETCH(int, success);
    test::WindowRig rig;
    rig.window->setDemoConverter(rig.converter.get());
    QVERIFY(rig.start());
    const auto settingsBefore = folderContents(rig.ownSettings.path());
    auto* plug = rig.find<QAbstractButton>("demoConverterSwitch");
    // The user's click, made on the window's thread at that moment of the exchange.
    rig.clock.at(rig.clock.now() + std::chrono::milliseconds(atMs), [plug] {
        QMetaObject::invokeMethod(
            plug, [plug] { plug->click(); }, Qt::BlockingQueuedConnection);
    });

    const auto pressed = rig.clock.now();
    QVERIFY(rig.press(button));
    QVERIFY2(rig.clock.now() - pressed > std::chrono::milliseconds(atMs),
             "the operation ended before the moment");
    const int afterOperation = rig.finished->count();
    // The search that the removal asked for follows.
    QVERIFY(rig.waitFinished(afterOperation + 1));
    QVERIFY(!plug->isChecked());

    std::vector<std::string> boxes = rig.boxes.texts();
    QVERIFY(!boxes.empty());
    const std::string result = boxes.back();
    boxes.pop_back();
    QVERIFY2(atMostOneFailure(boxes), boxes.empty() ? "" : boxes.front().c_str());
    bool known = false;
    for (int code : {success, 20, 22, 23, 24})
        known |= result == resultMessage(static_cast<std::uint8_t>(code), Generation::V40).text ||
                 result == resultMessage(static_cast<std::uint8_t>(code), Generation::V40).text +
                               std::string(unconfirmedWriteNote);
    QVERIFY2(known, result.c_str());
    // The click is a removal notice: a read under way fails, and nothing more is asked of the converter.
    QVERIFY(rig.converter->callsWhileUnplugged() <= 1);
    QVERIFY(!rig.converter->isOpen());

    // The converter box empties and the buttons wait for a converter; the settings stay as they were
    // unless the module confirmed the write.
    QCOMPARE(rig.text("ftName40"), empty);
    QVERIFY(!rig.enabled("btnAutodetekce40"));
    if (result != resultMessage(static_cast<std::uint8_t>(success), Generation::V40).text)
        QCOMPARE(folderContents(rig.ownSettings.path()), settingsBefore);

    // Plugged in again: found, and the buttons are back.
    const std::size_t boxesBefore = rig.boxes.boxes.size();
    plug->click();
    QVERIFY(rig.waitFinished(afterOperation + 2));
    QCOMPARE(rig.text("ftName40"), QStringLiteral("KX_USBLNK"));
    QVERIFY(rig.enabled("btnAutodetekce40"));
    QVERIFY(rig.enabled("btnREADCFG40"));
    QCOMPARE(rig.boxes.boxes.size(), boxesBefore);
}

void FaultWindowTest::aSerialConverterThatVanishesAndComesBack() {
    SerialConverterTree tree;
    QVERIFY(tree.plug());
    SerialDriver driver(tree.sys().string(), tree.dev().string());
    SystemClock clock;
    test::RecordingPrompter boxes;
    MainFormOptions options{{}, true, &boxes, 200, tree.hotPlug()};
    TMainForm window(driver, clock, options);
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(labelText(window, "ftName40"), QStringLiteral("KX_USBLNK"));
    QVERIFY(buttonEnabled(window, "btnREADCFG40"));

    // Gone while idle: the converter box empties.
    tree.pull();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(labelText(window, "ftName40"), empty);
    QVERIFY(!buttonEnabled(window, "btnREADCFG40"));
    QVERIFY(boxes.boxes.empty());

    // Back: found again, and it works.
    QVERIFY(tree.plug());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 10000);
    QCOMPARE(labelText(window, "ftName40"), QStringLiteral("KX_USBLNK"));
    window.findChild<QAbstractButton*>("btnAutodetekce40")->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, 20000);
    QCOMPARE(boxes.texts(), std::vector<std::string>{resultMessage(10, Generation::V40).text});
    boxes.boxes.clear();

    // Gone in the middle of a configuration read, during the identification's answer: the read
    // ends with its code and the one failure's boxes, then the search finds nothing.
    window.findChild<QAbstractButton*>("btnREADCFG40")->click();
    QTimer::singleShot(300, [&tree] { tree.pull(); });
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 6, 20000);
    QVERIFY(!boxes.boxes.empty());
    std::vector<std::string> texts = boxes.texts();
    const std::string result = texts.back();
    texts.pop_back();
    // 20 or 22 by the moment of the identification or the READ it meets (24 on a machine so slow that
    // the tty went before the operation opened it).
    QVERIFY2(result == resultMessage(20, Generation::V40).text ||
                 result == resultMessage(22, Generation::V40).text ||
                 result.starts_with(resultMessage(24, Generation::V40).text),
             result.c_str());
    QVERIFY2(atMostOneFailure(texts), texts.empty() ? "" : texts.front().c_str());
    QCOMPARE(labelText(window, "ftName40"), empty);
    QVERIFY(!buttonEnabled(window, "btnREADCFG40"));

    // And back once more without a restart.
    QVERIFY(tree.plug());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 7, 10000);
    QCOMPARE(labelText(window, "ftName40"), QStringLiteral("KX_USBLNK"));
    QVERIFY(buttonEnabled(window, "btnREADCFG40"));
}

void FaultWindowTest::aNamedTtyIsWatched() {
    // A tty given as the converter (--port), no USB device: when the module behind it goes away, so
    // does its node, and the window no longer shows the converter and the old module.
    auto module =
        std::make_unique<test::PtyModuleProcess>(std::vector<std::string>{"--hw", "4.0", "--fw", "2.5"});
    const std::string slave = module->slave();
    QVERIFY(!slave.empty());
    QTemporaryDir noUsb;
    const auto driver = SerialDriver::forPort(slave, noUsb.path().toStdString());
    SystemClock clock;
    test::RecordingPrompter boxes;
    TUsbClass::Options hotPlug;
    hotPlug.useNetlink = false;
    hotPlug.usbDevicesDir = noUsb.path();
    hotPlug.ttyDir = noUsb.path();
    hotPlug.pollIntervalMs = 50;
    TMainForm window(*driver, clock, MainFormOptions{{}, true, &boxes, 200, hotPlug});
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(labelText(window, "ftName40"), QStringLiteral("KX_USBLNK"));
    window.findChild<QAbstractButton*>("btnAutodetekce40")->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
    QCOMPARE(labelText(window, "lblRCsHWVersion40"), QStringLiteral("4.0"));

    module.reset();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 10000);
    QCOMPARE(labelText(window, "ftName40"), empty);
    QCOMPARE(labelText(window, "lblRCsHWVersion40"), empty);
    QVERIFY(!buttonEnabled(window, "btnAutodetekce40"));
    // Told why once: the named device is no more.
    QCOMPARE(boxes.texts().back(), "Zařízení " + slave + " neexistuje.");
}

void FaultWindowTest::aNamedTtyThatCannotBeOpenedGivesCode24AndTheReason() {
    // Without a notice of its going (no watch), the next operation finds the tty gone: the open's
    // failure with the driver's reason, as the command line gives it, not an unknown error.
    auto module =
        std::make_unique<test::PtyModuleProcess>(std::vector<std::string>{"--hw", "4.0", "--fw", "2.5"});
    const std::string slave = module->slave();
    QVERIFY(!slave.empty());
    QTemporaryDir noUsb;
    const auto driver = SerialDriver::forPort(slave, noUsb.path().toStdString());
    SystemClock clock;
    test::RecordingPrompter boxes;
    TMainForm window(*driver, clock, MainFormOptions{{}, false, &boxes});
    QSignalSpy finished(&window, &TMainForm::operationFinished);
    window.show();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(labelText(window, "ftName40"), QStringLiteral("KX_USBLNK"));

    module.reset();
    QTRY_VERIFY(!QFileInfo::exists(QString::fromStdString(slave)));
    window.findChild<QAbstractButton*>("btnAutodetekce40")->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(boxes.texts(), std::vector<std::string>{resultMessage(24, Generation::V40).text + "\r\r" +
                                                     "Zařízení " + slave + " neexistuje."});
}

QTEST_MAIN(FaultWindowTest)
#include "faultwindow_qtest.moc"
