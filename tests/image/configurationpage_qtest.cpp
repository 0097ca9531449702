/*
 * Drives the configuration page through its widgets over a virtual module. It checks the controls
 * as built, how some lists enable other controls, the hex frame a write sends, the defaults
 * button, reads, and when the settings file is written. PageRig builds the page through the
 * window's factory after pointing the settings folder variable at a temporary folder, so each test
 * loads and saves only its own file. The SyncOperationHost records the frames the module received,
 * the result codes and the message boxes. Many tests first set a list to another index, so that
 * the change under test really fires its handler.
 */
#include "settings/SettingsFile.h"
#include "app/ui/PageFactories.h"
#include "image/ConfigurationOperations.h"
#include "image/ConfigurationSettings.h"
#include "image/ui/ConfigurationPage.h"
#include "image/ui/NeutralBandBar.h"
#include "support/SyncOperationHost.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

using namespace kolvex;
using kolvex::test::SyncOperationHost;

// Lets Generation be a QTest data column, filled by addGenerationRows and read back by QFETCH.
Q_DECLARE_METATYPE(kolvex::Generation)

namespace {

// Texts of the message boxes shown after a write, after a read and around the defaults button.
// They are compared exactly with what the prompter records.
const std::string writtenText = "Konfigurace byla do RC Kolvex úspěšně zapsána !";
const std::string readText = "Konfigurace byla z RC Kolvex úspěšně vyčtena !";
const std::string defaultsQuestion =
    "Opravdu si přejete změnit jednotlivé položky nastavení do výchozích hodnot?";
const std::string defaultsDone =
    "Nastavení bylo uvedeno do výchozích hodnot. Nyní je potřeba konfiguraci zapsat do RC Kolvex.";

// Object names are the control stem plus this suffix, so "btnWRTCFG" + suffix(g) finds the write
// button of generation g.
QString suffix(Generation generation) {
    const std::string_view s = nameSuffix(generation);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Firmware the virtual module reports unless a test gives its own. The empty return is reached
// only for a value outside the three enumerators.
std::string defaultFirmware(Generation generation) {
    switch (generation) {
    case Generation::V30:
        return "5.1";
    case Generation::V40:
        return "2.5";
    case Generation::V50:
        return "1.2";
    }
    return {};
}

// A "Konfigurace" page as the window builds it, over a virtual module, with its settings in a
// folder of its own (or a given one, to see what a restart finds).
struct PageRig {
    // dir is declared before folder, so its path exists when folder is set up from it. The
    // environment variable is set before the factory runs, because the page shows the folder's
    // settings as soon as it is built.
    explicit PageRig(Generation g, std::string fw = {}, QString settings = {})
        : generation(g)
        , host(std::string(hardwareVersion(g)), fw.empty() ? defaultFirmware(g) : fw)
        , folder(settings.isEmpty() ? dir.path() : settings) {
        qputenv(settingsFolderVariable, folder.toLocal8Bit());
        widget.reset(createConfigurationPage(g, host, nullptr));
        // widget keeps ownership. page is a borrowed pointer and is null if the factory returns
        // some other type.
        page = qobject_cast<ConfigurationPage*>(widget.get());
    }

    template <typename T = QWidget> T* find(const QString& name) const {
        T* found = widget->findChild<T*>(name);
        // A missing control stops the whole run and names it, instead of handing a null pointer to
        // the caller.
        if (!found) qFatal("no %s on the page", qPrintable(name));
        return found;
    }
    QComboBox* list(const QString& name) const { return find<QComboBox>(name); }
    QSlider* bar(const QString& name) const { return find<QSlider>(name); }
    void click(const char* stem) const { find<QAbstractButton>(stem + suffix(generation))->click(); }

    std::vector<std::string> frames() const { return host.rig.module->receivedFrames(); }
    // The hex frame that followed "WRITE"; empty when none went out.
    std::string writeFrame() const {
        const auto frames = this->frames();
        const auto write = std::find(frames.begin(), frames.end(), "WRITE");
        // Both checks are needed: "WRITE" as the last frame, with nothing after it, yields an
        // empty string rather than a read past the end.
        return write != frames.end() && write + 1 != frames.end() ? *(write + 1) : std::string();
    }
    std::vector<std::string> boxTexts() const { return host.rig.prompter.texts(); }
    // Path of this rig's settings file; tests check whether it exists or compare its content.
    QString settingsPath() const { return settingsFilePath(folder, generation); }

    Generation generation;
    QTemporaryDir dir;
    SyncOperationHost host;
    QString folder;
    std::unique_ptr<QWidget> widget;
    ConfigurationPage* page = nullptr;
};

ConfigValues valuesOf(Generation generation, std::initializer_list<std::pair<const char*, int>> pairs) {
    // Starts from the initial configuration, so keys not named keep their initial values and the
    // result is a complete set.
    ConfigValues values = initialConfiguration(generation);
    for (const auto& [key, value] : pairs)
        values.set(key, value);
    return values;
}

QByteArray fileContent(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // QVERIFY inside this void helper records a failure and returns from the helper only. The
    // caller goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// What a limit bar reads back after a write: the byte is (distance from the inner end) div 32.
int quantised(const char* key, int position) {
    const std::string_view k(key);
    // Integer division rounds toward the inner end. 1001 lies 375 below 1376, 375 / 32 = 11,
    // giving 1024. For the upper bar, 2100 lies 468 above 1632, 468 / 32 = 14, giving 2080.
    if (k.starts_with("StickLeft")) return 1376 - 32 * ((1376 - position) / 32);
    if (k.starts_with("StickRight")) return 1632 + 32 * ((position - 1632) / 32);
    // Every key other than the stick limits comes back exactly as written.
    return position;
}

// One combo box: its object name, its item texts in order, and the index it shows right after
// construction.
struct ListItems {
    const char* name;
    QStringList items;
    int initial;
};

// Item lists shared by several generations and lists. They are compared character for character,
// spacing included.
const QStringList initFlash{"Inicializač. blik - vypnut", "Inicializač. blik - zapnut"};
const QStringList failSafe{"FailSafe - vypnut", "FailSafe - zapnut", "FailSafe - HOLD"};
const QStringList corner{"\"Corner\" - pomalý", "\"Corner\" - normal", "\"Corner\" - rychlý"};
const QStringList delay{"Prodleva směrov. - vyp.", "Prodleva směrov. - 2s", "Prodleva směrov. - 4s",
                        "Prodleva směrov. - 6s"};
const QStringList confTrans{"Konf. vysílačem - vyp.", "Konf. vysílačem - zap."};
const QStringList reverse{"Revers - vypnut", "Revers - zapnut"};
const QStringList neutral{"Neutrál - malý", "Neutrál - střední", "Neutrál - velký"};
const QStringList calStick{"Knipl - výchozí", "Knipl - kalibrovaný"};
const QStringList init30{"Čas inicializ.- 250 ms", "Čas inicializ.- 500 ms", "Čas inicializ. - 1000 ms",
                         "Čas inicializ. - 2000 ms"};

// Expected combo boxes for each generation. The initial index is the page's state before any
// settings or values are applied, and the defaults button returns to these same indices.
const std::map<Generation, std::vector<ListItems>> pageLists{
    {Generation::V30,
     {{"cbProg30",
       {"Program č.0 - PC", "Program č.1", "Program č.2", "Program č.3", "Program č.4", "Program č.5"},
       0},
      {"cbInicializace30", init30, 1},
      {"cbFailSafe30", failSafe, 1},
      {"cbInicBlik30", initFlash, 1},
      {"cbCornerSpeed30", corner, 1},
      {"cbProdlevaSmerovkyTime30", delay, 0},
      {"cbNastavVysilacem30", confTrans, 1},
      {"cbReverse30", reverse, 0},
      {"cbNeutral30", neutral, 1},
      {"cbCalKnipl30", calStick, 0}}},
    {Generation::V40,
     {{"cbProg40",
       {"Prog. č.0 - PC", "Prog. č.1 - Auto světla", "Prog. č.2 - Zvuk", "Prog. č.3 - Měření"},
       0},
      {"cbInicializace40",
       {"Čas inicializ. - 250 ms", "Čas inicializ.- 500 ms", "Čas inicializ. - 1000 ms",
        "Čas inicializ. - 2000 ms", "Zobrazit aktualní napětí"},
       1},
      {"cbInicBlik40", initFlash, 1},
      {"cbFailSafe40", failSafe, 1},
      {"cbNastavVysilacem40", confTrans, 1},
      {"cbIndikacniLED40", {"Rx LED - vypnuta", "Rx LED - zapnuta"}, 1},
      {"cbVoltageGuard40", {"Nehlídat palub.napětí", "Hlídat palub.napětí --->"}, 0},
      {"cbSmerovky_OnOff40", {"\"Corner\" + směrovky", "Pouze \"Corner\""}, 0},
      {"cbCornerSpeed40", corner, 1},
      {"cbVarovneSmerovkyTime40",
       {"Var.směrovky - Vyp.", "Var.směrovky - 10s", "Var.směrovky - 20s", "Var.směrovky - 30s"},
       1},
      {"cbProdlevaSmerovkyTime40", delay, 0},
      {"cbSoundSpeed40",
       {"Zvuk - zpomalit 4x", "Zvuk - zpomalit 2x", "Zvuk - normal", "Zvuk - zrychlit 2x",
        "Zvuk - zrychlit 4x"},
       2},
      {"cbEngineType40", {"Benzín", "Diesel", "Parní", "Siréna"}, 0},
      {"cbCylinder40", {"Počet válců - 2", "Počet válců - 4", "Počet válců - 6"}, 2},
      {"cbTimeOff40", {"Čas zhasnutí po - 10s", "Čas zhasnutí po - 30s", "Čas zhasnutí po - 1min"}, 0},
      {"cbEngineShutDown40",
       {"Rychl. zhasnutí - pomalá", "Rychl. zhasnutí - střední", "Rychl. zhasnutí - rychlá"},
       1},
      {"cbControl40", {"Pozice neutrálu - střed", "Pozice neutrálu - kraj"}, 0},
      {"cbReverse40_0", reverse, 0},
      {"cbReverse40_1", reverse, 0},
      {"cbNeutral40", neutral, 1},
      {"cbCalKnipl40", calStick, 0}}},
    {Generation::V50,
     {{"cbInicializace50", init30, 1},
      {"cbFailSafe50", failSafe, 1},
      {"cbReverse50", reverse, 0},
      {"cbNeutral50", neutral, 1},
      {"cbCalKnipl50", calStick, 0}}},
};

// The names of one input's lower and upper limit bars, its neutral band and its three scale
// labels.
struct BarNames {
    QString lower;
    QString upper;
    QString neutral;
    QStringList scale;
};

// V4.0 has two inputs. The _1 bars carry the Stick*1 values and the _0 bars Stick*2, as
// settingsLoadRunsHandlers shows, and bars[0] is the _1 set.
const std::map<Generation, std::vector<BarNames>> pageBars{
    {Generation::V30, {{"tbLeft30", "tbRight30", "tbNeutral30", {"lbl800v30", "lbl1500v30", "lbl2200v30"}}}},
    {Generation::V40,
     {{"tbLeft40_1", "tbRight40_1", "tbNeutral40_1", {"lbl800in1", "lbl1500in1", "lbl2200in1"}},
      {"tbLeft40_0", "tbRight40_0", "tbNeutral40_0", {"lbl800in2", "lbl1500in2", "lbl2200in2"}}}},
    {Generation::V50, {{"tbLeft50", "tbRight50", "tbNeutral50", {"lbl800v50", "lbl1500v50", "lbl2200v50"}}}},
};

// Tooltip and status tip a limit bar must show at a given position.
QString barHint(int position) {
    return QStringLiteral("Nastavení meze kniplu pro stav Zapnuto - %1us").arg(position);
}

void addGenerationRows() {
    QTest::addColumn<Generation>("generation");
    QTest::newRow("v3.0") << Generation::V30;
    QTest::newRow("v4.0") << Generation::V40;
    QTest::newRow("v5.0") << Generation::V50;
}

} // namespace

// Each test slot with a _data companion runs once for every row that companion adds.
class ConfigurationPageTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAsBuilt_data() { addGenerationRows(); }
    void controlsAsBuilt();
    void firstStartShowsSettingsDefaults_data() { addGenerationRows(); }
    void firstStartShowsSettingsDefaults();
    void settingsLoadRunsHandlers();
    void programAndEngineEnabling_data();
    void programAndEngineEnabling();
    void calibrationEnablesBars_data();
    void calibrationEnablesBars();
    void neutralBand_data();
    void neutralBand();
    void barHintsFollowPositions_data() { addGenerationRows(); }
    void barHintsFollowPositions();
    void thresholdText();
    void hoverGivesThresholdTheArrowKeys();
    void writeFrameOfInitialValues_data();
    void writeFrameOfInitialValues();
    void defaultsButton_data() { addGenerationRows(); }
    void defaultsButton();
    void defaultsButtonDeclined();
    void missingSelectionRefusesWrite_data();
    void missingSelectionRefusesWrite();
    void writeReadRoundTrip_data();
    void writeReadRoundTrip();
    void failedReadLeavesPage_data();
    void failedReadLeavesPage();
    void settingsOnlyAfterSuccessToken_data();
    void settingsOnlyAfterSuccessToken();
    void restartShowsLastWrittenValues();
    void failedSaveStillReportsWrite();
    void erasedEepromRead_data() { addGenerationRows(); }
    void erasedEepromRead();
    void popupResetsFocusedBar_data();
    void popupResetsFocusedBar();
    void windowRunsCalibrationHandler();
};

void ConfigurationPageTest::controlsAsBuilt() {
    QFETCH(Generation, generation);
    SyncOperationHost host(std::string(hardwareVersion(generation)), defaultFirmware(generation));
    // Built directly with an empty folder string rather than through the factory, the page keeps
    // initialConfiguration instead of the settings defaults PageRig sees.
    ConfigurationPage page(generation, host, QString());

    for (const ListItems& expected : pageLists.at(generation)) {
        auto* list = page.findChild<QComboBox*>(expected.name);
        QVERIFY2(list, expected.name);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, expected.items);
        QCOMPARE(list->currentIndex(), expected.initial);
        QVERIFY(!list->isEditable());
    }
    for (const BarNames& names : pageBars.at(generation)) {
        auto* lower = page.findChild<QSlider*>(names.lower);
        auto* upper = page.findChild<QSlider*>(names.upper);
        QVERIFY(lower && upper);
        // Both limit bars span 480, fifteen steps of 32. The neutral band spans 1440–1568 around
        // 1504 and stays disabled.
        QCOMPARE(lower->minimum(), 896);
        QCOMPARE(lower->maximum(), 1376);
        QCOMPARE(lower->value(), 1248);
        QCOMPARE(upper->minimum(), 1632);
        QCOMPARE(upper->maximum(), 2112);
        QCOMPARE(upper->value(), 1760);
        QCOMPARE(lower->tickInterval(), 100);
        auto* band = page.findChild<NeutralBandBar*>(names.neutral);
        QVERIFY(band);
        QVERIFY(!band->isEnabled());
        QCOMPARE(band->minimum(), 1440);
        QCOMPARE(band->maximum(), 1568);
        const QStringList scaleTexts{"800us", "1500us", "2200us"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(page.findChild<QLabel*>(names.scale[i])->text(), scaleTexts[i]);
    }
    // Captions are found by text over all labels, because they carry no object name checked here.
    const QStringList captions =
        generation == Generation::V40 ? QStringList{"VSTUP1 --->", "VSTUP2 --->"} : QStringList{"VSTUP --->"};
    for (const QString& caption : captions) {
        const auto labels = page.findChildren<QLabel*>();
        QVERIFY2(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == caption; }),
                 qPrintable(caption));
    }
    const QString s = suffix(generation);
    QCOMPARE(page.findChild<QAbstractButton*>("btnREADCFG" + s)->text(),
             QStringLiteral("Vyčíst konfiguraci"));
    QCOMPARE(page.findChild<QAbstractButton*>("btnWRTCFG" + s)->text(), QStringLiteral("Zapsat konfiguraci"));
    QCOMPARE(page.findChild<QAbstractButton*>("btnDefault" + s)->text(), QStringLiteral("Výchozí nastavení"));
    if (generation == Generation::V40) {
        auto* upDown = page.findChild<QSpinBox*>("udRcs40");
        QVERIFY(upDown);
        QCOMPARE(upDown->minimum(), 30);
        QCOMPARE(upDown->maximum(), 55);
        QCOMPARE(upDown->value(), 45);
        QVERIFY(page.findChild<QLineEdit*>("eVoltage40")->isReadOnly());
    }
    QCOMPARE(page.values(), initialConfiguration(generation));
}

void ConfigurationPageTest::firstStartShowsSettingsDefaults() {
    QFETCH(Generation, generation);
    PageRig rig(generation);
    // A first start with no settings file shows settingsDefaultConfiguration, not the initial
    // values; this puts the bars at 1136 and 1872.
    QCOMPARE(rig.page->values(), settingsDefaultConfiguration(generation));
    // CalStick defaults to calibrated on v3.0 and v5.0 only, and so do the bars' enabling.
    const bool calibrated = generation != Generation::V40;
    for (const BarNames& names : pageBars.at(generation)) {
        QCOMPARE(rig.bar(names.lower)->value(), 1136);
        QCOMPARE(rig.bar(names.upper)->value(), 1872);
        QCOMPARE(rig.bar(names.lower)->isEnabled(), calibrated);
        QCOMPARE(rig.bar(names.lower)->toolTip(), barHint(1136));
        QCOMPARE(rig.bar(names.upper)->statusTip(), barHint(1872));
    }
    QVERIFY(!QFile::exists(rig.settingsPath())); // loading writes nothing
}

void ConfigurationPageTest::settingsLoadRunsHandlers() {
    QTemporaryDir dir;
    // One file mixes usable values with a non-numeric one, list indices out of range and a
    // position past the bar's end, each written with CRLF line ends.
    writeFile(settingsFilePath(dir.path(), Generation::V40),
              "[Configuration]\r\nProgram=3\r\nVoltageGuard=1\r\nVoltage=33\r\nCalStick=1\r\nNeutral=0\r\n"
              "StickLeft2=1000\r\nFailSafe=abc\r\nSoundSpeed=17\r\nNumCylinders=-4\r\nStickRight1=5000\r\n");
    PageRig rig(Generation::V40, {}, dir.path());
    // Program 3 is the measuring program, and it disables the guard list and the spin box even
    // though VoltageGuard is 1.
    QCOMPARE(rig.list("cbProg40")->currentIndex(), 3);
    QCOMPARE(rig.list("cbVoltageGuard40")->currentIndex(), 1);
    QVERIFY(!rig.list("cbVoltageGuard40")->isEnabled());
    QVERIFY(!rig.find("udRcs40")->isEnabled());
    // Voltage 33 is shown as 3.3 V, one decimal place per unit.
    QCOMPARE(rig.find<QLineEdit>("eVoltage40")->text(), QStringLiteral("Flash alarm pod 3.3 V"));
    QVERIFY(rig.bar("tbLeft40_0")->isEnabled());
    QCOMPARE(rig.bar("tbLeft40_0")->value(), 1000);
    QCOMPARE(rig.bar("tbLeft40_0")->toolTip(), barHint(1000));
    // Neutral 0 selects the small band, 1472–1536, on both inputs.
    QCOMPARE(rig.find<NeutralBandBar>("tbNeutral40_1")->selStart(), 1472);
    QCOMPARE(rig.find<NeutralBandBar>("tbNeutral40_0")->selEnd(), 1536);
    // Not a number: the default; out of the list or range: no selection, or the nearest end.
    QCOMPARE(rig.list("cbFailSafe40")->currentIndex(), 1);
    QCOMPARE(rig.list("cbSoundSpeed40")->currentIndex(), -1);
    QCOMPARE(rig.list("cbCylinder40")->currentIndex(), -1);
    QCOMPARE(rig.bar("tbRight40_1")->value(), 2112);
}

void ConfigurationPageTest::programAndEngineEnabling_data() {
    QTest::addColumn<int>("guard");
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("program");
    QTest::addColumn<QStringList>("enabled");
    const QStringList voltage{"cbVoltageGuard40", "udRcs40", "eVoltage40"};
    const QStringList lights{"cbSmerovky_OnOff40", "cbCornerSpeed40", "cbVarovneSmerovkyTime40",
                             "cbProdlevaSmerovkyTime40"};
    const QStringList sound{"cbSoundSpeed40", "cbEngineType40",     "cbCylinder40",
                            "cbTimeOff40",    "cbEngineShutDown40", "cbControl40"};
    // Columns: guard index, engine index, program index, and the exact set of governed controls
    // that must end up enabled.
    QTest::newRow("PC, guard off") << 0 << 0 << 0 << QStringList{"cbVoltageGuard40"};
    QTest::newRow("PC, guard on") << 1 << 0 << 0 << voltage;
    // Program 3 disables every governed control, including the guard controls turned on by index
    // 1.
    QTest::newRow("measuring disables the guard even when on") << 1 << 0 << 3 << QStringList{};
    QTest::newRow("lights") << 0 << 0 << 1 << QStringList{"cbVoltageGuard40"} + lights;
    QTest::newRow("sound, petrol") << 0 << 0 << 2 << QStringList{"cbVoltageGuard40"} + sound;
    // Engine 3 inside the sound program leaves only the speed and type lists of the sound group
    // enabled.
    QTest::newRow("sound, siren") << 1 << 3 << 2 << voltage + QStringList{"cbSoundSpeed40", "cbEngineType40"};
    QTest::newRow("siren outside the sound program")
        << 0 << 3 << 1 << QStringList{"cbVoltageGuard40"} + lights;
    // Program 9 lies outside the list, so there is no selection. Only the voltage group follows
    // the guard.
    QTest::newRow("no program selected") << 1 << 0 << 9 << voltage;
}

void ConfigurationPageTest::programAndEngineEnabling() {
    QFETCH(int, guard);
    QFETCH(int, engine);
    QFETCH(int, program);
    QFETCH(QStringList, enabled);
    const QStringList governed{"cbVoltageGuard40",
                               "udRcs40",
                               "eVoltage40",
                               "cbSmerovky_OnOff40",
                               "cbCornerSpeed40",
                               "cbVarovneSmerovkyTime40",
                               "cbProdlevaSmerovkyTime40",
                               "cbSoundSpeed40",
                               "cbEngineType40",
                               "cbCylinder40",
                               "cbTimeOff40",
                               "cbEngineShutDown40",
                               "cbControl40"};
    // Every governed control must be enabled exactly when the row lists it; the message names the
    // control and the route.
    const auto check = [&](PageRig& rig, const char* how) {
        for (const QString& name : governed)
            QVERIFY2(rig.find(name)->isEnabled() == enabled.contains(name),
                     qPrintable(name + " after " + how));
    };

    // The user picks the guard and the engine first, the program last.
    PageRig byUser(Generation::V40);
    byUser.list("cbVoltageGuard40")->setCurrentIndex(guard);
    byUser.list("cbEngineType40")->setCurrentIndex(engine);
    byUser.list("cbProg40")->setCurrentIndex(program);
    check(byUser, "user changes");

    // A read (or the settings) sets them all at once.
    PageRig byData(Generation::V40);
    byData.page->setValues(
        valuesOf(Generation::V40, {{"VoltageGuard", guard}, {"EngineType", engine}, {"Program", program}}));
    check(byData, "setting values");
}

void ConfigurationPageTest::calibrationEnablesBars_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<int>("calibration");
    QTest::addColumn<bool>("enabled");
    for (Generation g : allGenerations)
        for (int index : {0, 1, -1})
            QTest::addRow("v%s index %d", nameSuffix(g).data(), index) << g << index << (index == 1);
}

void ConfigurationPageTest::calibrationEnablesBars() {
    QFETCH(Generation, generation);
    QFETCH(int, calibration);
    QFETCH(bool, enabled);
    PageRig rig(generation);
    // 1 − |calibration| picks 0 for index 1 and 1 for index 0 or −1. So the second call always
    // changes the index and fires the handler.
    rig.list("cbCalKnipl" + suffix(generation))->setCurrentIndex(1 - std::abs(calibration)); // the other one
    rig.list("cbCalKnipl" + suffix(generation))->setCurrentIndex(calibration);
    for (const BarNames& names : pageBars.at(generation)) {
        QCOMPARE(rig.bar(names.lower)->isEnabled(), enabled);
        QCOMPARE(rig.bar(names.upper)->isEnabled(), enabled);
        for (const QString& label : names.scale)
            QCOMPARE(rig.find(label)->isEnabled(), enabled);
        // The neutral band stays disabled whatever the calibration.
        QVERIFY(!rig.find(names.neutral)->isEnabled());
    }
}

void ConfigurationPageTest::neutralBand_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    for (Generation g : allGenerations) {
        // Bands 64, 96 and 128 wide, each centred on 1504.
        QTest::addRow("v%s small", nameSuffix(g).data()) << g << 0 << 1472 << 1536;
        QTest::addRow("v%s middle", nameSuffix(g).data()) << g << 1 << 1456 << 1552;
        QTest::addRow("v%s large", nameSuffix(g).data()) << g << 2 << 1440 << 1568;
    }
}

void ConfigurationPageTest::neutralBand() {
    QFETCH(Generation, generation);
    QFETCH(int, index);
    QFETCH(int, start);
    QFETCH(int, end);
    const QString list = "cbNeutral" + suffix(generation);
    PageRig rig(generation);
    // The list is first set to the opposite end, so that setting the index under test always fires
    // the handler.
    rig.list(list)->setCurrentIndex(index == 2 ? 0 : 2);
    rig.list(list)->setCurrentIndex(index);
    for (const BarNames& names : pageBars.at(generation)) {
        QCOMPARE(rig.find<NeutralBandBar>(names.neutral)->selStart(), start);
        QCOMPARE(rig.find<NeutralBandBar>(names.neutral)->selEnd(), end);
    }
    // A list without a selection leaves the band as it was.
    rig.page->setValues(valuesOf(generation, {{"Neutral", 7}}));
    QCOMPARE(rig.list(list)->currentIndex(), -1);
    for (const BarNames& names : pageBars.at(generation)) {
        QCOMPARE(rig.find<NeutralBandBar>(names.neutral)->selStart(), start);
        QCOMPARE(rig.find<NeutralBandBar>(names.neutral)->selEnd(), end);
    }
}

void ConfigurationPageTest::barHintsFollowPositions() {
    QFETCH(Generation, generation);
    PageRig rig(generation);
    // Applying the initial values puts the bars at 1248 and 1760, and their tips follow.
    rig.page->setValues(initialConfiguration(generation));
    for (const BarNames& names : pageBars.at(generation)) {
        QCOMPARE(rig.bar(names.lower)->toolTip(),
                 QStringLiteral("Nastavení meze kniplu pro stav Zapnuto - 1248us"));
        QCOMPARE(rig.bar(names.lower)->statusTip(), rig.bar(names.lower)->toolTip());
        QCOMPARE(rig.bar(names.upper)->toolTip(), barHint(1760));
        rig.bar(names.lower)->setValue(901);
        // One page step adds 100, so the upper tip goes from 1760 to 1860.
        rig.bar(names.upper)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(rig.bar(names.lower)->toolTip(), barHint(901));
        QCOMPARE(rig.bar(names.upper)->statusTip(), barHint(1860));
    }
}

void ConfigurationPageTest::thresholdText() {
    // A default-constructed host and an empty folder string. Only the spin box and its text are
    // checked here.
    SyncOperationHost host;
    ConfigurationPage page(Generation::V40, host, QString());
    auto* edit = page.findChild<QLineEdit*>("eVoltage40");
    auto* upDown = page.findChild<QSpinBox*>("udRcs40");
    QCOMPARE(edit->text(), QStringLiteral("Flash alarm pod 4.5 V"));
    // Stepping 15 down from 45 reaches the minimum 30 exactly.
    upDown->stepBy(-15);
    QCOMPARE(upDown->value(), 30);
    QCOMPARE(edit->text(), QStringLiteral("Flash alarm pod 3.0 V"));
    // Voltage 99 is clamped to the spin box maximum 55, and values() then reports 55, not 99.
    page.setValues(valuesOf(Generation::V40, {{"Voltage", 99}}));
    QCOMPARE(upDown->value(), 55);
    QCOMPARE(edit->text(), QStringLiteral("Flash alarm pod 5.5 V"));
    QCOMPARE(page.values().value("Voltage"), 55);
}

void ConfigurationPageTest::hoverGivesThresholdTheArrowKeys() {
    PageRig rig(Generation::V40);
    rig.page->setValues(valuesOf(Generation::V40, {{"VoltageGuard", 1}}));
    rig.widget->show();
    auto* edit = rig.find<QLineEdit>("eVoltage40");
    auto* upDown = rig.find<QSpinBox>("udRcs40");
    // Focus starts elsewhere and the cursor away from 0, so both changes must come from the mouse
    // move alone.
    rig.list("cbProg40")->setFocus();
    edit->setCursorPosition(5);

    const QPointF inside(4, 4);
    QMouseEvent move(QEvent::MouseMove, inside, edit->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QCOMPARE(rig.widget->focusWidget(), upDown); // the edit's focus goes to its up-down
    QCOMPARE(edit->cursorPosition(), 0);
    // The key goes to whatever has focus now. One step up gives 46, shown as 4.6 V.
    QTest::keyClick(rig.widget->focusWidget(), Qt::Key_Up);
    QCOMPARE(upDown->value(), 46);
    QCOMPARE(edit->text(), QStringLiteral("Flash alarm pod 4.6 V"));
}

void ConfigurationPageTest::writeFrameOfInitialValues_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("frame");
    // Each row is the exact hex frame for the initial values of one generation and firmware.
    QTest::newRow("v4.0") << Generation::V40 << "2.5"
                          << "04011D000101010101002D000101000200020001000F0F0F00000100040404046E";
    QTest::newRow("v3.0 firmware 5.0") << Generation::V30 << "5.0"
                                       << "03010C00010101010001000100040440";
    // Firmware 4.9 gets the shorter frame, 26 characters against 32 for firmware 5.0;
    // windowRunsCalibrationHandler expects the same length.
    QTest::newRow("v3.0 firmware 4.9") << Generation::V30 << "4.9"
                                       << "0301090001010001010100014C";
    QTest::newRow("v5.0") << Generation::V50 << "1.2"
                          << "05010A000101000000010004041E";
}

void ConfigurationPageTest::writeFrameOfInitialValues() {
    QFETCH(Generation, generation);
    QFETCH(QString, firmware);
    QFETCH(QString, frame);
    PageRig rig(generation, firmware.toStdString());
    rig.page->setValues(initialConfiguration(generation));
    rig.click("btnWRTCFG");
    QCOMPARE(QString::fromStdString(rig.writeFrame()), frame);
    // Code 2 is the one recorded for a successful write, followed by the single box with
    // writtenText.
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{2});
    QCOMPARE(rig.boxTexts(), std::vector<std::string>{writtenText});
}

void ConfigurationPageTest::defaultsButton() {
    QFETCH(Generation, generation);
    PageRig rig(generation);
    // The prompter answers yes to the confirmation the defaults button asks for.
    rig.host.rig.prompter.answers = {true};

    // Every list at its last item, the bars and the threshold at an end.
    ConfigValues scrambled{generation, {}};
    for (const ConfigField& field : configLayout(generation).fields)
        scrambled.set(field.key, field.kind == ControlKind::List ? field.maximum : field.minimum);
    rig.page->setValues(scrambled);
    rig.click("btnDefault");

    QCOMPARE(rig.boxTexts(), (std::vector<std::string>{defaultsQuestion, defaultsDone}));
    QCOMPARE(rig.host.rig.prompter.boxes[0].kind, BoxKind::Confirmation);
    QCOMPARE(rig.host.rig.prompter.boxes[1].kind, BoxKind::Information);
    // The defaults change only the page; nothing is sent to the module.
    QVERIFY(rig.frames().empty());
    for (const ListItems& list : pageLists.at(generation))
        QCOMPARE(rig.list(list.name)->currentIndex(), list.initial); // the defaults equal the initial items
    const auto& bars = pageBars.at(generation);
    QCOMPARE(rig.bar(bars[0].lower)->value(), 1136);
    QCOMPARE(rig.bar(bars[0].upper)->value(), 1872);
    QCOMPARE(rig.bar(bars[0].lower)->toolTip(), barHint(1136));
    // The calibration went back to default limits: the bars are locked again.
    QVERIFY(!rig.bar(bars[0].lower)->isEnabled());
    if (generation == Generation::V40) {
        // The _0 input keeps the scrambled minimums, 896 and 1632. The spin box returns to 45 and
        // is disabled along with the sound list.
        QCOMPARE(rig.bar("tbLeft40_0")->value(), 896); // input 2 is left alone
        QCOMPARE(rig.bar("tbRight40_0")->value(), 1632);
        QCOMPARE(rig.find<QSpinBox>("udRcs40")->value(), 45);
        QCOMPARE(rig.find<QLineEdit>("eVoltage40")->text(), QStringLiteral("Flash alarm pod 4.5 V"));
        QVERIFY(!rig.find("udRcs40")->isEnabled());
        QVERIFY(!rig.list("cbSoundSpeed40")->isEnabled());
    }

    // From the page as built, the defaults give the known frame.
    PageRig fresh(generation);
    fresh.host.rig.prompter.answers = {true};
    fresh.page->setValues(initialConfiguration(generation));
    fresh.click("btnDefault");
    fresh.click("btnWRTCFG");
    const std::map<Generation, std::string> frameStart{
        {Generation::V30, "03010C000101010100010001000707"},
        {Generation::V40, "04011D000101010101002D000101000200020001000F0F0F0000010004040707"},
        {Generation::V50, "05010A00010100000001000707"}};
    const std::string frame = fresh.writeFrame();
    QVERIFY2(frame.starts_with(frameStart.at(generation)), frame.c_str());
    // The frame must be its expected prefix plus exactly one more pair.
    QCOMPARE(frame.size(), frameStart.at(generation).size() + 2);
    if (generation == Generation::V40) QVERIFY(frame.ends_with("04040707D9"));
}

void ConfigurationPageTest::defaultsButtonDeclined() {
    PageRig rig(Generation::V40);
    const ConfigValues before = valuesOf(Generation::V40, {{"Program", 2}, {"StickLeft1", 900}});
    rig.page->setValues(before);
    // Answering no ends the action after the question, with no second box and the page unchanged.
    rig.host.rig.prompter.answers = {false};
    rig.click("btnDefault");
    QCOMPARE(rig.boxTexts(), std::vector<std::string>{defaultsQuestion});
    QCOMPARE(rig.page->values(), before);
}

void ConfigurationPageTest::missingSelectionRefusesWrite_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QString>("key");
    QTest::newRow("v3.0 program") << Generation::V30 << "Program";
    QTest::newRow("v3.0 reverse") << Generation::V30 << "Reverse";
    QTest::newRow("v4.0 program") << Generation::V40 << "Program";
    QTest::newRow("v4.0 input 1 reverse") << Generation::V40 << "Reverse1";
    QTest::newRow("v4.0 sound speed") << Generation::V40 << "SoundSpeed";
    QTest::newRow("v5.0 initialisation") << Generation::V50 << "Initialization";
    QTest::newRow("v5.0 neutral") << Generation::V50 << "Neutral";
}

void ConfigurationPageTest::missingSelectionRefusesWrite() {
    QFETCH(Generation, generation);
    QFETCH(QString, key);
    PageRig rig(generation);
    // 200 lies past every list, so the named list loses its selection.
    rig.page->setValues(valuesOf(generation, {{key.toLatin1().constData(), 200}}));
    rig.click("btnWRTCFG");
    QCOMPARE(rig.boxTexts(), std::vector<std::string>{std::string(missingSelectionText)});
    QCOMPARE(rig.host.rig.prompter.boxes[0].kind, BoxKind::Warning);
    QVERIFY(rig.frames().empty()); // the converter was not even opened
    QVERIFY(rig.host.resultCodes.empty());
    // The refused write creates no settings file.
    QVERIFY(!QFile::exists(rig.settingsPath()));
}

void ConfigurationPageTest::writeReadRoundTrip_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QString>("firmware");
    QTest::newRow("v3.0") << Generation::V30 << "5.2";
    QTest::newRow("v4.0") << Generation::V40 << "2.5";
    QTest::newRow("v5.0") << Generation::V50 << "1.0";
}

void ConfigurationPageTest::writeReadRoundTrip() {
    QFETCH(Generation, generation);
    QFETCH(QString, firmware);
    // Every list one item past its initial one, the bars off their 32 µs steps.
    ConfigValues written{generation, {}};
    int offset = 0;
    for (const ConfigField& field : configLayout(generation).fields) {
        if (field.kind == ControlKind::List)
            written.set(field.key, (field.initial + 1) % static_cast<int>(field.items.size()));
        else if (field.kind == ControlKind::UpDown)
            written.set(field.key, 37);
        else
            written.set(field.key, field.minimum + 101 + 40 * offset++);
    }
    PageRig rig(generation, firmware.toStdString());
    rig.page->setValues(written);
    // Before any write the page holds the exact positions, not rounded to 32 µs steps.
    QCOMPARE(rig.page->values(), written);
    rig.click("btnWRTCFG");

    PageRig other(generation, firmware.toStdString());
    // Copying the EEPROM lets a second, freshly built page read what the first one wrote.
    other.host.rig.module->eeprom() = rig.host.rig.module->eeprom();
    other.click("btnREADCFG");
    // Code 1 marks a successful read.
    QCOMPARE(other.host.resultCodes, std::vector<std::uint8_t>{1});
    QCOMPARE(other.boxTexts(), std::vector<std::string>{readText});

    ConfigValues expected = written;
    for (const auto& [key, value] : written.values)
        expected.set(key, quantised(key.c_str(), value));
    QCOMPARE(other.page->values(), expected);
    // The read ran the handlers: the hints show the positions read.
    const BarNames& first = pageBars.at(generation)[0];
    // The tooltip must match the position that was read, proving the read ran the bar handlers.
    QCOMPARE(other.bar(first.lower)->toolTip(), barHint(other.bar(first.lower)->value()));
}

void ConfigurationPageTest::failedReadLeavesPage_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("wrongChecksum");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("readSent");
    QTest::newRow("v4.0 wrong checksum") << Generation::V40 << "2.5" << true << 21 << true;
    QTest::newRow("v5.0 wrong checksum") << Generation::V50 << "1.2" << true << 21 << true;
    // Firmware 4.9 on V3.0 is refused with 31 before any READ frame goes out.
    QTest::newRow("v3.0 firmware below 5.0") << Generation::V30 << "4.9" << false << 31 << false;
}

void ConfigurationPageTest::failedReadLeavesPage() {
    QFETCH(Generation, generation);
    QFETCH(QString, firmware);
    QFETCH(bool, wrongChecksum);
    QFETCH(int, code);
    QFETCH(bool, readSent);
    PageRig rig(generation, firmware.toStdString());
    rig.host.rig.module->faults().wrongReadChecksum = wrongChecksum;
    // The EEPROM holds 0x02 everywhere, so any read that was wrongly applied would change the
    // page.
    rig.host.rig.module->eeprom().fill(0x02);
    const ConfigValues before = rig.page->values();
    rig.click("btnREADCFG");
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{static_cast<std::uint8_t>(code)});
    QCOMPARE(rig.page->values(), before);
    const auto frames = rig.frames();
    QCOMPARE(std::find(frames.begin(), frames.end(), "READ") != frames.end(), readSent);
}

void ConfigurationPageTest::settingsOnlyAfterSuccessToken_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<bool>("crcError");
    QTest::addColumn<bool>("versionError");
    QTest::addColumn<int>("code");
    for (Generation g : allGenerations) {
        QTest::addRow("v%s checksum error", nameSuffix(g).data()) << g << true << false << 21;
        QTest::addRow("v%s version error", nameSuffix(g).data()) << g << false << true << 30;
        QTest::addRow("v%s written", nameSuffix(g).data()) << g << false << false << 2;
    }
}

void ConfigurationPageTest::settingsOnlyAfterSuccessToken() {
    QFETCH(Generation, generation);
    QFETCH(bool, crcError);
    QFETCH(bool, versionError);
    QFETCH(int, code);
    QTemporaryDir dir;
    // The existing file has a comment line, two Reverse keys and another section. A save must keep
    // these, and a failure must leave the file as it was.
    const QByteArray before =
        "; kept\r\n[Configuration]\r\nReverse=1\r\nReverse1=1\r\n\r\n[Presets]\r\nOnOff=5\r\n";
    writeFile(settingsFilePath(dir.path(), generation), before);

    PageRig rig(generation, {}, dir.path());
    rig.host.rig.module->faults().crcError = crcError;
    rig.host.rig.module->faults().versionError = versionError;
    rig.page->setValues(valuesOf(generation, {{"Neutral", 2}}));
    rig.click("btnWRTCFG");
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{static_cast<std::uint8_t>(code)});
    // The frame goes out in every row; whether the file is saved depends only on the result code.
    QVERIFY(!rig.writeFrame().empty());

    const QByteArray after = fileContent(rig.settingsPath());
    if (code != 2) {
        // On any code but 2 the file must stay the same byte for byte.
        QCOMPARE(after, before);
        return;
    }
    QVERIFY(after.startsWith("; kept\r\n[Configuration]\r\n"));
    QVERIFY(after.contains("Neutral=2\r\n"));
    QVERIFY(after.contains("[Presets]\r\nOnOff=5\r\n"));
    // The saved file must load back to exactly the page's values.
    QCOMPARE(loadConfiguration(dir.path(), generation), rig.page->values());
}

void ConfigurationPageTest::restartShowsLastWrittenValues() {
    QTemporaryDir dir;
    // Distinct on each input, the bars off their steps: the file keeps positions, not bytes.
    const ConfigValues written = valuesOf(Generation::V40, {{"Reverse1", 1},
                                                            {"Reverse2", 0},
                                                            {"StickLeft1", 1001},
                                                            {"StickRight1", 2100},
                                                            {"StickLeft2", 1300},
                                                            {"StickRight2", 1700},
                                                            {"CalStick", 1},
                                                            {"Voltage", 52},
                                                            {"VoltageGuard", 1},
                                                            {"Program", 2},
                                                            {"EngineType", 3}});
    {
        // The first rig is destroyed at the end of this block before the restart reads the same
        // folder.
        PageRig first(Generation::V40, {}, dir.path());
        first.page->setValues(written);
        first.click("btnWRTCFG");
        QCOMPARE(first.host.resultCodes, std::vector<std::uint8_t>{2});
        // Later edits that never reach a module are not kept.
        first.list("cbReverse40_1")->setCurrentIndex(0);
    }
    PageRig restarted(Generation::V40, {}, dir.path());
    // Positions come back exactly, StickLeft1 as 1001 rather than 1024, and the later change to
    // cbReverse40_1 is gone.
    QCOMPARE(restarted.page->values(), written);
    QCOMPARE(restarted.list("cbReverse40_1")->currentIndex(), 1);
    QCOMPARE(restarted.list("cbReverse40_0")->currentIndex(), 0);
    // Voltage 52 shows as 5.2 V. The guard and program 2 enable the spin box, while engine 3
    // disables the cylinder list.
    QCOMPARE(restarted.find<QLineEdit>("eVoltage40")->text(), QStringLiteral("Flash alarm pod 5.2 V"));
    QVERIFY(restarted.find("udRcs40")->isEnabled());
    QVERIFY(!restarted.list("cbCylinder40")->isEnabled());
    QVERIFY(restarted.bar("tbLeft40_1")->isEnabled());

    // The swapped pair comes back swapped.
    {
        PageRig again(Generation::V40, {}, dir.path());
        // Only the Reverse pair is swapped here; the next start must show it swapped on the
        // matching lists.
        again.page->setValues(valuesOf(Generation::V40, {{"Reverse1", 0}, {"Reverse2", 1}}));
        again.click("btnWRTCFG");
    }
    PageRig swapped(Generation::V40, {}, dir.path());
    QCOMPARE(swapped.list("cbReverse40_1")->currentIndex(), 0);
    QCOMPARE(swapped.list("cbReverse40_0")->currentIndex(), 1);
}

void ConfigurationPageTest::failedSaveStillReportsWrite() {
    QTemporaryDir dir;
    // A file where the settings folder should be: the folder cannot be made.
    const QString notAFolder = dir.filePath("taken");
    writeFile(notAFolder, "x");
    PageRig rig(Generation::V50, {}, notAFolder);
    rig.click("btnWRTCFG");
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{2});
    const auto& boxes = rig.host.rig.prompter.boxes;
    // Two boxes, in this order: the save error, naming the settings file, and then the usual
    // written message, because the module write itself succeeded.
    QCOMPARE(boxes.size(), std::size_t(2));
    QCOMPARE(boxes[0].kind, BoxKind::Error);
    QVERIFY2(QString::fromStdString(boxes[0].text).contains("rc_kolvex_konfigurator_hw_v50.ini"),
             boxes[0].text.c_str());
    QCOMPARE(boxes[1].text, writtenText);
    // The file standing in the folder's place is left untouched.
    QCOMPARE(fileContent(notAFolder), QByteArray("x"));
}

void ConfigurationPageTest::erasedEepromRead() {
    QFETCH(Generation, generation);
    PageRig rig(generation);
    auto& eeprom = rig.host.rig.module->eeprom();
    // Addresses 1–45 are erased, and index 0 keeps its value.
    std::fill(eeprom.begin() + 1, eeprom.begin() + 46, std::uint8_t{0xFF});
    rig.click("btnREADCFG");
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{1});
    // Every list reads −1, both limit bars sit at their outer ends and, on V4.0, the spin box
    // shows 55.
    for (const ListItems& list : pageLists.at(generation))
        QVERIFY2(rig.list(list.name)->currentIndex() == -1, list.name);
    for (const BarNames& names : pageBars.at(generation)) {
        QCOMPARE(rig.bar(names.lower)->value(), 896);
        QCOMPARE(rig.bar(names.upper)->value(), 2112);
    }
    if (generation == Generation::V40) QCOMPARE(rig.find<QSpinBox>("udRcs40")->value(), 55);
    // Such a page is refused on writing.
    rig.click("btnWRTCFG");
    // The erased page has no selections, so writing it is refused with the missing-selection
    // warning.
    QCOMPARE(rig.boxTexts().back(), std::string(missingSelectionText));
}

void ConfigurationPageTest::popupResetsFocusedBar_data() {
    QTest::addColumn<Generation>("generation");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("reset");
    for (Generation g : allGenerations) {
        for (const BarNames& names : pageBars.at(g)) {
            // The reset values equal the bars' initial positions, 1248 and 1760.
            QTest::addRow("%s", qPrintable(names.lower)) << g << names.lower << 1248;
            QTest::addRow("%s", qPrintable(names.upper)) << g << names.upper << 1760;
        }
    }
}

void ConfigurationPageTest::popupResetsFocusedBar() {
    QFETCH(Generation, generation);
    QFETCH(QString, bar);
    QFETCH(int, reset);
    PageRig rig(generation);
    // CalStick 1 enables the bars before they are moved and right-clicked.
    rig.page->setValues(valuesOf(generation, {{"CalStick", 1}}));
    rig.widget->show();
    // Every bar away from the reset values, so that a wrong one would show.
    std::map<QString, int> before;
    for (const BarNames& names : pageBars.at(generation)) {
        // Every bar is moved to 900 or 2100, so a reset of the wrong bar would show.
        rig.bar(names.lower)->setValue(900);
        rig.bar(names.upper)->setValue(2100);
        before[names.lower] = 900;
        before[names.upper] = 2100;
    }
    QSlider* target = rig.bar(bar);
    const QPoint inside(5, target->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
    QApplication::sendEvent(target, &rightClick);
    // The right-click gives the target focus, and the menu resets the focused bar.
    QCOMPARE(rig.widget->focusWidget(), target);
    auto* menu = rig.find<QMenu>("PopupMenu1");
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QAction* item = menu->actions().first();
    QCOMPARE(item->objectName(), QStringLiteral("Nastavitvchozhodnotu1"));
    QCOMPARE(item->text(), QStringLiteral("Nastavit výchozí hodnotu"));
    item->trigger();
    menu->hide();

    // Only the target takes its reset value; every other bar must keep 900 or 2100.
    before[bar] = reset;
    for (const auto& [name, value] : before)
        QCOMPARE(rig.bar(name)->value(), value);
    QCOMPARE(target->toolTip(), barHint(reset));
}

void ConfigurationPageTest::windowRunsCalibrationHandler() {
    // The window frees or fixes cbCalKnipl30 after an identification, then runs the page's handler.
    PageRig rig(Generation::V30, "4.9");
    auto* calibration = rig.list("cbCalKnipl30");
    // The settings default puts cbCalKnipl30 at index 1.
    QCOMPARE(calibration->currentIndex(), 1);
    QVERIFY(rig.page->metaObject()->indexOfMethod("cbCalKnipl30Change()") >= 0);
    {
        // The signal blocker changes the index without running the handler, so only the direct
        // call below can update the bars.
        const QSignalBlocker quiet(calibration);
        calibration->setCurrentIndex(0);
    }
    calibration->setEnabled(false);
    // The handler is called by name with a direct connection, which works only because it is a
    // meta-object method, as checked above.
    QVERIFY(QMetaObject::invokeMethod(rig.page, "cbCalKnipl30Change", Qt::DirectConnection));
    QVERIFY(!rig.bar("tbLeft30")->isEnabled());
    QVERIFY(!rig.find("lbl2200v30")->isEnabled());
    QVERIFY(!calibration->isEnabled()); // the page leaves the window's restriction alone

    // Such a module takes the short frame without the stick settings.
    rig.click("btnWRTCFG");
    // 26 characters, the same short frame that writeFrameOfInitialValues expects for firmware 4.9.
    QCOMPARE(rig.writeFrame().size(), std::size_t(26));
    QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{2});
}

// Creates the application object and runs every private slot of ConfigurationPageTest.
QTEST_MAIN(ConfigurationPageTest)
#include "configurationpage_qtest.moc"
