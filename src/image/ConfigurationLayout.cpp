/*
 * Defines, as constant tables, every configuration field of the three generations, with lookup
 * helpers over them. Each field records its settings key, control object name, control kind, byte
 * encoding, EEPROM address, range, item texts and three starting values: as built, as the settings
 * file default, and as set by the defaults button. The list, lowerBar and upperBar helpers fill in
 * the repeated parts, so each table row states only what differs. The layouts array gathers each
 * generation's fields, constant bytes, address window and name lists, and configLayout picks an
 * entry by the generation's numeric value.
 */
#include "image/ConfigurationLayout.h"

#include "language/Language.h"

#include <QtGlobal>

#include <array>

namespace kolvex {

namespace {

using Items = std::span<const std::string_view>;

// The range runs from 0 to the last item index, so a six-item list allows 0 to 5. For lists the
// defaults-button value is always set.
constexpr ConfigField list(std::string_view key, std::string_view objectName, std::uint8_t address,
                           Items items, int initial, int settingsDefault, int defaultsButton) {
    return {key,
            objectName,
            ControlKind::List,
            ByteEncoding::ItemIndex,
            address,
            0,
            static_cast<int>(items.size()) - 1,
            items,
            initial,
            settingsDefault,
            defaultsButton};
}

// Fifteen steps of 32 below and above the bases bound the bars, so each limit encodes into 0 to
// 15.
constexpr int lowerLimitMin = lowerLimitBase - 15 * stickStep; // 896
constexpr int upperLimitMax = upperLimitBase + 15 * stickStep; // 2112
// The initial values sit four steps from the bases: (1376 - 1248) / 32 = 4 and (1760 - 1632) / 32
// = 4.
constexpr int lowerBarInitial = 1248;
constexpr int upperBarInitial = 1760;
// The defaults sit seven and a half steps out, so they encode as 7 and read back as 1152 and 1856.
constexpr int lowerBarDefault = 1136;
constexpr int upperBarDefault = 1872;

// A lower bar runs from 896 up to the base. Its settings default is fixed; only the
// defaults-button value can be dropped, by passing std::nullopt.
constexpr ConfigField lowerBar(std::string_view key, std::string_view objectName, std::uint8_t address,
                               std::optional<int> defaultsButton = lowerBarDefault) {
    return {key,
            objectName,
            ControlKind::Bar,
            ByteEncoding::LowerLimit,
            address,
            lowerLimitMin,
            lowerLimitBase,
            {},
            lowerBarInitial,
            lowerBarDefault,
            defaultsButton};
}

// The same pattern above the centre, ranging from 1632 to 2112.
constexpr ConfigField upperBar(std::string_view key, std::string_view objectName, std::uint8_t address,
                               std::optional<int> defaultsButton = upperBarDefault) {
    return {
        key,           objectName, ControlKind::Bar, ByteEncoding::UpperLimit, address,       upperLimitBase,
        upperLimitMax, {},         upperBarInitial,  upperBarDefault,          defaultsButton};
}

// Item texts, index = image byte; shown through itemText().
constexpr std::string_view prog30Items[] = {QT_TRANSLATE_NOOP("ConfigurationLayout", "Program č.0 - PC"),
                                            QT_TRANSLATE_NOOP("ConfigurationLayout", "Program č.1"),
                                            QT_TRANSLATE_NOOP("ConfigurationLayout", "Program č.2"),
                                            QT_TRANSLATE_NOOP("ConfigurationLayout", "Program č.3"),
                                            QT_TRANSLATE_NOOP("ConfigurationLayout", "Program č.4"),
                                            QT_TRANSLATE_NOOP("ConfigurationLayout", "Program č.5")};
// An item's index is its image byte, so reordering any of these lists changes what is written to
// and read from the image.
constexpr std::string_view prog40Items[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prog. č.0 - PC"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prog. č.1 - Auto světla"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prog. č.2 - Zvuk"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prog. č.3 - Měření")};
constexpr std::string_view init30Items[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ.- 250 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ.- 500 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ. - 1000 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ. - 2000 ms")};
// This list has a fifth entry, so its range reaches 4; the v3.0 and v5.0 fields use init30Items
// and stop at 3.
constexpr std::string_view init40Items[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ. - 250 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ.- 500 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ. - 1000 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas inicializ. - 2000 ms"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Zobrazit aktualní napětí")};
constexpr std::string_view initFlashItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Inicializač. blik - vypnut"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Inicializač. blik - zapnut")};
constexpr std::string_view failSafeItems[] = {QT_TRANSLATE_NOOP("ConfigurationLayout", "FailSafe - vypnut"),
                                              QT_TRANSLATE_NOOP("ConfigurationLayout", "FailSafe - zapnut"),
                                              QT_TRANSLATE_NOOP("ConfigurationLayout", "FailSafe - HOLD")};
constexpr std::string_view cornerSpeedItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "\"Corner\" - pomalý"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "\"Corner\" - normal"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "\"Corner\" - rychlý")};
constexpr std::string_view delayWinkersItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prodleva směrov. - vyp."),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prodleva směrov. - 2s"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prodleva směrov. - 4s"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Prodleva směrov. - 6s")};
constexpr std::string_view confTransItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Konf. vysílačem - vyp."),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Konf. vysílačem - zap.")};
constexpr std::string_view reverseItems[] = {QT_TRANSLATE_NOOP("ConfigurationLayout", "Revers - vypnut"),
                                             QT_TRANSLATE_NOOP("ConfigurationLayout", "Revers - zapnut")};
constexpr std::string_view neutralItems[] = {QT_TRANSLATE_NOOP("ConfigurationLayout", "Neutrál - malý"),
                                             QT_TRANSLATE_NOOP("ConfigurationLayout", "Neutrál - střední"),
                                             QT_TRANSLATE_NOOP("ConfigurationLayout", "Neutrál - velký")};
// In the v3.0 and v5.0 tables CalStick's settings default is 1, while its as-built and
// defaults-button values are 0, so the two default sources give different results there.
constexpr std::string_view calStickItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Knipl - výchozí"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Knipl - kalibrovaný")};
constexpr std::string_view indicationLedItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Rx LED - vypnuta"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Rx LED - zapnuta")};
constexpr std::string_view voltageGuardItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Nehlídat palub.napětí"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Hlídat palub.napětí --->")};
constexpr std::string_view winkersOnOffItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "\"Corner\" + směrovky"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Pouze \"Corner\"")};
constexpr std::string_view warningWinkersItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Var.směrovky - Vyp."),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Var.směrovky - 10s"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Var.směrovky - 20s"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Var.směrovky - 30s")};
constexpr std::string_view soundSpeedItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Zvuk - zpomalit 4x"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Zvuk - zpomalit 2x"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Zvuk - normal"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Zvuk - zrychlit 2x"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Zvuk - zrychlit 4x")};
constexpr std::string_view engineTypeItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Benzín"), QT_TRANSLATE_NOOP("ConfigurationLayout", "Diesel"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Parní"), QT_TRANSLATE_NOOP("ConfigurationLayout", "Siréna")};
constexpr std::string_view cylinderItems[] = {QT_TRANSLATE_NOOP("ConfigurationLayout", "Počet válců - 2"),
                                              QT_TRANSLATE_NOOP("ConfigurationLayout", "Počet válců - 4"),
                                              QT_TRANSLATE_NOOP("ConfigurationLayout", "Počet válců - 6")};
constexpr std::string_view timeOffItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas zhasnutí po - 10s"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas zhasnutí po - 30s"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Čas zhasnutí po - 1min")};
constexpr std::string_view engineShutDownItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Rychl. zhasnutí - pomalá"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Rychl. zhasnutí - střední"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Rychl. zhasnutí - rychlá")};
constexpr std::string_view controlItems[] = {
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Pozice neutrálu - střed"),
    QT_TRANSLATE_NOOP("ConfigurationLayout", "Pozice neutrálu - kraj")};

//                      key               control                       addr items       init settings button
constexpr ConfigField fields30[] = {
    list("Program", "cbProg30", 1, prog30Items, 0, 0, 0),
    list("Initialization", "cbInicializace30", 2, init30Items, 1, 1, 1),
    list("InitFlash", "cbInicBlik30", 4, initFlashItems, 1, 1, 1),
    list("FailSafe", "cbFailSafe30", 3, failSafeItems, 1, 1, 1),
    list("CornerSpeed", "cbCornerSpeed30", 5, cornerSpeedItems, 1, 1, 1),
    list("DelayWinkers", "cbProdlevaSmerovkyTime30", 6, delayWinkersItems, 0, 0, 0),
    list("ConfTrans", "cbNastavVysilacem30", 7, confTransItems, 1, 1, 1),
    list("CalStick", "cbCalKnipl30", 10, calStickItems, 0, 1, 0),
    list("Neutral", "cbNeutral30", 9, neutralItems, 1, 1, 1),
    lowerBar("StickLeft", "tbLeft30", 11),
    upperBar("StickRight", "tbRight30", 12),
    list("Reverse", "cbReverse30", 8, reverseItems, 0, 0, 0),
};

// Field order sets the order of every loop over the table, not the byte layout. Addresses 1 to 18
// and 22 to 29 come from fields, and 19 to 21 from constants40.
constexpr ConfigField fields40[] = {
    list("Program", "cbProg40", 1, prog40Items, 0, 0, 0),
    list("Initialization", "cbInicializace40", 2, init40Items, 1, 1, 1),
    list("InitFlash", "cbInicBlik40", 3, initFlashItems, 1, 1, 1),
    list("FailSafe", "cbFailSafe40", 4, failSafeItems, 1, 1, 1),
    list("ConfTrans", "cbNastavVysilacem40", 5, confTransItems, 1, 1, 1),
    list("IndicationLED", "cbIndikacniLED40", 6, indicationLedItems, 1, 1, 1),
    list("VoltageGuard", "cbVoltageGuard40", 7, voltageGuardItems, 0, 0, 0),
    // Alarm threshold in tenths of a volt.
    {"Voltage", "udRcs40", ControlKind::UpDown, ByteEncoding::Position, 8, 30, 55, {}, 45, 45, 45},
    list("WinkersOnOff", "cbSmerovky_OnOff40", 9, winkersOnOffItems, 0, 0, 0),
    list("CornerSpeed", "cbCornerSpeed40", 10, cornerSpeedItems, 1, 1, 1),
    list("DelayWinkers", "cbProdlevaSmerovkyTime40", 12, delayWinkersItems, 0, 0, 0),
    list("WarningWinkers", "cbVarovneSmerovkyTime40", 11, warningWinkersItems, 1, 1, 1),
    list("SoundSpeed", "cbSoundSpeed40", 13, soundSpeedItems, 2, 2, 2),
    list("EngineType", "cbEngineType40", 14, engineTypeItems, 0, 0, 0),
    list("NumCylinders", "cbCylinder40", 15, cylinderItems, 2, 2, 2),
    list("TimeEngineStall", "cbTimeOff40", 16, timeOffItems, 0, 0, 0),
    list("EngineShutDown", "cbEngineShutDown40", 17, engineShutDownItems, 1, 1, 1),
    list("StopAccelerator", "cbControl40", 18, controlItems, 0, 0, 0),
    list("CalStick", "cbCalKnipl40", 25, calStickItems, 0, 0, 0),
    list("Neutral", "cbNeutral40", 24, neutralItems, 1, 1, 1),
    // Keys ending in 1 belong to input 1 (controls _1), keys ending in 2 to input 2 (controls _0).
    lowerBar("StickLeft1", "tbLeft40_1", 28),
    upperBar("StickRight1", "tbRight40_1", 29),
    // The defaults button has always left input 2's limits alone.
    lowerBar("StickLeft2", "tbLeft40_0", 26, std::nullopt),
    upperBar("StickRight2", "tbRight40_0", 27, std::nullopt),
    list("Reverse1", "cbReverse40_1", 23, reverseItems, 0, 0, 0),
    list("Reverse2", "cbReverse40_0", 22, reverseItems, 0, 0, 0),
};

// These fields use addresses 2, 3 and 6 to 10; constants50 fills 1, 4 and 5, so every byte of the
// ten-byte block is set.
constexpr ConfigField fields50[] = {
    list("Initialization", "cbInicializace50", 2, init30Items, 1, 1, 1),
    list("FailSafe", "cbFailSafe50", 3, failSafeItems, 1, 1, 1),
    list("CalStick", "cbCalKnipl50", 8, calStickItems, 0, 1, 0),
    list("Neutral", "cbNeutral50", 7, neutralItems, 1, 1, 1),
    lowerBar("StickLeft", "tbLeft50", 9),
    upperBar("StickRight", "tbRight50", 10),
    list("Reverse", "cbReverse50", 6, reverseItems, 0, 0, 0),
};

// configurationBytes writes the constant bytes into the block before the fields.
constexpr ConstantByte constants40[] = {{19, 0x0F}, {20, 0x0F}, {21, 0x0F}};
constexpr ConstantByte constants50[] = {{1, 0x00}, {4, 0x00}, {5, 0x00}};

// These lists hold control object names only; the code in this file does not check them against
// the fields.
constexpr std::string_view required30[] = {"cbProg30",    "cbInicializace30", "cbInicBlik30",
                                           "cbNeutral30", "cbFailSafe30",     "cbReverse30"};
constexpr std::string_view required40[] = {"cbProg40",      "cbInicializace40", "cbInicBlik40",
                                           "cbNeutral40",   "cbFailSafe40",     "cbReverse40_0",
                                           "cbReverse40_1", "cbSoundSpeed40"};
constexpr std::string_view required50[] = {"cbInicializace50", "cbNeutral50", "cbFailSafe50", "cbReverse50"};

// cbProg30, cbInicializace30, cbFailSafe30, cbReverse30, cbInicBlik30, cbNeutral30, cbCornerSpeed30,
// cbProdlevaSmerovkyTime30, cbNastavVysilacem30: no stick calibration on that firmware.
constexpr std::uint8_t shortFrame30[] = {1, 2, 3, 8, 4, 9, 5, 6, 7};

// Entries are chosen by position, not by their Generation member. Each window starts at address 1
// and spans byteCount bytes, covering every field and constant address of its tables. shortFrame30
// gives, in order, the addresses of the nine controls named in the comment above it, leaving out
// 10, 11 and 12: the CalStick field and the two bars.
const std::array<ConfigLayout, 3> layouts{{
    {Generation::V30, fields30, {}, 1, 12, required30, shortFrame30, "5.0"},
    {Generation::V40, fields40, constants40, 1, 29, required40, {}, {}},
    {Generation::V50, fields50, constants50, 1, 10, required50, {}, {}},
}};

std::size_t indexOf(Generation generation) {
    // This relies on the enum's underlying values counting from 0 in the same order as layouts.
    return static_cast<std::size_t>(generation);
}

} // namespace

const ConfigLayout& configLayout(Generation generation) {
    // at() throws std::out_of_range for a value past the last layout instead of reading beyond the
    // array.
    return layouts.at(indexOf(generation));
}

// A linear search that returns the first field with this key, or null. Keys repeat across
// generations, so the generation decides which table is searched.
const ConfigField* findField(Generation generation, std::string_view key) {
    for (const ConfigField& field : configLayout(generation).fields)
        if (field.key == key) return &field;
    return nullptr;
}

std::string itemText(std::string_view item) {
    // The view is copied into a std::string because c_str() needs a terminated buffer, which a
    // string_view does not promise.
    return translateUtf8("ConfigurationLayout", std::string(item).c_str());
}

// The same search by control object name; null when no field has that control.
const ConfigField* findFieldByObjectName(Generation generation, std::string_view objectName) {
    for (const ConfigField& field : configLayout(generation).fields)
        if (field.objectName == objectName) return &field;
    return nullptr;
}

} // namespace kolvex
