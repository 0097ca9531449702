// The window's file dialogs: where they start, the folder each kind of file remembers in the
// settings files, the name a save proposes, and what a failed save says.
#include "presets/ui/PresetPage.h"
#include "service/EepromDumpFile.h"
#include "service/ui/FirmwarePage.h"
#include "service/ui/ServicePage.h"
#include "settings/DialogFolders.h"
#include "settings/SettingsFile.h"
#include "support/ModalDriver.h"
#include "support/WindowRig.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kolvex;
using kolvex::test::ModalDriver;
using kolvex::test::WindowRig;

namespace {

// The folder remembered for kind in the generation's settings file in folder.
QString remembered(const QString& folder, Generation generation, DialogFileKind kind) {
    IniText ini;
    if (!readIniFile(settingsFilePath(folder, generation), ini)) return {};
    return QString::fromStdString(ini.value(dialogFoldersSection, dialogFolderKey(kind)).value_or("<none>"));
}

// Resolving the paths makes folders that are reached through symbolic links compare equal. A path
// that does not exist resolves to an empty string.
QString canonical(const QString& folder) {
    return QFileInfo(folder).canonicalFilePath();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY returns only from this helper. A failed open is recorded, but the calling test goes
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class FileDialogsTest final : public QObject {
    Q_OBJECT
private slots:
    void presetSaveDialogStartsInTheProgramFolderAndKeepsTheFolderUsed();
    void eepromSaveProposesTheLastNameAndKeepsTheFolderUsed();
    void firmwareFolderIsKeptInTheDemosOwnSettings();
    void aFailedSaveSaysWhichFileAndWhy();
};

// The test program runs from a writable folder of its own, where the dialogs start, as the settings
// files live there for such a program.
void FileDialogsTest::presetSaveDialogStartsInTheProgramFolderAndKeepsTheFolderUsed() {
    QTemporaryDir dir;
    WindowRig rig;
    QVERIFY(rig.start());
    QStringList starts;
    QStringList proposed;
    // A non-empty name is pasted and saved. An empty one makes the driver cancel.
    QString typed = dir.filePath("lights");
    ModalDriver user;
    user.act = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any modal window that is not the file dialog, such as a message box, is dismissed with
        // Escape.
        if (!dialog) return ModalDriver::pressEscape(modal);
        starts << canonical(dialog->directory().absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed << name->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (typed.isEmpty()) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        name->setText(typed); // pasted: typing would open the completer's list over the dialog
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    };
    rig.find<QAbstractButton>("btnSaveFile40")->click();
    // The save adds the .r40 extension to the name that was typed.
    QVERIFY(QFile::exists(dir.filePath("lights.r40")));
    QCOMPARE(remembered(rig.ownSettings.path(), Generation::V40, DialogFileKind::Presets), dir.path());

    typed.clear(); // this time the user only looks
    rig.find<QAbstractButton>("btnSaveFile40")->click();
    const QString program = canonical(QCoreApplication::applicationDirPath());
    // Both opens start in the program folder, even though the folder used last is now remembered
    // in the settings.
    QCOMPARE(starts, (QStringList{program, program}));
    // The name saved under is proposed again (the dialog may leave off the extension its filter adds).
    QCOMPARE(proposed.size(), 2);
    // The first save proposes no name. The second proposes the name saved under.
    QCOMPARE(proposed[0], QString());
    QVERIFY2(QStringLiteral("lights.r40").startsWith(proposed[1]) && proposed[1].startsWith("lights"),
             qPrintable(proposed[1]));
    // Neither the save nor the cancel may show a message box.
    QCOMPARE(rig.boxes.boxes.size(), std::size_t{0});
}

void FileDialogsTest::eepromSaveProposesTheLastNameAndKeepsTheFolderUsed() {
    QTemporaryDir dir;
    WindowRig rig("4.0", "2.5", {"koptar"});
    QVERIFY(rig.start());
    const QString dump = dir.filePath("modul.e40");
    // Writes a dump of a default EepromTable for the open button to load.
    writeBytes(dump, QByteArray::fromStdString(dumpContent(EepromTable())));
    QStringList starts;
    QString choice = dump;
    // The chooser replaces the real dialog. It records each start path and returns choice, where
    // an empty choice acts as a cancel.
    rig.find<ServicePage>("tsServis40")->setFileChooser([&](bool, const QString&, const QString& start) {
        starts << start;
        return choice;
    });
    rig.find<QAbstractButton>("btnOpenEEPFile40")->click();
    QCOMPARE(remembered(rig.ownSettings.path(), Generation::V40, DialogFileKind::EepromDump), dir.path());
    // The name has no extension; the save adds .e40.
    choice = dir.filePath("zaloha");
    rig.find<QAbstractButton>("btnSaveEEPFile40")->click();
    QVERIFY(QFile::exists(dir.filePath("zaloha.e40")));
    choice.clear();
    rig.find<QAbstractButton>("btnSaveEEPFile40")->click();

    const QString program = QCoreApplication::applicationDirPath();
    // The open and the first save start in the program folder. The later save proposes the last
    // saved name in that folder, not in the folder the file was saved to.
    QCOMPARE(starts, (QStringList{program, program, QDir(program).filePath("zaloha.e40")}));
    // The 4.0 window writes only its own generation's file: the V30 settings hold no EEPROM folder
    // entry.
    QCOMPARE(remembered(rig.ownSettings.path(), Generation::V30, DialogFileKind::EepromDump),
             QString("<none>"));
    QVERIFY(rig.boxes.boxes.empty());
}

void FileDialogsTest::firmwareFolderIsKeptInTheDemosOwnSettings() {
    QTemporaryDir dir;
    // Switched on before the window starts, so that the window writes its settings in the demo
    // subfolder.
    useDemoSettingsFolder(true);
    WindowRig rig("4.0", "2.5", {"gx"});
    QVERIFY(rig.start());
    const QString path = dir.filePath("fw.bin");
    QByteArray image(300, '\x44');
    image.replace(0, 10, "HW4.0FW2.8");
    writeBytes(path, image);
    QString start;
    rig.find<FirmwarePage>("tsFirmware")->setFileChooser([&](const QString&, const QString& folder) {
        start = folder;
        return path;
    });
    rig.find<QAbstractButton>("btnOpenFw")->click();
    // Switched off before the checks: a failing QCOMPARE returns early and would otherwise leave
    // it on.
    useDemoSettingsFolder(false);

    QCOMPARE(start, QCoreApplication::applicationDirPath());
    const QString demo = QDir(rig.ownSettings.path()).filePath(QLatin1String(demoSettingsSubfolder));
    QCOMPARE(remembered(demo, Generation::V40, DialogFileKind::Firmware), dir.path());
    // The firmware folder goes only to the demo file. No V40 file appears in the program's own
    // settings folder.
    QVERIFY(!QFile::exists(settingsFilePath(rig.ownSettings.path(), Generation::V40)));
}

void FileDialogsTest::aFailedSaveSaysWhichFileAndWhy() {
    QTemporaryDir dir;
    WindowRig rig;
    QVERIFY(rig.start());
    // The subfolder "gone" does not exist, so writing lights.r40 into it fails.
    const QString chosen = dir.filePath("gone/lights");
    rig.find<PresetPage>("tsProgram40")->setFileDialog([&](QWidget*, bool, const QString&, const QString&) {
        return chosen;
    });
    rig.find<QAbstractButton>("btnSaveFile40")->click();
    // The box names the full file, extension included, and the reason for the failure.
    QCOMPARE(rig.boxes.texts(),
             std::vector<std::string>{"Soubor se nepodařilo uložit !!!\r" + chosen.toStdString() +
                                      ".r40: jeho složka neexistuje"});
    // A failed save remembers no folder.
    QCOMPARE(remembered(rig.ownSettings.path(), Generation::V40, DialogFileKind::Presets), QString("<none>"));
}

QTEST_MAIN(FileDialogsTest)
#include "filedialogs_qtest.moc"
