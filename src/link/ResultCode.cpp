/*
 * Describes every result code an operation can return in one constant table: its box kind, whether
 * it is numbered, whether it counts as success, whether it reached the module, its exit status,
 * and its message and tail. The messages are marked with QT_TRANSLATE_NOOP under "ResultMessages",
 * so the table stores the source texts and translation happens where they are shown. The query
 * functions search the table, and a code missing from it is not a success, not numbered and did
 * not reach the module. Its exit status is the code itself.
 */
#include "link/ResultCode.h"

#include <QtGlobal>

#include <array>

namespace kolvex {

namespace {

using R = ResultCode;
// Short aliases keep the table rows on few lines.
constexpr BoxKind info = BoxKind::Information;
// In the table, success rows have exit status 0, numbered error rows use their own code as exit
// status (21 exits with 21), and the unknown error exits with 1. The array size must match the row
// count, currently 21.
constexpr BoxKind error = BoxKind::Error;

// code, kind, numbered, success, reached the module, exit status, text, tail
constexpr std::array<ResultCodeInfo, 21> resultTable{{
    {R::UnknownError, error, false, false, false, 1,
     QT_TRANSLATE_NOOP("ResultMessages", "Neznámá chyba ! Kontaktujte autora aplikace."), ""},
    {R::ConfigurationRead, info, false, true, false, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Konfigurace byla z RC Kolvex úspěšně vyčtena !"), ""},
    {R::ConfigurationWritten, info, false, true, true, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Konfigurace byla do RC Kolvex úspěšně zapsána !"), ""},
    {R::PresetsRead, info, false, true, false, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Předvolby byly z RC Kolvex úspěšně vyčteny !"), ""},
    {R::PresetsWritten, info, false, true, true, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Předvolby byly do RC Kolvex úspěšně zapsány !"), ""},
    {R::EepromRead, info, false, true, false, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "EEPROM byla z RC Kolvex úspěšně vyčtena !"), ""},
    {R::EepromWritten, info, false, true, true, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Data do EEPROM RC Kolvex byla úspěšně zapsána !"), ""},
    {R::FirmwareWritten, info, false, true, true, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"), ""},
    {R::OscillatorAdjusted, info, false, true, true, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Hodnota oscilátoru byla úspěšně upravena !"), ""},
    // the repair is of the table on the screen; the module gets it by a write afterwards
    {R::TableRepaired, info, false, true, false, 0,
     QT_TRANSLATE_NOOP(
         "ResultMessages",
         "Data v tabulce byla úspěšně opravena. Proveďte zápis opravených dat do RC Kolvex v4.0!"),
     ""},
    {R::ModuleDetected, info, false, true, false, 0,
     QT_TRANSLATE_NOOP("ResultMessages", "Detekce RC Kolvex proběhla úspěšně."), ""},
    {R::NotIdentified, error, true, false, false, 20,
     QT_TRANSLATE_NOOP("ResultMessages", " - RC Kolvex nepotvrdil přechod do komunikačního módu !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r                          Prosím, zkuste akci opakovat.")},
    {R::ChecksumFailed, error, true, false, false, 21,
     QT_TRANSLATE_NOOP("ResultMessages", " - chyba kontrolního součtu CRC !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r         Prosím, zkuste akci opakovat.")},
    {R::NoDataFromConverter, error, true, false, false, 22,
     QT_TRANSLATE_NOOP("ResultMessages", " - chyba přenosu dat z převodníku KX_USBLNK !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r                   Prosím, zkuste akci opakovat.")},
    {R::TransferToConverterFailed, error, true, false, false, 23,
     QT_TRANSLATE_NOOP("ResultMessages", " - chyba přenosu dat do převodníku KX_USBLNK !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r                    Prosím, zkuste akci opakovat.")},
    {R::ConverterOpenFailed, error, true, false, false, 24,
     QT_TRANSLATE_NOOP("ResultMessages", " - nepodařilo se navázat spojení s převodníkem KX_USBLNK !!!"),
     QT_TRANSLATE_NOOP("ResultMessages",
                       "\n\r\n\r                               Prosím, zkuste akci opakovat.")},
    {R::TooManyErrors, error, true, false, false, 25,
     QT_TRANSLATE_NOOP("ResultMessages", " - příliš mnoho chyb během přenosu dat !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r            Prosím, zkuste akci opakovat.")},
    // the tail ends with the selected generation, appended by resultMessage
    {R::UnsupportedHardware, error, true, false, false, 30,
     QT_TRANSLATE_NOOP("ResultMessages", " - nepodporovaná HW verze RC Kolvex !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r          Prosím, připojte HW verzi v")},
    {R::FirmwareTooOldForFunction, error, true, false, false, 31,
     QT_TRANSLATE_NOOP("ResultMessages", " - pro vybranou funkci nepodporovaná verze firmware RC Kolvex !!!"),
     QT_TRANSLATE_NOOP("ResultMessages",
                       "\r\r           Prosím, připojte RC Kolvex s verzí firmware v5.0 nebo novější.")},
    {R::FirmwareTooOld, error, true, false, false, 33,
     QT_TRANSLATE_NOOP("ResultMessages",
                       " - je detekována nižší, nepodporovaná verze firmware RC Kolvex !!!"),
     ""},
    {R::FirmwareTooNew, error, true, false, false, 34,
     QT_TRANSLATE_NOOP("ResultMessages",
                       " - je detekována vyšší, nepodporovaná verze firmware RC Kolvex !!!"),
     QT_TRANSLATE_NOOP("ResultMessages",
                       "\r\rProsím, použijte ke konfiguraci novější verzi aplikace Kolvex_Suite v2.2.x.x")},
}};

} // namespace

// Linear search over the 21 rows, first match wins. It returns null for a code with no row, such
// as 26.
const ResultCodeInfo* findResultCode(int code) {
    for (const auto& entry : resultTable)
        if (entry.code == code) return &entry;
    return nullptr;
}

// A code missing from the table counts as failure.
bool isSuccessCode(int code) {
    const ResultCodeInfo* entry = findResultCode(code);
    return entry && entry->success;
}

// Only the rows from "not identified" onwards are numbered.
bool isNumberedError(int code) {
    const ResultCodeInfo* entry = findResultCode(code);
    return entry && entry->numbered;
}

// True only for the rows of written configuration, presets, EEPROM and firmware, and for the
// oscillator adjustment. Read results are false.
bool reachedModule(int code) {
    const ResultCodeInfo* entry = findResultCode(code);
    return entry && entry->reachedModule;
}

// A code with no row passes through unchanged, so 26 exits with 26. A table code uses its row's
// status, so a success exits with 0.
int resultExitStatus(int code) {
    const ResultCodeInfo* entry = findResultCode(code);
    return entry ? entry->exitStatus : code;
}

} // namespace kolvex
