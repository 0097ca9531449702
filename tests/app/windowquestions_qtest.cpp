// The window's own questions answered as a user answers them: Enter on a question that would replace
// a file or start or break off a transfer keeps the file and the transfer; a question about an
// upload that ends while it is open goes away before the result shows.
#include "app/ui/MessageBoxPrompter.h"
#include "presets/PresetFile.h"
#include "presets/ui/PresetPage.h"
#include "service/EepromDumpFile.h"
#include "service/FirmwareImage.h"
#include "service/ui/FirmwarePage.h"
#include "service/ui/ServicePage.h"
#include "settings/FileAccess.h"
#include "support/ModalDriver.h"
#include "support/WindowRig.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kolvex;
using kolvex::test::ModalDriver;
using kolvex::test::WindowRig;

namespace {

// A file that cannot be opened reads as an empty array, so it never equals the non-empty contents
// the tests expect.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Expected texts pass through toDisplayText so they compare equal to the text the box actually
// shows.
QString shown(std::string_view text) {
    return toDisplayText(std::string(text));
}

// The window over the virtual module, showing its own message boxes.
std::unique_ptr<WindowRig> windowWithBoxes(QStringList parameters) {
    return std::make_unique<WindowRig>("4.0", "2.5", std::move(parameters), ConverterIdentity{}, true,
                                       QString(), true);
}

// A firmware image of a thousand blocks, loaded on the "Firmware" page.
bool loadLongFirmware(WindowRig& rig, const QString& path) {
    // 1000 blocks of 128 bytes each give 128000 bytes. The upload is long enough that the window
    // can be asked to close while it is still running.
    QByteArray image(1000 * 128, '\x44');
    // The header string is exactly ten characters, so the image stays 128000 bytes. After a
    // completed upload the module reports "2.8" from it.
    image.replace(0, 10, "HW4.0FW2.8");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(image);
    file.close();
    // The chooser ignores its arguments and returns path, so clicking btnOpenFw loads this file
    // without a dialog.
    rig.find<FirmwarePage>("tsFirmware")->setFileChooser([path](const QString&, const QString&) {
        return path;
    });
    rig.find<QAbstractButton>("btnOpenFw")->click();
    // A successful load is judged only by btnWriteFw becoming enabled.
    return rig.enabled("btnWriteFw");
}

} // namespace

class WindowQuestionsTest final : public QObject {
    Q_OBJECT
private slots:
    void enterKeepsTheFileAPresetSaveWouldReplace();
    void enterKeepsTheDumpAnEepromSaveWouldReplace();
    void enterOnTheFirmwareWarningStartsNoUpload();
    void enterOnTheCloseQuestionLetsTheUploadFinish();
    void anUploadEndingUnderTheCloseQuestionWithdrawsIt();
};

void WindowQuestionsTest::enterKeepsTheFileAPresetSaveWouldReplace() {
    QTemporaryDir dir;
    auto rig = windowWithBoxes({});
    QVERIFY(rig->start());
    const QString path = dir.filePath("lights.r40");
    // An existing file at the chosen path is what makes the save ask the overwrite question.
    writeBytes(path, "earlier presets");
    rig->find<PresetPage>("tsProgram40")
        ->setFileDialog([&path](QWidget*, bool, const QString&, const QString&) { return path; });
    ModalDriver user;
    user.act = ModalDriver::pressEnter;
    rig->find<QAbstractButton>("btnSaveFile40")->click();

    // Exactly one box: the question. Enter on it produced no further box and no write.
    QCOMPARE(user.seen.size(), 1);
    QCOMPARE(user.seen[0].text, shown(overwriteQuestion(path)));
    QCOMPARE(fileBytes(path), QByteArray("earlier presets"));
}

void WindowQuestionsTest::enterKeepsTheDumpAnEepromSaveWouldReplace() {
    QTemporaryDir dir;
    auto rig = windowWithBoxes({"koptar"});
    QVERIFY(rig->start());
    const QString dump = dir.filePath("modul.e40");
    const QString earlier = dir.filePath("zaloha.e40");
    // A dump built from an empty EepromTable gives the open step valid contents, so the save
    // button becomes enabled.
    writeBytes(dump, QByteArray::fromStdString(dumpContent(EepromTable())));
    writeBytes(earlier, "an earlier dump");
    // The chooser returns earlier for a save and dump for an open, so the save targets a
    // different, existing file.
    rig->find<ServicePage>("tsServis40")->setFileChooser([&](bool save, const QString&, const QString&) {
        return save ? earlier : dump;
    });
    rig->find<QAbstractButton>("btnOpenEEPFile40")->click();
    QVERIFY(rig->enabled("btnSaveEEPFile40"));

    ModalDriver user;
    user.act = ModalDriver::pressEnter;
    rig->find<QAbstractButton>("btnSaveEEPFile40")->click();

    QCOMPARE(user.seen.size(), 1);
    QCOMPARE(user.seen[0].text, shown(replaceQuestion(earlier)));
    QCOMPARE(fileBytes(earlier), QByteArray("an earlier dump"));
}

void WindowQuestionsTest::enterOnTheFirmwareWarningStartsNoUpload() {
    QTemporaryDir dir;
    auto rig = windowWithBoxes({"gx"});
    QVERIFY(rig->start());
    QVERIFY(loadLongFirmware(*rig, dir.filePath("fw.bin")));
    // finished may already count earlier operations, so each check compares against this snapshot.
    const int before = rig->finished->count();

    ModalDriver user;
    user.act = ModalDriver::pressEnter;
    rig->find<QAbstractButton>("btnWriteFw")->click();

    QCOMPARE(user.seen.size(), 1);
    QCOMPARE(user.seen[0].text, shown(firmwareWarningText));
    QVERIFY(!rig->window->operationRunning());
    // The wait gives a wrongly started upload time to show up in finished or in the module.
    QTest::qWait(50);
    QCOMPARE(rig->finished->count(), before);
    QVERIFY(!rig->moduleGot("FWWRT"));
    QVERIFY(rig->module->firmwareImage().empty());
}

void WindowQuestionsTest::enterOnTheCloseQuestionLetsTheUploadFinish() {
    QTemporaryDir dir;
    auto rig = windowWithBoxes({"gx"});
    QVERIFY(rig->start());
    QVERIFY(loadLongFirmware(*rig, dir.filePath("big.bin")));
    const int before = rig->finished->count();

    ModalDriver user;
    // Three boxes come in order: the warning (confirmed with Ano), the close question, then the
    // result. Enter answers the last two.
    user.act = [](QWidget* modal) {
        if (ModalDriver::textOf(modal) == shown(firmwareWarningText))
            ModalDriver::click(modal, QStringLiteral("Ano")); // the user means it
        else
            ModalDriver::pressEnter(modal);
    };
    rig->find<QAbstractButton>("btnWriteFw")->click();
    QVERIFY(rig->window->operationRunning());
    // close returns false because Enter on the question keeps the window and the transfer.
    QVERIFY(!rig->window->close()); // asks; Enter keeps the transfer going
    // The wait allows up to 300000 ms for all 1000 blocks to go through.
    QVERIFY(QTest::qWaitFor([&] { return rig->finished->count() > before; }, 300000));

    QVERIFY(rig->window->isVisible());
    QVERIFY(rig->module->firmwareComplete());
    QCOMPARE(rig->module->fwVersion(), std::string("2.8"));
    QCOMPARE(user.seen.size(), 3);
    QCOMPARE(user.seen[1].text, shown(closeDuringUploadQuestion));
    QCOMPARE(user.seen[2].text, QStringLiteral("Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"));
}

void WindowQuestionsTest::anUploadEndingUnderTheCloseQuestionWithdrawsIt() {
    QTemporaryDir dir;
    auto rig = windowWithBoxes({"gx"});
    QVERIFY(rig->start());
    QVERIFY(loadLongFirmware(*rig, dir.filePath("big.bin")));
    const int before = rig->finished->count();

    ModalDriver user;
    // The close question gets no answer here. It stays open until the upload ends and must be
    // withdrawn by the window.
    user.act = [](QWidget* modal) {
        const QString text = ModalDriver::textOf(modal);
        if (text == shown(firmwareWarningText)) {
            ModalDriver::click(modal, QStringLiteral("Ano"));
        } else if (text != shown(closeDuringUploadQuestion)) {
            // The result; should a stale question still stand behind it, the user says No to it.
            ModalDriver::pressEnter(modal);
            // If the close question were still open behind the result, Escape on the remaining
            // modal answers No 200 ms later. A stale box would then show up in under or in
            // shownBoxes.
            QTimer::singleShot(200, [] {
                if (QWidget* left = QApplication::activeModalWidget()) ModalDriver::pressEscape(left);
            });
        } // the close question is left open while the upload runs to its end
    };
    rig->find<QAbstractButton>("btnWriteFw")->click();
    QVERIFY(rig->window->operationRunning());
    QVERIFY(!rig->window->close());
    QVERIFY(QTest::qWaitFor([&] { return rig->finished->count() > before; }, 300000));

    QVERIFY(rig->module->firmwareComplete());
    QCOMPARE(user.seen.size(), 3);
    QCOMPARE(user.seen[1].text, shown(closeDuringUploadQuestion));
    QCOMPARE(user.seen[2].text, QStringLiteral("Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"));
    // An empty under list means no box stood beneath the result when it appeared.
    QCOMPARE(user.seen[2].under, QStringList{}); // the question went before the result came
    QVERIFY(ModalDriver::shownBoxes().isEmpty());
    QVERIFY(rig->window->isVisible());
    // Once the upload ends, the write button is enabled again and the window stays open.
    QVERIFY(rig->enabled("btnWriteFw"));
}

QTEST_MAIN(WindowQuestionsTest)
#include "windowquestions_qtest.moc"
