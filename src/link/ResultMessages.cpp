#include "link/ResultMessages.h"

#include <array>
#include <string_view>

namespace kolvex {

namespace {

struct ResultEntry {
    std::uint8_t code;
    BoxKind kind;
    bool numbered; // "ERROR#" and the code before the text
    std::string_view text;
    std::string_view tail;
};

#define RETRY_TAIL(blanks) "\n\r\n\r" blanks "Prosím, zkuste akci opakovat."

constexpr std::array<ResultEntry, 21> resultTable{{
    {0, BoxKind::Error, false, "Neznámá chyba ! Kontaktujte autora aplikace.", ""},
    {1, BoxKind::Information, false, "Konfigurace byla z RC Kolvex úspěšně vyčtena !", ""},
    {2, BoxKind::Information, false, "Konfigurace byla do RC Kolvex úspěšně zapsána !", ""},
    {3, BoxKind::Information, false, "Předvolby byly z RC Kolvex úspěšně vyčteny !", ""},
    {4, BoxKind::Information, false, "Předvolby byly do RC Kolvex úspěšně zapsány !", ""},
    {5, BoxKind::Information, false, "EEPROM byla z RC Kolvex úspěšně vyčtena !", ""},
    {6, BoxKind::Information, false, "Data do EEPROM RC Kolvex byla úspěšně zapsána !", ""},
    {7, BoxKind::Information, false, "Firmware v RC Kolvex v4.0 byl úspěšně přehrán !", ""},
    {8, BoxKind::Information, false, "Hodnota oscilátoru byla úspěšně upravena !", ""},
    {9, BoxKind::Information, false,
     "Data v tabulce byla úspěšně opravena. Proveďte zápis opravených dat do RC Kolvex v4.0!", ""},
    {10, BoxKind::Information, false, "Detekce RC Kolvex proběhla úspěšně.", ""},
    {20, BoxKind::Error, true, " - RC Kolvex nepotvrdil přechod do komunikačního módu !!!",
     RETRY_TAIL("                          ")},
    {21, BoxKind::Error, true, " - chyba kontrolního součtu CRC !!!", RETRY_TAIL("         ")},
    {22, BoxKind::Error, true, " - chyba přenosu dat z převodníku KX_USBLNK !!!",
     RETRY_TAIL("                   ")},
    {23, BoxKind::Error, true, " - chyba přenosu dat do převodníku KX_USBLNK !!!",
     RETRY_TAIL("                    ")},
    {24, BoxKind::Error, true, " - nepodařilo se navázat spojení s převodníkem KX_USBLNK !!!",
     RETRY_TAIL("                               ")},
    {25, BoxKind::Error, true, " - příliš mnoho chyb během přenosu dat !!!", RETRY_TAIL("            ")},
    // code 30's tail ends with the selected generation, appended below
    {30, BoxKind::Error, true, " - nepodporovaná HW verze RC Kolvex !!!",
     "\n\r\n\r          Prosím, připojte HW verzi v"},
    {31, BoxKind::Error, true, " - pro vybranou funkci nepodporovaná verze firmware RC Kolvex !!!",
     "\r\r           Prosím, připojte RC Kolvex s verzí firmware v5.0 nebo novější."},
    {33, BoxKind::Error, true, " - je detekována nižší, nepodporovaná verze firmware RC Kolvex !!!", ""},
    {34, BoxKind::Error, true, " - je detekována vyšší, nepodporovaná verze firmware RC Kolvex !!!",
     "\r\rProsím, použijte ke konfiguraci novější verzi aplikace Kolvex_Suite v2.2.x.x"},
}};

#undef RETRY_TAIL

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
    text += entry->text;
    text += entry->tail;
    if (code == 30 && selectedPage) text += hardwareVersion(*selectedPage);
    return {entry->kind, text};
}

void ShowResult(Prompter& prompter, std::uint8_t code, std::optional<Generation> selectedPage) {
    const ResultMessage message = resultMessage(code, selectedPage);
    prompter.showMessage(message.kind, message.text);
}

} // namespace kolvex
