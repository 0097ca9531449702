#include "app/ui/MainForm.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "emulator/VirtualModule.h"
#include "image/ConfigurationSettings.h"
#include "image/ui/ConfigurationPage.h"
#include "settings/SettingsFile.h"
#include "support/RecordingPrompter.h"
#include "support/WindowRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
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

Q_DECLARE_METATYPE(kolvex::Generation)

namespace {

const std::string writtenText = "Konfigurace byla do RC Kolvex úspěšně zapsána !";
const std::string readText = "Konfigurace byla z RC Kolvex úspěšně vyčtena !";

std::string firmwareOf(Generation generation) {
    return generation == Generation::V30 ? "5.2" : generation == Generation::V40 ? "2.5" : "1.2";
}

QString suffix(Generation generation) {
    return QString::fromLatin1(nameSuffix(generation).data());
}

// The window on one generation's module, with the settings files in the given folder.
struct WindowRig : test::WindowRig {
    WindowRig(Generation generation, const QString& settings, QStringList parameters = {})
        : test::WindowRig(std::string(hardwareVersion(generation)), firmwareOf(generation),
                          std::move(parameters), {}, true, settings) {}
};

} // namespace

class ConfigurationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void writeRestartRead_data();
    void writeRestartRead();
    void statusBarShowsBarHint();
    void demoKeepsTheRealSettingsApart();
    void oldV30FirmwareSavesTheControlsAsTheWriteLeftThem();
};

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
    std::array<std::uint8_t, VirtualModule::eepromSize> eeprom{};
    ConfigValues written;
    {
        WindowRig rig(generation, settings.path());
        QVERIFY(rig.start());
        // Edited as the user does: calibrated limits, the large neutral band, the lower bar moved.
        rig.find<QComboBox>("cbCalKnipl" + s)->setCurrentIndex(1);
        rig.find<QComboBox>("cbNeutral" + s)->setCurrentIndex(2);
        const QString lower = generation == Generation::V40 ? QStringLiteral("tbLeft40_0") : "tbLeft" + s;
        rig.find<QSlider>(lower)->setValue(1000);
        if (generation == Generation::V40) rig.find<QComboBox>("cbReverse40_1")->setCurrentIndex(1);
        QVERIFY(rig.press("btnWRTCFG" + s));
        QCOMPARE(rig.boxes.texts().back(), writtenText);
        written = loadConfiguration(settings.path(), generation);
        QCOMPARE(written.value("CalStick"), 1);
        QCOMPARE(written.value("Neutral"), 2);
        QCOMPARE(written.value(generation == Generation::V40 ? "StickLeft2" : "StickLeft"), 1000);
        eeprom = rig.module->eeprom();
    }
    {
        // After a restart the page shows what was last written.
        WindowRig rig(generation, settings.path());
        QCOMPARE(rig.find<QComboBox>("cbNeutral" + s)->currentIndex(), 2);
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
        QCOMPARE(rig.find<QSlider>(lower)->value(), 1024);
    }
}

void ConfigurationWindowTest::statusBarShowsBarHint() {
    QTemporaryDir settings;
    WindowRig rig(Generation::V40, settings.path());
    QVERIFY(rig.start());
    auto* bar = rig.find<QSlider>("tbRight40_1");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(bar, &enter);
    QCOMPARE(rig.window->statusBar()->currentMessage(),
             QStringLiteral("Nastavení meze kniplu pro stav Zapnuto - 1872us"));
}

void ConfigurationWindowTest::demoKeepsTheRealSettingsApart() {
    QTemporaryDir settings;
    const QString real = settingsFilePath(settings.path(), Generation::V40);
    const QByteArray realText = "[Configuration]\nProgram=3\nNeutral=2\n";
    {
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(realText);
    }
    useDemoSettingsFolder(true);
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
    QCOMPARE(file.readAll(), realText);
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
    QVERIFY(saved == rig.find<ConfigurationPage>("tsKonfigurace30")->values());
}

QTEST_MAIN(ConfigurationWindowTest)
#include "configurationwindow_qtest.moc"
