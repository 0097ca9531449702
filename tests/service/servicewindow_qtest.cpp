// The service and firmware pages inside the real window, their operations on the link thread.
#include "service/ui/FirmwarePage.h"
#include "service/ui/ServicePage.h"
#include "support/WindowRig.h"

#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>

using namespace kolvex;
using kolvex::test::WindowRig;

class ServiceWindowTest final : public QObject {
    Q_OBJECT
private slots:
    void serviceReadAndWriteThroughTheWindow();
    void firmwareUploadThroughTheWindow();
};

void ServiceWindowTest::serviceReadAndWriteThroughTheWindow() {
    WindowRig rig("4.0", "2.5", {"koptar"});
    QVERIFY(rig.start());
    QVERIFY(rig.find<QTabWidget>("pcSettings40")->isTabVisible(2));
    QVERIFY(!rig.enabled("btnServiceWrite40"));
    rig.module->eeprom()[46] = 0;
    rig.boxes.answers.push_back(true); // repair the marker
    QVERIFY(rig.press("btnServiceRead40"));
    QVERIFY(rig.find<QTableWidget>("StringGrid40")->isEnabled());
    QVERIFY(rig.enabled("btnServiceWrite40"));
    QVERIFY(rig.enabled("btnSaveEEPFile40"));
    QVERIFY(!rig.enabled("btnServiceWrite30")); // another generation's table holds nothing
    QVERIFY(rig.press("btnServiceWrite40"));
    QCOMPARE(rig.boxes.texts().back(), std::string("Data do EEPROM RC Kolvex byla úspěšně zapsána !"));
    QCOMPARE(rig.module->eeprom()[46], VirtualModule::defaultMarkerReference);
}

void ServiceWindowTest::firmwareUploadThroughTheWindow() {
    QTemporaryDir dir;
    WindowRig rig("4.0", "2.5", {"gx"});
    QVERIFY(rig.start());
    QVERIFY(rig.find<QTabWidget>("pcSettings40")->isTabVisible(3));
    const QString path = dir.filePath("fw.bin");
    QByteArray image(5000, '\x44');
    image.replace(4000, 10, "HW4.0FW2.8");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    auto* page = rig.find<FirmwarePage>("tsFirmware");
    page->setFileChooser([&path](const QString&) { return path; });
    QVERIFY(!rig.enabled("btnWriteFw"));
    rig.find<QAbstractButton>("btnOpenFw")->click();
    QCOMPARE(rig.text("lblFileFwVersion"), QStringLiteral("2.8"));
    QVERIFY(rig.enabled("btnWriteFw"));

    rig.boxes.answers.push_back(true);
    QVERIFY(rig.press("btnWriteFw"));
    QCOMPARE(rig.boxes.texts().back(), std::string("Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"));
    QCOMPARE(rig.text("lblPrenesenoDat"), QStringLiteral("5000 b"));
    QCOMPARE(rig.find<QProgressBar>("ggPrubeh")->value(), 5000);
    QCOMPARE(rig.module->firmwareImage().size(), std::size_t{40 * 128});
    QCOMPARE(rig.module->fwVersion(), std::string("2.8"));
    QVERIFY(!rig.window->moduleInCommMode());
    QVERIFY(rig.enabled("btnWriteFw")); // the image stays loaded
    QCOMPARE(rig.converter->lineSettings().readTimeoutMs, 350u);
}

QTEST_MAIN(ServiceWindowTest)
#include "servicewindow_qtest.moc"
