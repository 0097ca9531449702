/*
 * Qt Test cases that drive the preset grid page of each hardware generation the way a user would,
 * and check what it shows and does. A PageRig builds the page through the factory over a
 * synchronous fake host. Before the page is created, the rig points the page's settings at a
 * folder through an environment variable, so each rig starts from its own settings. The rig also
 * answers the page's file dialogs from a field and watches gridChanged. Tests click buttons and
 * pick list entries, then read back the widgets, the page's grid(), the prompter's message boxes,
 * the frames the fake module received and the host's result codes.
 */
#include "app/ui/PageFactories.h"
#include "presets/PresetFile.h"
#include "presets/PresetOperations.h"
#include "presets/PresetSettings.h"
#include "presets/ui/PresetPage.h"
#include "settings/SettingsFile.h"
#include "support/SyncOperationHost.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace kolvex;
using kolvex::test::SyncOperationHost;

namespace {

// nameSuffix returns a string_view that need not end in a null, so the explicit size is passed
// instead of relying on a terminator.
QString suffix(Generation generation) {
    const std::string_view s = nameSuffix(generation);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Firmware string handed to the fake host with the hardware version: V30 and V40 get their own
// values, and every other generation gets the last one.
std::string firmwareOf(Generation generation) {
    return generation == Generation::V30 ? "5.1" : generation == Generation::V40 ? "2.5" : "1.2";
}

// A "Program č.0" page as the window builds it, over a virtual module, its settings in a folder of its
// own, its file dialogs answered by the test.
struct PageRig {
    // Members are set up in declaration order, so dir exists before folder reads its path. With no
    // folder given, each rig gets a fresh empty temporary folder, so the page starts without a
    // settings file.
    explicit PageRig(Generation g, QString settings = {})
        : generation(g)
        , host(std::string(hardwareVersion(g)), firmwareOf(g))
        , folder(settings.isEmpty() ? dir.path() : settings) {
        // Set before createPresetPage because the page reads its settings while it is built, as
        // settingsAtStart shows. Rigs created later overwrite the variable for pages built after
        // them.
        qputenv(settingsFolderVariable, folder.toLocal8Bit());
        widget.reset(createPresetPage(g, host, nullptr));
        page = qobject_cast<PresetPage*>(widget.get());
        // The stub records "save " or "open " plus the filter in dialogs and returns chosenFile.
        // An empty chosenFile plays the user cancelling, which fileRefusals relies on. The lambda
        // captures this, so the rig must stay where it was built.
        page->setFileDialog([this](QWidget*, bool save, const QString& filter, const QString&) {
            dialogs << (save ? "save " : "open ") + filter;
            return chosenFile;
        });
        // Created after the page is built, so changes made during construction are not counted.
        changes = std::make_unique<QSignalSpy>(page, &PresetPage::gridChanged);
    }

    // A missing child aborts the whole run with qFatal instead of failing one check, so a bare
    // find call doubles as an existence check.
    template <typename T = QWidget> T* find(const QString& name) const {
        T* found = widget->findChild<T*>(name);
        if (!found) qFatal("no %s on the page", qPrintable(name));
        return found;
    }
    // Appends the generation suffix used in object names, e.g. "CheckBox" becomes the same stem
    // that the tests also spell out as "cbVolbaRezimu40" for V40.
    QString s(const char* stem) const { return stem + suffix(generation); }
    // Cells are numbered from 1 and named stem_k, e.g. cell 9 of V40 is the checkbox whose name
    // ends in "_9".
    QCheckBox* cell(int k) const { return find<QCheckBox>(s("CheckBox") + "_" + QString::number(k)); }
    void click(const char* stem) const { find<QAbstractButton>(s(stem))->click(); }
    // The user picks entry index of a list.
    void choose(const QString& list, int index) const {
        // setCurrentIndex alone does not emit activated, and the page reacts to activated. So the
        // signal is emitted by hand to stand for a real pick.
        auto* combo = find<QComboBox>(list);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Returns -1 when no entry has that text.
    int entryOf(const QString& list, const QString& text) const {
        return find<QComboBox>(list)->findText(text);
    }
    QString currentText(const QString& list) const { return find<QComboBox>(list)->currentText(); }
    // Texts of every message box the fake prompter has shown, in order, so back() is the latest
    // box.
    std::vector<std::string> boxTexts() const { return host.rig.prompter.texts(); }
    // Joins the four ruler labels with '|' so that one comparison checks the whole time ruler.
    QString rulers() const {
        QStringList texts;
        for (int i = 1; i <= 4; ++i)
            texts << find<QLabel>(s("lbTime") + "_" + QString::number(i))->text();
        return texts.join('|');
    }

    Generation generation;
    QTemporaryDir dir;
    SyncOperationHost host;
    QString folder;
    std::unique_ptr<QWidget> widget;
    PresetPage* page = nullptr;
    std::unique_ptr<QSignalSpy> changes;
    QString chosenFile;
    QStringList dialogs;
};

// Text the effect list shows once the grid no longer matches a picked effect, e.g. after a
// selection button or a save.
const char* placeholder = "Předvolené efekty ...";

} // namespace

// Each private slot is one test case. QTEST_MAIN runs them in declaration order, each with fresh
// rigs.
class PresetPageTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndPositions();
    void settingsAtStart();
    void selectionButtons();
    void effects();
    void timeStepAndRuler();
    void switchingModeNotice();
    void cellClickTogglesOnlyThatCell();
    void writeRefusalsTouchNoConverter();
    void writeStoresSettingsAfterTheToken();
    void writeFailureKeepsSettings();
    void readShowsTheModule();
    void brightness();
    void filesSaveAndOpen();
    void fileRefusals();
    void hoverTakesFocus();
    void effectByKeyboardBehindTwoPlaceholders();
    void effectPickedFromTheOpenList();
};

// For every generation, checks the exact cell count, the presence of the named controls, their
// tags, texts and limits, and that the tbSim slider exists only on V40. It then checks pixel
// positions of a few cells.
void PresetPageTest::controlsAndPositions() {
    for (Generation g : allGenerations) {
        PageRig rig(g);
        const int cells = presetLayout(g).cells;
        for (int k = 1; k <= cells; ++k)
            rig.cell(k);
        // Looking one past the last cell and finding nothing proves the count is exact, not just a
        // lower bound.
        QVERIFY(!rig.widget->findChild<QCheckBox*>(rig.s("CheckBox") + "_" + QString::number(cells + 1)));
        for (const char* stem : {"btnSelectAll", "btnUnselectAll", "btnReverseSelect", "btnOpenFile",
                                 "btnSaveFile", "btnREADDATA", "btnWRTDATA", "cbVolbaRezimu", "cbZapVyp",
                                 "udCasovaOsa", "eCasovaOsa", "TrackBar"})
            rig.find(rig.s(stem));
        QCOMPARE(rig.find<QAbstractButton>(rig.s("btnSelectAll"))->property("Tag").toInt(), 1);
        QCOMPARE(rig.find<QAbstractButton>(rig.s("btnUnselectAll"))->property("Tag").toInt(), 0);
        QCOMPARE(rig.find<QAbstractButton>(rig.s("btnReverseSelect"))->property("Tag").toInt(), 3);
        QCOMPARE(rig.find<QAbstractButton>(rig.s("btnReverseSelect"))->toolTip(),
                 g == Generation::V40 ? "Zneguje všechny nadefinované předvolby."
                                      : "Vyneguje všechny nadefinované předvolby.");
        QCOMPARE(rig.find<QAbstractButton>(rig.s("btnWRTDATA"))->text(), "Zapsat předvolby");
        QCOMPARE(rig.find<QAbstractButton>(rig.s("btnREADDATA"))->text(), "Vyčíst předvolby");
        QCOMPARE(rig.find<QSpinBox>(rig.s("udCasovaOsa"))->minimum(), g == Generation::V50 ? 50 : 5);
        QCOMPARE(rig.find<QComboBox>(rig.s("cbZapVyp"))->count(), g == Generation::V50 ? 9 : 10);
        QCOMPARE(rig.widget->findChild<QSlider*>("tbSim") != nullptr, g == Generation::V40);
    }

    // Cell 9 of v4.0 is output 1 in column 2; cell 160 output 8 in column 20.
    PageRig rig(Generation::V40);
    auto* box = rig.find<QGroupBox>("gbPredvolby40");
    QCOMPARE(box->title(), "Předvolby jednotlivých výstupů RC Kolvex pro program č.0: ");
    // V40 stacks 8 outputs per column, so cell k is output (k-1)%8+1 in column (k-1)/8+1. Cell 13
    // is therefore output 5 in column 2: it has the same x as cell 9 and sits lower.
    QCOMPARE(rig.cell(9)->mapTo(box, QPoint(0, 0)), QPoint(97, 71));
    QCOMPARE(rig.cell(160)->mapTo(box, QPoint(0, 0)), QPoint(540, 237));
    QCOMPARE(rig.cell(13)->mapTo(box, QPoint(0, 0)), QPoint(97, 170));
    // Some cells are parented to panel frames rather than the group box, yet mapTo still yields
    // group box coordinates.
    QCOMPARE(rig.cell(2)->parentWidget()->objectName(), "Panel3");
    QCOMPARE(rig.cell(81)->parentWidget()->objectName(), "Panel2");
    QCOMPARE(rig.cell(3)->parentWidget(), box);
    PageRig v30(Generation::V30);
    // V30 has 4 outputs per column, so cell 80 is output 4 in column 20. It shares x 540 with
    // V40's column 20.
    QCOMPARE(v30.cell(80)->mapTo(v30.find("gbPredvolby30"), QPoint(0, 0)), QPoint(540, 143));
}

// Checks the default grid when no settings file exists, then checks a grid loaded from a settings
// file written beforehand.
void PresetPageTest::settingsAtStart() {
    // No file: every 7th cell of v4.0, every 5th of v3.0; the ruler keeps its start texts.
    PageRig v40(Generation::V40);
    for (int k = 1; k <= 160; ++k)
        QCOMPARE(v40.cell(k)->isChecked(), k % 7 == 0);
    QCOMPARE(v40.currentText("cbZapVyp40"), "Pohybem kniplu -> Zap / Vyp");
    QCOMPARE(v40.find<QLineEdit>("eCasovaOsa40")->text(), "Časová osa - 100 ms / sloupec");
    QCOMPARE(v40.rulers(), "[----------- 500 ms -----------,|,----------- 1000ms -----------,|"
                           ",----------- 1500ms -----------,|,----------- 2000ms ----------]");
    PageRig v30(Generation::V30);
    for (int k = 1; k <= 80; ++k)
        QCOMPARE(v30.cell(k)->isChecked(), k % 5 == 0);

    // A file of its own.
    QTemporaryDir dir;
    // Builds a V50 grid by hand, writes it as the settings file in a separate folder, then starts
    // a page over that folder. The whole grid and the single widgets must match it.
    IniText ini;
    PresetGrid grid(Generation::V50);
    grid.setCell(40, true);
    grid.setTimeAxe(250);
    grid.setOnOff(8);
    writePresetSettings(ini, grid);
    QVERIFY(writeIniFile(settingsFilePath(dir.path(), Generation::V50), ini));
    PageRig v50(Generation::V50, dir.path());
    QCOMPARE(v50.page->grid(), grid);
    QVERIFY(v50.cell(40)->isChecked());
    QVERIFY(!v50.cell(5)->isChecked());
    QCOMPARE(v50.find<QComboBox>("cbZapVyp50")->currentIndex(), 8);
    QCOMPARE(v50.find<QSpinBox>("udCasovaOsa50")->value(), 250);
}

// Select all, invert and clear each change the grid once, drop the file name from the window title
// and reset the effect list to the placeholder.
void PresetPageTest::selectionButtons() {
    PageRig rig(Generation::V40);
    rig.page->setWindowTitle("RC Kolvex konfigurátor - x.r40");
    rig.choose("cbVolbaRezimu40", rig.entryOf("cbVolbaRezimu40", "Heli"));
    rig.changes->clear();

    rig.click("btnSelectAll");
    QCOMPARE(rig.page->windowTitle(), "RC Kolvex konfigurátor");
    QCOMPARE(rig.currentText("cbVolbaRezimu40"), placeholder);
    // 14 entries are the 13 entries the open list shows plus the one placeholder put in front.
    QCOMPARE(rig.find<QComboBox>("cbVolbaRezimu40")->count(), 14);
    for (int k = 1; k <= 160; ++k)
        QVERIFY(rig.cell(k)->isChecked());
    QCOMPARE(rig.changes->count(), 1); // one change, not one per cell

    // Inverting a full grid empties it. Then a single cell is set, and inverting again clears that
    // cell and sets all the others.
    rig.click("btnReverseSelect");
    QCOMPARE(rig.find<QComboBox>("cbVolbaRezimu40")->count(), 14); // no second placeholder
    QVERIFY(!rig.page->grid().anySet());
    rig.cell(5)->click();
    rig.click("btnReverseSelect");
    QVERIFY(!rig.cell(5)->isChecked());
    QVERIFY(rig.cell(6)->isChecked());
    rig.click("btnUnselectAll");
    QVERIFY(!rig.page->grid().anySet());
    for (int k = 1; k <= 160; ++k)
        QVERIFY(!rig.cell(k)->isChecked());

    // v3.0 and v5.0 have their own handlers.
    for (Generation g : {Generation::V30, Generation::V50}) {
        PageRig other(g);
        other.click("btnSelectAll");
        QVERIFY(other.cell(presetLayout(g).cells)->isChecked());
        QCOMPARE(other.currentText(other.s("cbVolbaRezimu")), placeholder);
    }
}

// Picking an effect rewrites the grid and time step, drops the file name from the title and fires
// gridChanged once. Non-effect entries change nothing, and the placeholder leaves the list only
// while it is dropped down.
void PresetPageTest::effects() {
    PageRig rig(Generation::V30);
    rig.page->setWindowTitle("RC Kolvex konfigurátor - a.r30");
    rig.changes->clear();
    rig.choose("cbVolbaRezimu30", rig.entryOf("cbVolbaRezimu30", "Maják"));
    QCOMPARE(rig.page->windowTitle(), "RC Kolvex konfigurátor");
    QCOMPARE(rig.page->grid().timeAxe(), 75);
    QCOMPARE(rig.find<QSpinBox>("udCasovaOsa30")->value(), 75);
    QCOMPARE(rig.find<QLineEdit>("eCasovaOsa30")->text(), "Časová osa - 75 ms / sloupec");
    // Diagonal lines: output r in columns r, r + 4, ...
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 20; ++c)
            QCOMPARE(rig.cell((c - 1) * 4 + r)->isChecked(), (c - r) % 4 == 0);
    QCOMPARE(rig.changes->count(), 1);

    // The separator and the placeholder change nothing.
    const PresetGrid before = rig.page->grid();
    rig.choose("cbVolbaRezimu30", rig.entryOf("cbVolbaRezimu30", "-"));
    QCOMPARE(rig.page->grid(), before);

    // Drop-down removes the placeholder, close-up without a choice puts it back.
    rig.click("btnSelectAll");
    QCOMPARE(rig.currentText("cbVolbaRezimu30"), placeholder);
    // invokeMethod calls the slots by name, so they must stay invokable under these exact names. A
    // missing one would return false silently and only the checks after it would fail.
    QMetaObject::invokeMethod(rig.page, "cbVolbaRezimuDropDown");
    QCOMPARE(rig.find<QComboBox>("cbVolbaRezimu30")->count(), 13);
    QCOMPARE(rig.find<QComboBox>("cbVolbaRezimu30")->currentIndex(), -1);
    QMetaObject::invokeMethod(rig.page, "cbVolbaRezimu30CloseUp");
    QCOMPARE(rig.currentText("cbVolbaRezimu30"), placeholder);

    // With the placeholder first, the entry after it is effect 0.
    rig.choose("cbVolbaRezimu30", 1);
    QCOMPARE(rig.page->grid().timeAxe(), 50);
    QVERIFY(rig.cell(41)->isChecked()); // output 1, column 11

    // v5.0's second effect keeps the lower bound; v4.0's "Maják" is 25 ms.
    PageRig v50(Generation::V50);
    // A fresh V50 page has no placeholder in front, so index 1 is its second effect. It sets
    // on/off mode 3, and the combo follows the grid.
    v50.choose("cbVolbaRezimu50", 1);
    QCOMPARE(v50.page->grid().timeAxe(), 50);
    QCOMPARE(v50.page->grid().onOff(), 3);
    QCOMPARE(v50.find<QComboBox>("cbZapVyp50")->currentIndex(), 3);
    PageRig v40(Generation::V40);
    v40.choose("cbVolbaRezimu40", v40.entryOf("cbVolbaRezimu40", "Maják"));
    QCOMPARE(v40.page->grid().timeAxe(), 25);
    // Picking an effect shows no message box.
    QVERIFY(v40.boxTexts().empty());
}

// From the default step of 100 ms, one step up gives 105 and emits timeStepChanged with the new
// value. The ruler labels sit at 5, 10, 15 and 20 columns, so a step of 500 gives 2500 to 10000
// ms. Stepping up from 500 stays at 500.
void PresetPageTest::timeStepAndRuler() {
    PageRig rig(Generation::V40);
    QSignalSpy steps(rig.page, &PresetPage::timeStepChanged);
    auto* upDown = rig.find<QSpinBox>("udCasovaOsa40");
    upDown->stepUp();
    QCOMPARE(rig.page->grid().timeAxe(), 105);
    QCOMPARE(steps.count(), 1);
    QCOMPARE(steps.takeFirst().at(0).toInt(), 105);
    upDown->setValue(500);
    QCOMPARE(rig.find<QLineEdit>("eCasovaOsa40")->text(), "Časová osa - 500 ms / sloupec");
    QCOMPARE(rig.rulers(), "[----------- 2500 ms -----------,|,----------- 5000ms -----------,|"
                           ",----------- 7500ms -----------,|,----------- 10000ms ----------]");
    upDown->stepUp();
    QCOMPARE(rig.page->grid().timeAxe(), 500);
}

// An effect that sets on/off mode 3 shows no notice. Only the user picking mode 0 shows one
// information box, and picking mode 4 afterwards adds none.
void PresetPageTest::switchingModeNotice() {
    PageRig rig(Generation::V40);
    rig.choose("cbVolbaRezimu40", rig.entryOf("cbVolbaRezimu40", "Poziční - letadla, heli, apd."));
    QCOMPARE(rig.page->grid().onOff(), 3);
    QVERIFY(rig.boxTexts().empty());
    rig.choose("cbZapVyp40", 0);
    QCOMPARE(rig.page->grid().onOff(), 0);
    QCOMPARE(rig.host.prompter().boxes.size(), std::size_t(1));
    QCOMPARE(rig.host.prompter().boxes[0].kind, BoxKind::Information);
    QCOMPARE(rig.boxTexts()[0], "Pro úspěšné spouštění programu po zapnutí napájení je potřeba v konfiguraci "
                                "nastavit: \"FailSafe - vypnut\"");
    rig.choose("cbZapVyp40", 4);
    QCOMPARE(rig.page->grid().onOff(), 4);
    QCOMPARE(rig.boxTexts().size(), std::size_t(1));
}

// A real mouse click on one cell flips only that cell. It keeps the picked effect and the window
// title and fires gridChanged once.
void PresetPageTest::cellClickTogglesOnlyThatCell() {
    PageRig rig(Generation::V40);
    rig.page->setWindowTitle("RC Kolvex konfigurátor - keep.r40");
    rig.choose("cbVolbaRezimu40", rig.entryOf("cbVolbaRezimu40", "Heli"));
    // The title is set again because picking the effect above removed the file name from it.
    rig.page->setWindowTitle("RC Kolvex konfigurátor - keep.r40");
    const PresetGrid before = rig.page->grid();
    rig.changes->clear();
    QTest::mouseClick(rig.cell(9), Qt::LeftButton);
    QCOMPARE(rig.page->grid().cell(9), !before.cell(9));
    for (int k = 1; k <= 160; ++k)
        if (k != 9) QCOMPARE(rig.page->grid().cell(k), before.cell(k));
    QCOMPARE(rig.currentText("cbVolbaRezimu40"), "Heli");
    QCOMPARE(rig.page->windowTitle(), "RC Kolvex konfigurátor - keep.r40");
    QCOMPARE(rig.changes->count(), 1);
}

// Writing an empty grid is refused with a box alone: no frame reaches the module and no result
// code is recorded.
void PresetPageTest::writeRefusalsTouchNoConverter() {
    PageRig rig(Generation::V40);
    rig.click("btnUnselectAll");
    rig.click("btnWRTDATA");
    QCOMPARE(rig.boxTexts(), std::vector<std::string>{"Nelze zapsat nenadefinované pole !!!"});
    QVERIFY(rig.host.module().receivedFrames().empty());
    QVERIFY(rig.host.resultCodes.empty());

    PageRig v50(Generation::V50);
    v50.choose("cbVolbaRezimu50", 0);
    v50.find<QSpinBox>("udCasovaOsa50")->setValue(50); // 500 ms on, 500 off: no question
    // With no answer queued, the question counts as No, so nothing is sent. After an answer of yes
    // is queued, the write goes through and reports code 4.
    v50.cell(24)->click(); // output 2 on again for 50 ms in column 12: the question, answered No
    v50.click("btnWRTDATA");
    QCOMPARE(v50.host.prompter().boxes.size(), std::size_t(1));
    QVERIFY(v50.host.prompter().boxes[0].question);
    QVERIFY(v50.host.module().receivedFrames().empty());
    v50.host.prompter().answers.push_back(true);
    v50.click("btnWRTDATA");
    QCOMPARE(v50.host.resultCodes, std::vector<std::uint8_t>{4});
}

// For each generation, a successful write reports code 4, shows the success box and stores the
// written grid as the settings file. The settings file must not exist before the write.
void PresetPageTest::writeStoresSettingsAfterTheToken() {
    for (Generation g : allGenerations) {
        PageRig rig(g);
        rig.choose(rig.s("cbVolbaRezimu"), 1);
        rig.find<QSpinBox>(rig.s("udCasovaOsa"))->setValue(300);
        rig.cell(1)->click();
        const PresetGrid written = rig.page->grid();
        QVERIFY(!QFile::exists(settingsFilePath(rig.folder, g)));
        rig.host.prompter().answers.push_back(true); // v5.0 may ask about the relays
        rig.click("btnWRTDATA");
        QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{4});
        QCOMPARE(rig.boxTexts().back(), "Předvolby byly do RC Kolvex úspěšně zapsány !");
        QCOMPARE(loadPresets(rig.folder, g), written);
        // The last frame the module received equals presetFrame of the grid with its final element
        // dropped.
        auto frame = presetFrame(written);
        frame.pop_back();
        QCOMPARE(rig.host.module().receivedFrames().back(), frame);

        // A restart shows them.
        PageRig again(g, rig.folder);
        QCOMPARE(again.page->grid(), written);
    }
}

// A CRC fault in the fake module makes the write report code 21 and leaves no settings file
// behind.
void PresetPageTest::writeFailureKeepsSettings() {
    PageRig rig(Generation::V40);
    rig.host.module().faults().crcError = true;
    rig.click("btnWRTDATA");
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{21});
    QVERIFY(!QFile::exists(settingsFilePath(rig.folder, Generation::V40)));
}

// Fills the fake module's memory and reads it back. Twenty bytes from address 48 are cleared
// first, so only the two set bytes can produce checked cells. The checks expect exactly cells 1
// and 16, plus the listed step, mode, PWM and limit values.
void PresetPageTest::readShowsTheModule() {
    PageRig rig(Generation::V40);
    auto& eeprom = rig.host.module().eeprom();
    for (int a = 48; a <= 67; ++a)
        eeprom[a] = 0;
    eeprom[48] = 0x01;
    eeprom[49] = 0x80;
    eeprom[68] = 40;
    eeprom[69] = 5;
    eeprom[70] = 4;
    eeprom[71] = 2;
    eeprom[72] = 9;
    rig.click("btnREADDATA");
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{3});
    for (int k = 1; k <= 160; ++k)
        QCOMPARE(rig.cell(k)->isChecked(), k == 1 || k == 16);
    QCOMPARE(rig.find<QSpinBox>("udCasovaOsa40")->value(), 200);
    QCOMPARE(rig.find<QComboBox>("cbZapVyp40")->currentIndex(), 5);
    QCOMPARE(rig.find<QComboBox>("cbPWM")->currentIndex(), 4);
    QCOMPARE(rig.find<QLineEdit>("eMinPWM")->text(), "MIN PWM: 20%");
    QCOMPARE(rig.find<QLineEdit>("eMaxPWM")->text(), "MAX PWM: 90%");
    // The brightness update ran: mode 4 puts the stick in the middle.
    QVERIFY(rig.find<QSlider>("tbSim")->isEnabled());
    QCOMPARE(rig.find<QSlider>("tbSim")->value(), 80);
    QCOMPARE(rig.boxTexts().back(), "Předvolby byly z RC Kolvex úspěšně vyčteny !");

    // A failed read changes nothing.
    const PresetGrid before = rig.page->grid();
    // A read with a wrong checksum reports code 21 and keeps the old grid, even though the
    // module's memory was changed.
    rig.host.module().faults().wrongReadChecksum = true;
    eeprom[48] = 0xFF;
    rig.click("btnREADDATA");
    QCOMPARE(rig.host.resultCodes.back(), std::uint8_t(21));
    QCOMPARE(rig.page->grid(), before);
}

// Drives the PWM mode list and checks panel colours, which controls are enabled, the stick
// position and both LED colours.
void PresetPageTest::brightness() {
    PageRig rig(Generation::V40);
    // Both slots are run first so the panels and the controls start in the state they take when
    // the page is activated.
    QMetaObject::invokeMethod(rig.page, "FormActivatePanels");
    QMetaObject::invokeMethod(rig.page, "cbPWMChange");
    const auto panelColour = [&](int n) {
        return rig.find<QFrame>("Panel" + QString::number(n))->palette().color(QPalette::Window);
    };
    auto* stick = rig.find<QSlider>("tbSim");
    QCOMPARE(panelColour(1), QColor(Qt::white));
    QVERIFY(!stick->isEnabled());
    QVERIFY(!rig.find("udPwmMin")->isEnabled());

    // Modes 3 and 4 enable the stick and the limit edits. In mode 3, LED 1 follows the stick, from
    // pale at 0 to full blue at 160.
    rig.choose("cbPWM", 3);
    QCOMPARE(rig.page->grid().pwm(), 3);
    QCOMPARE(panelColour(4), QColor(222, 222, 222));
    QVERIFY(stick->isEnabled());
    QVERIFY(rig.find("eMaxPWM")->isEnabled());
    QCOMPARE(stick->value(), 0);
    QCOMPARE(rig.page->led1Colour(), QColor(160, 160, 255));
    QCOMPARE(rig.page->led2Colour(), QColor(160, 160, 255));
    stick->setValue(160);
    QCOMPARE(rig.page->led1Colour(), QColor(0, 0, 255));

    // Mode 4 centres the stick at 80 and keeps LED 2 at full blue while LED 1 follows the stick.
    rig.choose("cbPWM", 4);
    QCOMPARE(stick->value(), 80);
    QCOMPARE(rig.page->led1Colour(), QColor(0, 0, 255));
    QCOMPARE(rig.page->led2Colour(), QColor(0, 0, 255));
    stick->setValue(0);
    QCOMPARE(rig.page->led1Colour(), QColor(160, 160, 255));
    QCOMPARE(rig.page->led2Colour(), QColor(0, 0, 255));
    rig.choose("cbPWM", 5);
    QCOMPARE(rig.page->led1Colour(), QColor(160, 160, 255));

    // Modes 1 and 0 disable the stick again.
    rig.choose("cbPWM", 1);
    QVERIFY(!stick->isEnabled());
    QCOMPARE(panelColour(2), QColor(222, 222, 222));
    rig.choose("cbPWM", 0);
    QCOMPARE(panelColour(3), QColor(Qt::white));
    QVERIFY(!stick->isEnabled());
    QCOMPARE(rig.page->led2Colour(), QColor(0, 0, 255));

    // Cross bounds of the limits.
    rig.choose("cbPWM", 3);
    // The two limits keep a gap of 10: a minimum of 50 raises the maximum's lower bound to 60, and
    // a maximum of 40 lowers the minimum's upper bound to 30.
    rig.find<QSpinBox>("udPwmMin")->setValue(50);
    QCOMPARE(rig.find<QSpinBox>("udPwmMax")->minimum(), 60);
    QCOMPARE(rig.find<QLineEdit>("eMinPWM")->text(), "MIN PWM: 50%");
    rig.find<QSpinBox>("udPwmMin")->setValue(0);
    rig.find<QSpinBox>("udPwmMax")->setValue(40);
    QCOMPARE(rig.find<QSpinBox>("udPwmMin")->maximum(), 30);
    QCOMPARE(rig.page->grid().pwmMax(), 40);
    QCOMPARE(rig.find<QLineEdit>("eMaxPWM")->text(), "MAX PWM: 40%");
}

// Saving appends the .r40 extension to the chosen name, puts the file name in the title and resets
// the effect list to the placeholder.
void PresetPageTest::filesSaveAndOpen() {
    PageRig rig(Generation::V40);
    QTemporaryDir files;
    rig.choose("cbVolbaRezimu40", rig.entryOf("cbVolbaRezimu40", "Heli"));
    rig.choose("cbPWM", 2);
    rig.chosenFile = files.filePath("abc");
    rig.click("btnSaveFile");
    QCOMPARE(rig.dialogs, QStringList{"save RC Kolvex v4.0 (*.r40)"});
    QVERIFY(QFile::exists(files.filePath("abc.r40")));
    QCOMPARE(rig.page->windowTitle(), "RC Kolvex konfigurátor - abc.r40");
    QCOMPARE(rig.currentText("cbVolbaRezimu40"), placeholder);
    const PresetGrid saved = rig.page->grid();

    // Overwriting asks; No keeps the file.
    rig.choose("cbVolbaRezimu40", rig.entryOf("cbVolbaRezimu40", "Knight Rider - K.I.T.T. efekt"));
    rig.chosenFile = files.filePath("abc.r40");
    rig.page->setWindowTitle("x");
    // The file exists and no answer is queued, so the overwrite question is answered No: the file
    // and the unchanged title "x" are kept.
    rig.click("btnSaveFile");
    QCOMPARE(rig.boxTexts().back(), "Soubor \"" + files.filePath("abc.r40").toStdString() +
                                        "\" již existuje,\r\rskutečně jej chcete přepsat ?");
    QCOMPARE(rig.page->windowTitle(), "x");
    rig.host.prompter().answers.push_back(true);
    rig.click("btnSaveFile");
    QCOMPARE(rig.currentText("cbVolbaRezimu40"), "Knight Rider - K.I.T.T. efekt"); // it holds a full stop
    QCOMPARE(rig.page->windowTitle(), "RC Kolvex konfigurátor - abc.r40");

    // Open the first one back into another page: the brightness limits stay as they were.
    QVERIFY(savePresetFile(files.filePath("heli.r40"), saved));
    PageRig other(Generation::V40);
    other.choose("cbPWM", 3);
    other.find<QSpinBox>("udPwmMin")->setValue(30);
    other.chosenFile = files.filePath("heli.r40");
    other.changes->clear();
    other.click("btnOpenFile");
    QCOMPARE(other.page->grid().pwmMin(), 30);
    PresetGrid expected = saved;
    expected.setPwmLimits(30, 100);
    QCOMPARE(other.page->grid(), expected);
    QCOMPARE(other.currentText("cbVolbaRezimu40"), placeholder);
    QCOMPARE(other.page->windowTitle(), "RC Kolvex konfigurátor - heli.r40");
    QCOMPARE(other.find<QComboBox>("cbPWM")->currentIndex(), 2);
    QVERIFY(!other.find<QSlider>("tbSim")->isEnabled()); // the brightness update ran
    QCOMPARE(other.changes->count(), 1);

    // A time step the file cannot hold: asked first, No saves nothing.
    rig.find<QSpinBox>("udCasovaOsa40")->setValue(300);
    rig.chosenFile = files.filePath("long.r40");
    rig.click("btnSaveFile");
    QVERIFY(rig.boxTexts().back().find("255 ms") != std::string::npos);
    QVERIFY(!QFile::exists(files.filePath("long.r40")));
}

// Each unreadable file gives its own box kind and text and leaves the grid and title as they were.
// A cancelled dialog shows no box, so the count stays at the four boxes from the cases.
void PresetPageTest::fileRefusals() {
    QTemporaryDir files;
    QVERIFY(savePresetFile(files.filePath("old.r30"), PresetGrid(Generation::V30)));
    // Opening for writing creates an empty file. The temporary QFile closes it at the end of the
    // statement.
    QFile(files.filePath("empty.r40")).open(QIODevice::WriteOnly);

    PageRig rig(Generation::V40);
    rig.page->setWindowTitle("RC Kolvex konfigurátor");
    const PresetGrid before = rig.page->grid();
    struct Case {
        QString file;
        BoxKind kind;
        std::string text;
    };
    const QString r30 = files.filePath("old.r30");
    const QString missing = files.filePath("none.r40");
    const QString empty = files.filePath("empty.r40");
    const QString fifo = files.filePath("fifo.r40");
    // mkfifo creates a POSIX named pipe, which is not a regular file, so the page must refuse it
    // without blocking on a read.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const Case& c :
         {Case{r30, BoxKind::Warning, fileWrongVersionText(r30)},
          Case{missing, BoxKind::Error, fileNotFoundText(missing)},
          Case{empty, BoxKind::Error, fileHoldsNoDataText(empty)},
          Case{fifo, BoxKind::Error,
               "Otevíraný soubor \"" + fifo.toStdString() + "\" nelze přečíst !!!\rnení obyčejný soubor"}}) {
        rig.chosenFile = c.file;
        rig.click("btnOpenFile");
        QCOMPARE(rig.host.prompter().boxes.back().kind, c.kind);
        QCOMPARE(rig.boxTexts().back(), c.text);
        QCOMPARE(rig.page->grid(), before);
        QCOMPARE(rig.page->windowTitle(), "RC Kolvex konfigurátor");
    }
    rig.chosenFile.clear(); // cancelled
    rig.click("btnOpenFile");
    QCOMPARE(rig.boxTexts().size(), std::size_t(4));
}

// Moving the mouse over these edits gives them focus with the cursor at the start. The window is
// shown and exposed first because focus needs a visible window.
void PresetPageTest::hoverTakesFocus() {
    PageRig rig(Generation::V40);
    rig.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.widget.get()));
    for (const char* name : {"eCasovaOsa40", "eMinPWM"}) {
        auto* edit = rig.find<QLineEdit>(name);
        // Both the edit and its parent are enabled so that a disabled state cannot block the focus
        // change.
        edit->setEnabled(true);
        edit->parentWidget()->setEnabled(true);
        QVERIFY(!edit->hasFocus());
        QTest::mouseMove(edit, QPoint(10, 5));
        // QTRY_VERIFY polls while the event loop runs, because focus arrives through queued
        // events.
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->cursorPosition(), 0);
    }
}

// Creates the application object and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(PresetPageTest)
#include "presetpage_qtest.moc"

// Picking with the arrow keys leaves the placeholder in the list, so set/clear/invert can put a second
// one in front: the effect is still the one named by the chosen entry.
void PresetPageTest::effectByKeyboardBehindTwoPlaceholders() {
    // After select all, Down moves from the placeholder to the first effect. Clear then puts a
    // second placeholder in front, giving 15 entries.
    PageRig rig(Generation::V40);
    rig.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.widget.get()));
    auto* list = rig.find<QComboBox>("cbVolbaRezimu40");
    rig.click("btnSelectAll");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), "Antikolizní - letadla, heli, apd.");
    rig.click("btnUnselectAll");
    QCOMPARE(list->count(), 15);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down); // the second placeholder: nothing
    QVERIFY(!rig.page->grid().anySet());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), "Antikolizní - letadla, heli, apd.");
    // The first effect sets a 50 ms step and on/off mode 2, and its pattern includes cell 81,
    // which is (11-1)*8+1.
    QCOMPARE(rig.page->grid().timeAxe(), 50);
    QCOMPARE(rig.page->grid().onOff(), 2);
    QVERIFY(rig.cell(81)->isChecked()); // output 1, column 11
    QVERIFY(!rig.cell(1)->isChecked());
}

// The user opens the list over the placeholder and picks an effect with the mouse or the keyboard:
// the effect is applied and stays selected; closing the list without a pick brings the placeholder back.
void PresetPageTest::effectPickedFromTheOpenList() {
    // Opens the real popup and picks with the mouse, with Return, and with Escape.
    PageRig rig(Generation::V40);
    rig.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.widget.get()));
    auto* list = rig.find<QComboBox>("cbVolbaRezimu40");
    QAbstractItemView* view = list->view();
    // Waits until the popup window is exposed, so clicks and keys reach a visible view.
    const auto open = [&] {
        list->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    };
    rig.click("btnSelectAll");
    QCOMPARE(list->currentText(), placeholder);

    open();
    QCOMPARE(list->count(), 13); // the placeholder is gone while the list is open
    const QRect heli = view->visualRect(view->model()->index(list->findText("Heli"), 0));
    QTest::mouseMove(view->viewport(), heli.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, heli.center());
    QTRY_VERIFY(!view->isVisible());
    // qWait(0) lets the events queued when the popup closes run before the checks, so the list's
    // final text and entry count are the ones compared.
    QTest::qWait(0);
    QCOMPARE(list->currentText(), "Heli");
    QCOMPARE(list->count(), 13);
    // Cell 1 set and cell 3 clear is the pattern the checks expect for the "Heli" effect on V40.
    QVERIFY(rig.cell(1)->isChecked()); // output 1, column 1
    QVERIFY(!rig.cell(3)->isChecked());
    QCOMPARE(rig.page->grid().timeAxe(), 50);

    rig.click("btnUnselectAll");
    open();
    view->setCurrentIndex(view->model()->index(list->findText("Maják"), 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
    QTest::qWait(0);
    QCOMPARE(list->currentText(), "Maják");
    QCOMPARE(rig.page->grid().timeAxe(), 25);
    // "Maják" on V40 sets a 25 ms step and cell 9, which is output 1 in column 2.
    QVERIFY(rig.cell(9)->isChecked()); // output 1, column 2

    rig.click("btnUnselectAll");
    open();
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!view->isVisible());
    QTest::qWait(0);
    // Escape closes the popup without a pick: the placeholder comes back as the only extra entry
    // and the grid stays empty.
    QCOMPARE(list->currentText(), placeholder);
    QCOMPARE(list->count(), 14);
    QVERIFY(!rig.page->grid().anySet());
}
