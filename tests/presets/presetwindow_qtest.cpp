/*
 * Drives the preset page of the main window through a rig that joins a virtual module to a
 * settings directory the test owns, one hardware generation at a time. The local WindowRig fixes
 * the hardware version and firmware string for a generation, and object names are built from a
 * fixed stem plus that generation's suffix. Each test constructs a rig, calls start() before any
 * read or write, then clicks buttons and checks widgets, message-box texts and what reached the
 * module. The round-trip test copies the module's EEPROM out of one rig and into the next, so a
 * second rig can stand in for a restarted program.
 */
#include "app/ui/MainForm.h"
#include "presets/PresetLayout.h"
#include "presets/PresetSettings.h"
#include "presets/ui/PresetPage.h"
#include "support/WindowRig.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace kolvex;

// Lets Generation be a QTest data column, so the QFETCH calls can read it back.
Q_DECLARE_METATYPE(kolvex::Generation)

namespace {

// Each generation other than V30 and V40 falls to "1.2", which here covers V50.
std::string firmwareOf(Generation generation) {
    return generation == Generation::V30 ? "5.2" : generation == Generation::V40 ? "2.5" : "1.2";
}

// Object names such as "tsProgram" + suffix(g) pick the widget of one generation's page.
QString suffix(Generation generation) {
    return QString::fromLatin1(nameSuffix(generation).data());
}

// Binds the shared rig to one generation: hardwareVersion for the hardware, firmwareOf for the
// firmware, and the caller's settings directory; the remaining arguments are passed exactly as
// shown.
struct WindowRig : test::WindowRig {
    WindowRig(Generation generation, const QString& settings)
        : test::WindowRig(std::string(hardwareVersion(generation)), firmwareOf(generation), {}, {}, true,
                          settings) {}
};

} // namespace

class PresetWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUp();
    void writeRestartRead_data();
    void writeRestartRead();
    void aListWithoutSelectionGetsTheFocusWhenTheWriteRefusesIt_data();
    void aListWithoutSelectionGetsTheFocusWhenTheWriteRefusesIt();
};

void PresetWindowTest::startUp() {
    // The temporary directory is removed when it leaves scope, so each test starts with no stored
    // presets.
    QTemporaryDir settings;
    WindowRig rig(Generation::V40, settings.path());
    // Before the first activation the v4.0 panels are silver.
    QCOMPARE(rig.find<QFrame>("Panel1")->palette().color(QPalette::Window), QColor(192, 192, 192));
    // start() has to succeed before the checks below, which expect the post-start combo text and a
    // white Panel4.
    QVERIFY(rig.start());
    // Every generation's combo box is expected to show the same text after start-up.
    for (Generation g : allGenerations)
        QCOMPARE(rig.find<QComboBox>("cbVolbaRezimu" + suffix(g))->currentText(), "Předvolené efekty ...");
    QCOMPARE(rig.find<QFrame>("Panel4")->palette().color(QPalette::Window), QColor(Qt::white));
    // The window's caption follows the page's files and edits.
    rig.find<QAbstractButton>("btnSelectAll30")->click();
    // Selecting all on the v3.0 page is expected to leave the caption at the plain title.
    QCOMPARE(rig.window->windowTitle(), "RC Kolvex konfigurátor");
    QVERIFY(rig.enabled("btnWRTDATA40"));
    QVERIFY(rig.enabled("btnREADDATA50"));
}

// One row per generation, so the round trip runs for V30, V40 and V50.
void PresetWindowTest::writeRestartRead_data() {
    QTest::addColumn<Generation>("generation");
    QTest::newRow("v3.0") << Generation::V30;
    QTest::newRow("v4.0") << Generation::V40;
    QTest::newRow("v5.0") << Generation::V50;
}

void PresetWindowTest::writeRestartRead() {
    QFETCH(Generation, generation);
    const QString s = suffix(generation);
    QTemporaryDir settings;
    // written is the grid captured after the edits; it is checked against the settings file, the
    // restarted page and the grid read back.
    PresetGrid written(generation);
    // The second rig gets its own module, so the first module's EEPROM is copied out here and put
    // back at the second rig.
    std::array<std::uint8_t, VirtualModule::eepromSize> eeprom{};
    {
        // The rig is destroyed at the closing brace; the next block then builds a fresh one on the
        // same directory.
        WindowRig rig(generation, settings.path());
        QVERIFY(rig.start());
        auto* page = rig.find<PresetPage>("tsProgram" + s);
        // Unselecting all before clicking box 3 leaves exactly one checked box, which the
        // restarted page must show again.
        rig.find<QAbstractButton>("btnUnselectAll" + s)->click();
        rig.find<QCheckBox>("CheckBox" + s + "_3")->click();
        rig.find<QSpinBox>("udCasovaOsa" + s)->setValue(400);
        // Captured after both edits and before the write.
        written = page->grid();
        QVERIFY(rig.press("btnWRTDATA" + s));
        QCOMPARE(rig.boxes.texts().back(), "Předvolby byly do RC Kolvex úspěšně zapsány !");
        // A successful write also stores the grid in the settings directory under the generation.
        QCOMPARE(loadPresets(settings.path(), generation), written);
        eeprom = rig.module->eeprom();
    }
    {
        WindowRig rig(generation, settings.path());
        // Before start() the page must already show the stored grid, loaded from the settings
        // directory alone.
        auto* page = rig.find<PresetPage>("tsProgram" + s);
        QCOMPARE(page->grid(), written);
        QVERIFY(rig.find<QCheckBox>("CheckBox" + s + "_3")->isChecked());

        // The EEPROM is restored and Select All is clicked first, so only a read from the module
        // can bring back the written grid.
        rig.module->eeprom() = eeprom;
        rig.find<QAbstractButton>("btnSelectAll" + s)->click();
        QVERIFY(rig.start());
        QVERIFY(rig.press("btnREADDATA" + s));
        QCOMPARE(rig.boxes.texts().back(), "Předvolby byly z RC Kolvex úspěšně vyčteny !");
        QCOMPARE(page->grid(), written);
    }
}

// Each row gives an EEPROM address and the name of the v4.0 combo box that shows it.
void PresetWindowTest::aListWithoutSelectionGetsTheFocusWhenTheWriteRefusesIt_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("list");
    // The braces forbid narrowing, so each address constant has to fit in an int.
    QTest::newRow("switching mode") << int{onOffAddress} << "cbZapVyp40";
    QTest::newRow("brightness") << int{pwmAddress} << "cbPWM";
}

void PresetWindowTest::aListWithoutSelectionGetsTheFocusWhenTheWriteRefusesIt() {
    // A module holding an item the list does not have: the read leaves the list empty, and the
    // write's refusal names no list, so the empty one must show itself.
    QFETCH(int, address);
    QFETCH(QString, list);
    QTemporaryDir settings;
    WindowRig rig(Generation::V40, settings.path());
    QVERIFY(rig.start());
    // The hasFocus check at the end can only hold once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    // Per the comment above, 200 is a value the named list has no item for.
    rig.module->eeprom()[static_cast<std::size_t>(address)] = 200;
    QVERIFY(rig.press("btnREADDATA40"));
    auto* empty = rig.find<QComboBox>(list);
    // -1 is the combo box's index when nothing is selected.
    QCOMPARE(empty->currentIndex(), -1);
    // Focus is placed on the write button first, so the final check proves the refusal moved it.
    rig.find<QAbstractButton>("btnWRTDATA40")->setFocus();
    // An unchanged frame count after the click shows the refused write sent nothing.
    const auto frames = rig.module->receivedFrames().size();
    rig.find<QAbstractButton>("btnWRTDATA40")->click();
    QCOMPARE(rig.boxes.texts().back(),
             std::string("Neplatné nastavení, chybí volba v některé rozbalovací nabídce !!!"));
    QCOMPARE(rig.module->receivedFrames().size(), frames); // nothing was sent
    QVERIFY(empty->hasFocus());
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PresetWindowTest)
#include "presetwindow_qtest.moc"
