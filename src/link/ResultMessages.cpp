#include "link/ResultMessages.h"

#include "language/Language.h"

#include <QtGlobal>

#include <array>
#include <string_view>

namespace kolvex {

namespace {

struct ResultEntry {
    std::uint8_t code;
    BoxKind kind;
    bool numbered;         // "ERROR#" and the code before the text
    std::string_view text; // translated when shown; the tail's blanks centre it under the text
    std::string_view tail;
};

constexpr std::array<ResultEntry, 21> resultTable{{
    {0, BoxKind::Error, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Neznámá chyba ! Kontaktujte autora aplikace."), ""},
    {1, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Konfigurace byla z RC Kolvex úspěšně vyčtena !"), ""},
    {2, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Konfigurace byla do RC Kolvex úspěšně zapsána !"), ""},
    {3, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Předvolby byly z RC Kolvex úspěšně vyčteny !"), ""},
    {4, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Předvolby byly do RC Kolvex úspěšně zapsány !"), ""},
    {5, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "EEPROM byla z RC Kolvex úspěšně vyčtena !"), ""},
    {6, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Data do EEPROM RC Kolvex byla úspěšně zapsána !"), ""},
    {7, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"), ""},
    {8, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Hodnota oscilátoru byla úspěšně upravena !"), ""},
    {9, BoxKind::Information, false,
     QT_TRANSLATE_NOOP(
         "ResultMessages",
         "Data v tabulce byla úspěšně opravena. Proveďte zápis opravených dat do RC Kolvex v4.0!"),
     ""},
    {10, BoxKind::Information, false,
     QT_TRANSLATE_NOOP("ResultMessages", "Detekce RC Kolvex proběhla úspěšně."), ""},
    {20, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages", " - RC Kolvex nepotvrdil přechod do komunikačního módu !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r                          Prosím, zkuste akci opakovat.")},
    {21, BoxKind::Error, true, QT_TRANSLATE_NOOP("ResultMessages", " - chyba kontrolního součtu CRC !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r         Prosím, zkuste akci opakovat.")},
    {22, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages", " - chyba přenosu dat z převodníku KX_USBLNK !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r                   Prosím, zkuste akci opakovat.")},
    {23, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages", " - chyba přenosu dat do převodníku KX_USBLNK !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r                    Prosím, zkuste akci opakovat.")},
    {24, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages", " - nepodařilo se navázat spojení s převodníkem KX_USBLNK !!!"),
     QT_TRANSLATE_NOOP("ResultMessages",
                       "\n\r\n\r                               Prosím, zkuste akci opakovat.")},
    {25, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages", " - příliš mnoho chyb během přenosu dat !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r            Prosím, zkuste akci opakovat.")},
    // code 30's tail ends with the selected generation, appended below
    {30, BoxKind::Error, true, QT_TRANSLATE_NOOP("ResultMessages", " - nepodporovaná HW verze RC Kolvex !!!"),
     QT_TRANSLATE_NOOP("ResultMessages", "\n\r\n\r          Prosím, připojte HW verzi v")},
    {31, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages", " - pro vybranou funkci nepodporovaná verze firmware RC Kolvex !!!"),
     QT_TRANSLATE_NOOP("ResultMessages",
                       "\r\r           Prosím, připojte RC Kolvex s verzí firmware v5.0 nebo novější.")},
    {33, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages",
                       " - je detekována nižší, nepodporovaná verze firmware RC Kolvex !!!"),
     ""},
    {34, BoxKind::Error, true,
     QT_TRANSLATE_NOOP("ResultMessages",
                       " - je detekována vyšší, nepodporovaná verze firmware RC Kolvex !!!"),
     QT_TRANSLATE_NOOP("ResultMessages",
                       "\r\rProsím, použijte ke konfiguraci novější verzi aplikace Kolvex_Suite v2.2.x.x")},
}};

const ResultEntry* findEntry(std::uint8_t code) {
    for (const auto& entry : resultTable)
        if (entry.code == code) return &entry;
    return nullptr;
}

} // namespace

ResultMessage resultMessage(std::uint8_t code, std::optional<Generation> selectedPage) {
    const ResultEntry* entry = findEntry(code);
    if (!entry) return {BoxKind::Plain, ""};
    std::string text;
    if (entry->numbered) text = "ERROR#" + std::to_string(code);
    text += translateUtf8("ResultMessages", entry->text.data());
    if (!entry->tail.empty()) text += translateUtf8("ResultMessages", entry->tail.data());
    if (code == 30 && selectedPage) text += hardwareVersion(*selectedPage);
    return {entry->kind, text};
}

std::string unconfirmedWriteText() {
    return translateUtf8("ResultMessages", unconfirmedWriteNote.data());
}

void ShowResult(Prompter& prompter, std::uint8_t code, std::optional<Generation> selectedPage) {
    const ResultMessage message = resultMessage(code, selectedPage);
    prompter.showMessage(message.kind, message.text);
}

} // namespace kolvex
