// The service and firmware pages inside the real window, their operations on the link thread.
#include "service/ui/FirmwarePage.h"
#include "service/ui/ServicePage.h"
#include "support/WindowRig.h"

#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>

using namespace kolvex;
using kolvex::test::WindowRig;

// Each private slot runs as its own QtTest case, and each case builds a fresh WindowRig around the
// main window and a virtual module.
class ServiceWindowTest final : public QObject {
    Q_OBJECT
private slots:
    void serviceReadAndWriteThroughTheWindow();
    void firmwareUploadThroughTheWindow();
    void closingMidUploadAsksThenEndsTheTransferAndCloses();
};

// With the option list {"koptar"}, the 4.0 settings tabs show the service tab at index 2, and its
// write button stays disabled until a read has filled the table.
void ServiceWindowTest::serviceReadAndWriteThroughTheWindow() {
    WindowRig rig("4.0", "2.5", {"koptar"});
    QVERIFY(rig.start());
    QVERIFY(rig.find<QTabWidget>("pcSettings40")->isTabVisible(2));
    QVERIFY(!rig.enabled("btnServiceWrite40"));
    // Zeroing EEPROM byte 46 before the read makes the read come back with that marker broken, and
    // the queued answer below accepts the repair.
    rig.module->eeprom()[46] = 0;
    rig.boxes.answers.push_back(true); // repair the marker
    QVERIFY(rig.press("btnServiceRead40"));
    // After the read the grid and the write and save buttons are enabled.
    QVERIFY(rig.find<QTableWidget>("StringGrid40")->isEnabled());
    QVERIFY(rig.enabled("btnServiceWrite40"));
    QVERIFY(rig.enabled("btnSaveEEPFile40"));
    QVERIFY(!rig.enabled("btnServiceWrite30")); // another generation's table holds nothing
    QVERIFY(rig.press("btnServiceWrite40"));
    // The last message box must be the write's success text.
    QCOMPARE(rig.boxes.texts().back(), std::string("Data do EEPROM RC Kolvex byla úspěšně zapsána !"));
    // The write carried the repaired marker back, so byte 46 now holds the module's default
    // reference.
    QCOMPARE(rig.module->eeprom()[46], VirtualModule::defaultMarkerReference);
}

// The file chooser is replaced by a lambda returning the temporary file, so pressing the open
// button loads it without a dialog.
void ServiceWindowTest::firmwareUploadThroughTheWindow() {
    QTemporaryDir dir;
    WindowRig rig("4.0", "2.5", {"gx"});
    QVERIFY(rig.start());
    QVERIFY(rig.find<QTabWidget>("pcSettings40")->isTabVisible(3));
    const QString path = dir.filePath("fw.bin");
    QByteArray image(5000, '\x44');
    // The tag sits at byte 4000 of 5000, yet the label below still shows "2.8" taken from it.
    image.replace(4000, 10, "HW4.0FW2.8");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    auto* page = rig.find<FirmwarePage>("tsFirmware");
    page->setFileChooser([&path](const QString&, const QString&) { return path; });
    QVERIFY(!rig.enabled("btnWriteFw"));
    rig.find<QAbstractButton>("btnOpenFw")->click();
    QCOMPARE(rig.text("lblFileFwVersion"), QStringLiteral("2.8"));
    QVERIFY(rig.enabled("btnWriteFw"));

    // This answers the upload's confirmation prompt.
    rig.boxes.answers.push_back(true);
    QVERIFY(rig.press("btnWriteFw"));
    QCOMPARE(rig.boxes.texts().back(), std::string("Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"));
    // The progress reports the file's 5000 bytes, while the module holds 5120: 5000 / 128 rounds
    // up to 40 blocks of 128, the last one padded.
    QCOMPARE(rig.text("lblPrenesenoDat"), QStringLiteral("5000 b"));
    QCOMPARE(rig.find<QProgressBar>("ggPrubeh")->value(), 5000);
    QCOMPARE(rig.module->firmwareImage().size(), std::size_t{40 * 128});
    QCOMPARE(rig.module->fwVersion(), std::string("2.8"));
    // The module has left communication mode once the upload finishes.
    QVERIFY(!rig.window->moduleInCommMode());
    QVERIFY(rig.enabled("btnWriteFw")); // the image stays loaded
    QCOMPARE(rig.converter->lineSettings().readTimeoutMs, 350u);
}

// Answers are consumed in order: the upload is confirmed, the first close is refused, and the
// second close is accepted.
void ServiceWindowTest::closingMidUploadAsksThenEndsTheTransferAndCloses() {
    QTemporaryDir dir;
    WindowRig rig("4.0", "2.5", {"gx"});
    QVERIFY(rig.start());
    const QString path = dir.filePath("big.bin");
    // A maximum-size image keeps the transfer running long enough for the closes below to land
    // mid-upload.
    QByteArray image(static_cast<int>(FirmwareImage::maximumSize), '\x44'); // thousands of blocks
    image.replace(0, 10, "HW4.0FW2.8");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    rig.find<FirmwarePage>("tsFirmware")->setFileChooser([&path](const QString&, const QString&) {
        return path;
    });
    rig.find<QAbstractButton>("btnOpenFw")->click();

    rig.boxes.answers = {true, false, true}; // upload: yes; close: no, then yes
    // The finished count is taken before the click, so the wait below targets exactly one more
    // finished operation.
    const int before = rig.finished->count();
    rig.find<QAbstractButton>("btnWriteFw")->click();
    QVERIFY(!rig.window->close()); // the upload runs on the link thread meanwhile
    QCOMPARE(rig.boxes.texts().back(), std::string(closeDuringUploadQuestion));
    // This close is answered yes, which ends the transfer; the window then hides within ten
    // seconds.
    rig.window->close();
    QVERIFY(rig.waitFinished(before + 1));
    QVERIFY(QTest::qWaitFor([&] { return !rig.window->isVisible(); }, 10000));
    QVERIFY(!rig.module->firmwareComplete()); // broken off between two blocks
    QVERIFY(rig.module->firmwareImage().size() < static_cast<std::size_t>(image.size()));
    QVERIFY(!rig.converter->isOpen());
    QCOMPARE(rig.converter->lineSettings().readTimeoutMs, 350u);
    // No result message for a transfer the user ended; the upload cleared the communication mode,
    // so no "END" either.
    QCOMPARE(rig.boxes.texts().back(), std::string(closeDuringUploadQuestion));
    QVERIFY(!rig.moduleGot("END"));
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(ServiceWindowTest)
#include "servicewindow_qtest.moc"
