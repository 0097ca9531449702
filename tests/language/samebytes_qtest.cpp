// The language changes what the user reads, never what goes to the module or into a file.
#include "language/Language.h"
#include "presets/ui/PresetPage.h"
#include "settings/SettingsFile.h"
#include "support/WindowRig.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kolvex;

namespace {

// Everything one run leaves behind for the comparison: the frames the virtual module received, its
// EEPROM image, the settings and preset files as bytes, the message box texts, and the shown text
// of the fail-safe item. A run that ends early returns with the later fields still at their
// defaults.
struct Written {
    std::vector<std::string> frames;
    std::vector<std::uint8_t> eeprom;
    QByteArray settingsFile;
    QByteArray presetFile;
    std::vector<std::string> messages;
    QString failSafeItem;
};

// Reads the whole file. A file that cannot be opened gives the marker text "(missing)" instead of
// an empty array.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// One v4.0 session: a configuration and presets edited the same way, written, and the presets saved.
// files: the preset file's folder, the same for both runs (the settings file remembers it).
Written writeIn(Language language, const QString& files) {
    // The language is set before the rig builds its window, so every widget text is created in
    // this run's language.
    useLanguage(language);
    Written written;
    // Each run gets a fresh settings folder, so the second run cannot read what the first wrote.
    // Only the preset folder is shared between the runs.
    QTemporaryDir settings;
    test::WindowRig rig("4.0", "2.5", {}, {}, true, settings.path());
    if (!rig.start()) return written;
    // Drops the boxes shown while starting, so that messages holds only the boxes from the two
    // writes and the save.
    rig.boxes.boxes.clear();

    // Both runs make the same index picks. The text of index 2 of the fail-safe box is recorded
    // for the language check in the test.
    rig.find<QComboBox>("cbFailSafe40")->setCurrentIndex(2);
    rig.find<QComboBox>("cbSoundSpeed40")->setCurrentIndex(4);
    rig.find<QComboBox>("cbEngineType40")->setCurrentIndex(3);
    written.failSafeItem = rig.find<QComboBox>("cbFailSafe40")->currentText();
    // If the press fails, the run returns with frames, EEPROM and files still empty.
    if (!rig.press("btnWRTCFG40")) return written;

    for (const char* cell : {"CheckBox40_1", "CheckBox40_17", "CheckBox40_100", "CheckBox40_160"})
        rig.find<QAbstractButton>(cell)->click();
    rig.find<QComboBox>("cbZapVyp40")->setCurrentIndex(3);
    rig.find<QComboBox>("cbPWM")->setCurrentIndex(2);
    if (!rig.press("btnWRTDATA40")) return written;

    // The same name in the same folder for both runs, so the settings file, which remembers the
    // folder, is written with the same path each time.
    const QString presetPath = files + QStringLiteral("/lights.r40");
    auto* page = rig.window->findChild<PresetPage*>(QStringLiteral("tsProgram40"));
    if (!page) return written;
    // Stands in for the file dialog by always answering presetPath, so the save runs without a
    // user and writes to a known place.
    page->setFileDialog([&](QWidget*, bool, const QString&, const QString&) { return presetPath; });
    rig.find<QAbstractButton>("btnSaveFile40")->click();

    written.frames = rig.module->receivedFrames();
    written.eeprom.assign(rig.module->eeprom().begin(), rig.module->eeprom().end());
    written.settingsFile = contents(settingsFilePath(settings.path(), Generation::V40));
    written.presetFile = contents(presetPath);
    // Removed once read, so the second run's save does not start from the first run's file.
    QFile::remove(presetPath);
    written.messages = rig.boxes.texts();
    // Czech is set back whatever this run used, so later tests start from the same language.
    useLanguage(Language::Czech);
    return written;
}

} // namespace

class SameBytesTest : public QObject {
    Q_OBJECT
private slots:
    void framesAndFilesAreTheSameInBothLanguages() {
        QTemporaryDir files;
        const Written czech = writeIn(Language::Czech, files.path());
        const Written english = writeIn(Language::English, files.path());
        // Both runs really spoke their language...
        QCOMPARE(czech.failSafeItem, QStringLiteral("FailSafe - HOLD"));
        QCOMPARE(english.failSafeItem, QStringLiteral("FailSafe - HOLD"));
        QCOMPARE(czech.messages.size(), english.messages.size());
        QVERIFY(!czech.messages.empty());
        QCOMPARE(czech.messages.front(), std::string("Konfigurace byla do RC Kolvex úspěšně zapsána !"));
        QCOMPARE(english.messages.front(),
                 std::string("The configuration was written to the RC Kolvex successfully !"));
        // ...and wrote the same.
        QVERIFY(czech.frames.size() > 4);
        QVERIFY(czech.frames == english.frames);
        QVERIFY(czech.eeprom == english.eeprom);
        QVERIFY(czech.settingsFile.contains("[Configuration]"));
        QCOMPARE(english.settingsFile, czech.settingsFile);
        // The preset file must be exactly 11 × 161 = 1771 bytes long.
        QCOMPARE(czech.presetFile.size(), 11 * 161);
        QCOMPARE(english.presetFile, czech.presetFile);
    }

    // Each rig is built after its language is set. The first rig lives in its own block, so it is
    // destroyed before the switch to Czech.
    void itemTextsFollowTheLanguage() {
        useLanguage(Language::English);
        {
            test::WindowRig rig("4.0", "2.5");
            QCOMPARE(rig.find<QComboBox>("cbSoundSpeed40")->itemText(4), QStringLiteral("Sound - 4x faster"));
        }
        useLanguage(Language::Czech);
        test::WindowRig rig("4.0", "2.5");
        QCOMPARE(rig.find<QComboBox>("cbSoundSpeed40")->itemText(4), QStringLiteral("Zvuk - zrychlit 4x"));
    }

    // Qt's own buttons and file dialogs speak the run's language too (Qt's catalogue for Czech).
    void qtOwnTextsFollowTheLanguage() {
        // A new button box is built on each call, so its texts are read in the language current at
        // that call.
        const auto yes = [] {
            QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
            return box.button(QDialogButtonBox::Yes)->text() + u'|' +
                   box.button(QDialogButtonBox::Cancel)->text();
        };
        // The file dialog the pages open: Qt's own widgets, not the desktop's.
        const auto fileDialog = [] {
            QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("RC Kolvex v4.0 (*.r40)"));
            // Without this option, Qt's own labels with these object names would not be there to
            // find.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            QStringList texts;
            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
                // A missing label adds "(none)", so the joined string cannot match and the failure
                // shows which label was absent.
                texts << (label ? label->text() : QStringLiteral("(none)"));
            }
            return texts.join(u'|');
        };
        useLanguage(Language::Czech);
        QCOMPARE(yes(), QStringLiteral("&Ano|Zrušit"));
        QCOMPARE(fileDialog(), QStringLiteral("Hledat v:|Název &souboru:|Soubory typu:"));
        useLanguage(Language::English);
        QCOMPARE(yes(), QStringLiteral("&Yes|Cancel"));
        QCOMPARE(fileDialog(), QStringLiteral("Look in:|File &name:|Files of type:"));
        useLanguage(Language::Czech);
    }
};

QTEST_MAIN(SameBytesTest)
#include "samebytes_qtest.moc"
