#include "emulator/FaultNames.h"

#include "language/Language.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

namespace kolvex {

namespace {

// Number takes NAME=N, Moment NAME@MS.
enum class Takes { Nothing, Number, Moment, Script };

struct FaultName {
    std::string_view name;
    Takes takes;
    std::string_view
        meaning; // empty for another name of the fault before it with the same switch; translated
    void (*apply)(ModuleFaults&, int number, std::string_view script);
};

// NAK storm: more NAKs than any upload has blocks.
constexpr int stormNaks = 1 << 20;

// The first seven are the names outside tools use; the rest are finer switches for tests.
constexpr std::array<FaultName, 17> faultNames{{
    {"silent", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "modul nikdy neodpoví"),
     [](ModuleFaults& f, int, std::string_view) { f.silent = true; }},
    {"late", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "každá odpověď začne o 600 ms později"),
     [](ModuleFaults& f, int, std::string_view) { f.answerDelayMs = 600; }},
    {"garbage", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "každá odpověď je šum"),
     [](ModuleFaults& f, int, std::string_view) { f.garbage = true; }},
    {"badsum", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "odpověď na READ nese chybný součet"),
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"unplug", Takes::Moment, QT_TRANSLATE_NOOP("Faults", "převodník se odpojí MS ms po startu"),
     [](ModuleFaults& f, int n, std::string_view) { f.unplugAfterMs = n; }},
    {"nakstorm", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "nahrávání firmware: každý blok dostane NAK"),
     [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"noeot", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "nahrávání firmware: závěrečné EOT se nepotvrdí"),
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"answer-delay", Takes::Number, QT_TRANSLATE_NOOP("Faults", "každá odpověď začne o tolik ms později"),
     [](ModuleFaults& f, int n, std::string_view) { f.answerDelayMs = static_cast<std::uint32_t>(n); }},
    {"answer-from", Takes::Number,
     QT_TRANSLATE_NOOP("Faults", "na identifikaci přijde odpověď až od tohoto dotazu"),
     [](ModuleFaults& f, int n, std::string_view) { f.answerFromRequest = n; }},
    {"version-error", Takes::Nothing,
     QT_TRANSLATE_NOOP("Faults", "zápisové rámce dostanou odpověď chyby verze"),
     [](ModuleFaults& f, int, std::string_view) { f.versionError = true; }},
    {"crc-error", Takes::Nothing, QT_TRANSLATE_NOOP("Faults", "zápisové rámce dostanou odpověď chyby součtu"),
     [](ModuleFaults& f, int, std::string_view) { f.crcError = true; }},
    {"wrong-read-checksum", Takes::Nothing, "",
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"nak-burst", Takes::Number,
     QT_TRANSLATE_NOOP("Faults", "nahrávání firmware: první dobré bloky dostanou tolikrát NAK"),
     [](ModuleFaults& f, int n, std::string_view) { f.nakBurst = n; }},
    {"nak-storm", Takes::Nothing, "", [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"upload-silent-from", Takes::Number,
     QT_TRANSLATE_NOOP("Faults", "nahrávání firmware: od tohoto bloku žádná odpověď"),
     [](ModuleFaults& f, int n, std::string_view) { f.silentFromBlock = n; }},
    {"eot-unanswered", Takes::Nothing, "",
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"block-answers", Takes::Script,
     QT_TRANSLATE_NOOP("Faults", "nahrávání firmware: odpovědi na bloky popořadě (A obvyklá, N NAK, 0 NUL, ? "
                                 "šum, F záplava, - žádná)"),
     [](ModuleFaults& f, int, std::string_view s) { f.blockAnswers = std::string(s); }},
}};

// Faults with two names: the name outside tools use, and the test switch's name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> aliases{
    {{"badsum", "wrong-read-checksum"}, {"nakstorm", "nak-storm"}, {"noeot", "eot-unanswered"}}};

constexpr std::string_view scriptLetters = "AN0?F-";
constexpr int largestNumber = 1'000'000;

// A text of this table in the run's language, with %1..%3 filled in one pass.
std::string faultText(const char* source, std::initializer_list<std::string> values = {}) {
    const std::string format = translateUtf8("Faults", source);
    const std::vector<std::string> given(values);
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9' &&
            static_cast<std::size_t>(format[i + 1] - '1') < given.size()) {
            text += given[static_cast<std::size_t>(format[i + 1] - '1')];
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

// Characters, not bytes: the help's columns hold Czech letters too.
std::size_t shownWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string applyFaultName(ModuleFaults& faults, std::string_view text) {
    const auto separator = text.find_first_of("=@");
    const std::string_view name = text.substr(0, separator);
    const bool hasValue = separator != std::string_view::npos;
    const char mark = hasValue ? text[separator] : '\0';
    const std::string_view value = hasValue ? text.substr(separator + 1) : std::string_view();
    // Names come from outside: shown cut short.
    const std::string shown = name.size() > 40 ? std::string(name.substr(0, 40)) + "..." : std::string(name);
    for (const FaultName& entry : faultNames) {
        if (entry.name != name) continue;
        switch (entry.takes) {
        case Takes::Nothing:
            if (hasValue)
                return faultText(QT_TRANSLATE_NOOP("Faults", "porucha %1 nebere žádnou hodnotu"), {shown});
            entry.apply(faults, 0, {});
            return {};
        case Takes::Number:
        case Takes::Moment: {
            const bool moment = entry.takes == Takes::Moment;
            int number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (!hasValue || mark != (moment ? '@' : '=') || error != std::errc() ||
                end != value.data() + value.size() || number < 0 || number > largestNumber)
                return faultText(
                    QT_TRANSLATE_NOOP("Faults", "porucha %1 potřebuje číslo 0..%2, například %3"),
                    {shown, std::to_string(largestNumber), shown + (moment ? "@500" : "=3")});
            entry.apply(faults, number, {});
            return {};
        }
        case Takes::Script:
            if (!hasValue || mark != '=' || value.empty() || value.size() > 10000 ||
                value.find_first_not_of(scriptLetters) != std::string_view::npos)
                return faultText(
                    QT_TRANSLATE_NOOP("Faults", "porucha %1 potřebuje písmena z %2, například %3"),
                    {shown, std::string(scriptLetters), shown + "=AN0A"});
            entry.apply(faults, 0, value);
            return {};
        }
    }
    return faultText(QT_TRANSLATE_NOOP("Faults", "žádná porucha se nejmenuje \"%1\""), {shown});
}

std::string faultNamesHelp() {
    // Under the option that takes them: names indented, meanings in a column, long ones wrapped. A
    // fault with two names is listed once, with its other name.
    constexpr std::size_t column = 28;
    constexpr std::size_t width = 100;
    std::string help;
    for (const FaultName& entry : faultNames) {
        if (entry.meaning.empty()) continue;
        std::string line = "    " + std::string(entry.name);
        if (entry.takes == Takes::Number) line += "=N";
        if (entry.takes == Takes::Moment) line += "@MS";
        if (entry.takes == Takes::Script) line += "=" + faultText(QT_TRANSLATE_NOOP("Faults", "PÍSMENA"));
        std::string meaning = translateUtf8("Faults", std::string(entry.meaning).c_str());
        for (const auto& [name, alias] : aliases)
            if (name == entry.name)
                meaning += faultText(QT_TRANSLATE_NOOP("Faults", " (také %1)"), {std::string(alias)});
        line.resize(line.size() + (std::max(shownWidth(line) + 2, column) - shownWidth(line)), ' ');
        std::string_view rest = meaning;
        while (shownWidth(line) + shownWidth(rest) > width) {
            // The last blank that leaves the line within the width.
            std::size_t cut = std::string_view::npos;
            for (std::size_t at = rest.find(' '); at != std::string_view::npos; at = rest.find(' ', at + 1)) {
                if (shownWidth(line) + shownWidth(rest.substr(0, at)) > width) break;
                cut = at;
            }
            if (cut == std::string_view::npos || cut == 0) break;
            help += line + std::string(rest.substr(0, cut)) + "\n";
            line.assign(column, ' ');
            rest.remove_prefix(cut + 1);
        }
        help += line + std::string(rest) + "\n";
    }
    return help;
}

} // namespace kolvex
