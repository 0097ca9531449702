/*
 * Holds the table of named module faults and turns the text a user gives into ModuleFaults
 * settings. applyFaultName splits the text into a name and an optional = or @ value, finds the row
 * with exactly that name, and checks the value against what the row takes before calling the row's
 * apply function. A refused text therefore leaves faults unchanged. faultNamesHelp prints the same
 * table as help, skips rows with an empty meaning and adds each fault's other name from aliases.
 */
#include "emulator/FaultNames.h"

#include "language/Language.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace kolvex {

namespace {

// Number takes NAME=N, Moment NAME@MS.
enum class Takes { Nothing, Number, Moment, Script };

// One table row: the name matched in full, the kind of value it takes, its help text, and a
// function that writes the value into ModuleFaults. The function gets number for Number and Moment
// rows and script for Script rows.
struct FaultName {
    std::string_view name;
    Takes takes;
    std::string_view meaning; // a Messages text; empty for another name of the fault before it
    void (*apply)(ModuleFaults&, int number, std::string_view script);
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Both are kept as untranslated source texts and translated when help is printed. lettersWord
// follows a Script name as its value placeholder, and alsoCalled carries the other name.
constexpr const char* lettersWord = QT_TRANSLATE_NOOP("Messages", "=PÍSMENA");
constexpr const char* alsoCalled = QT_TRANSLATE_NOOP("Messages", " (také %1)");

// NAK storm: more NAKs than any upload has blocks.
constexpr int stormNaks = 1 << 20;

// The first seven are the names outside tools use; the rest are finer switches for tests.
constexpr std::array<FaultName, 17> faultNames{{
    {"silent", Takes::Nothing, QT_TRANSLATE_NOOP("Messages", "modul nikdy neodpoví"),
     [](ModuleFaults& f, int, std::string_view) { f.silent = true; }},
    {"late", Takes::Nothing, QT_TRANSLATE_NOOP("Messages", "každá odpověď začne o 600 ms později"),
     [](ModuleFaults& f, int, std::string_view) { f.answerDelayMs = 600; }},
    {"garbage", Takes::Nothing, QT_TRANSLATE_NOOP("Messages", "každá odpověď je šum"),
     [](ModuleFaults& f, int, std::string_view) { f.garbage = true; }},
    {"badsum", Takes::Nothing, QT_TRANSLATE_NOOP("Messages", "odpověď na READ nese chybný součet"),
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"unplug", Takes::Moment, QT_TRANSLATE_NOOP("Messages", "převodník je vytažen MS ms po začátku"),
     [](ModuleFaults& f, int n, std::string_view) { f.unplugAfterMs = n; }},
    {"nakstorm", Takes::Nothing, QT_TRANSLATE_NOOP("Messages", "přehrání firmware: každý blok dostane NAK"),
     [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"noeot", Takes::Nothing,
     QT_TRANSLATE_NOOP("Messages", "přehrání firmware: závěrečné EOT není potvrzeno"),
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"answer-delay", Takes::Number, QT_TRANSLATE_NOOP("Messages", "každá odpověď začne o N ms později"),
     [](ModuleFaults& f, int n, std::string_view) { f.answerDelayMs = static_cast<std::uint32_t>(n); }},
    {"answer-from", Takes::Number,
     QT_TRANSLATE_NOOP("Messages", "identifikace je zodpovězena až od N-tého dotazu"),
     [](ModuleFaults& f, int n, std::string_view) { f.answerFromRequest = n; }},
    {"version-error", Takes::Nothing,
     QT_TRANSLATE_NOOP("Messages", "zápisové rámce dostanou token chyby verze"),
     [](ModuleFaults& f, int, std::string_view) { f.versionError = true; }},
    {"crc-error", Takes::Nothing, QT_TRANSLATE_NOOP("Messages", "zápisové rámce dostanou token chyby součtu"),
     [](ModuleFaults& f, int, std::string_view) { f.crcError = true; }},
    {"wrong-read-checksum", Takes::Nothing, "",
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"nak-burst", Takes::Number,
     QT_TRANSLATE_NOOP("Messages", "přehrání firmware: první dobré bloky dostanou N× NAK"),
     [](ModuleFaults& f, int n, std::string_view) { f.nakBurst = n; }},
    {"nak-storm", Takes::Nothing, "", [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"upload-silent-from", Takes::Number,
     QT_TRANSLATE_NOOP("Messages", "přehrání firmware: od N-tého bloku žádná odpověď"),
     [](ModuleFaults& f, int n, std::string_view) { f.silentFromBlock = n; }},
    {"eot-unanswered", Takes::Nothing, "",
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"block-answers", Takes::Script,
     QT_TRANSLATE_NOOP("Messages", "přehrání firmware: odpovědi na bloky v pořadí (A obvyklá, N NAK, 0 NUL, "
                                   "? šum, F záplava, - žádná)"),
     [](ModuleFaults& f, int, std::string_view s) { f.blockAnswers = std::string(s); }},
}};

// Faults with two names: the name outside tools use, and the test switch's name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> aliases{
    {{"badsum", "wrong-read-checksum"}, {"nakstorm", "nak-storm"}, {"noeot", "eot-unanswered"}}};

// The only letters a block-answers script may hold; any other character refuses the whole value.
constexpr std::string_view scriptLetters = "AN0?F-";
// The inclusive upper bound for Number and Moment values, so 1000001 is refused.
constexpr int largestNumber = 1'000'000;

} // namespace

std::string applyFaultName(ModuleFaults& faults, std::string_view text) {
    // The first = or @ ends the name, whichever it is: "unplug@500" gives the name unplug, the
    // mark @ and the value 500, while "late" has no value at all.
    const auto separator = text.find_first_of("=@");
    const std::string_view name = text.substr(0, separator);
    const bool hasValue = separator != std::string_view::npos;
    const char mark = hasValue ? text[separator] : '\0';
    const std::string_view value = hasValue ? text.substr(separator + 1) : std::string_view();
    // Names come from outside: shown cut short.
    const std::string shown = name.size() > 40 ? std::string(name.substr(0, 40)) + "..." : std::string(name);
    // Names are compared in full and case-sensitively; the first matching row decides.
    for (const FaultName& entry : faultNames) {
        if (entry.name != name) continue;
        switch (entry.takes) {
        case Takes::Nothing:
            // Even an empty value, as in "silent=", counts as a value and is refused.
            if (hasValue)
                return messageText(QT_TRANSLATE_NOOP("Messages", "porucha %1 nebere hodnotu"), {q(shown)});
            entry.apply(faults, 0, {});
            return {};
        case Takes::Number:
        case Takes::Moment: {
            const bool moment = entry.takes == Takes::Moment;
            int number = 0;
            // Parsed before the checks; the result counts only if a value exists.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // Refused unless the mark fits the kind (@ for Moment, = for Number), the whole value
            // parses as one integer with nothing after it, and that integer lies in
            // 0..largestNumber. So unplug=500 and answer-delay@3 fail, answer-delay=-1 fails on
            // its sign, and answer-delay=3 passes.
            if (!hasValue || mark != (moment ? '@' : '=') || error != std::errc() ||
                end != value.data() + value.size() || number < 0 || number > largestNumber)
                return messageText(
                    QT_TRANSLATE_NOOP("Messages", "porucha %1 potřebuje číslo 0..%2, například %3"),
                    {q(shown), QString::number(largestNumber), q(shown + (moment ? "@500" : "=3"))});
            entry.apply(faults, number, {});
            return {};
        }
        case Takes::Script:
            // A script needs =, 1 to 10000 characters, and only letters from scriptLetters:
            // block-answers=AN0A passes, block-answers=AX fails.
            if (!hasValue || mark != '=' || value.empty() || value.size() > 10000 ||
                value.find_first_not_of(scriptLetters) != std::string_view::npos)
                return messageText(
                    QT_TRANSLATE_NOOP("Messages", "porucha %1 potřebuje písmena z %2, například %3"),
                    {q(shown), q(std::string(scriptLetters)), q(shown + "=AN0A")});
            entry.apply(faults, 0, value);
            return {};
        }
    }
    // Reached only when no row has that name.
    return messageText(QT_TRANSLATE_NOOP("Messages", "porucha \"%1\" neexistuje"), {q(shown)});
}

std::string faultNamesHelp() {
    // Under the option that takes them: names indented, meanings in a column, long ones wrapped. A
    // fault with two names is listed once, with its other name.
    constexpr qsizetype column = 28;
    // Lines stay within 100 characters when the words allow it; meanings start at column 28, or
    // two spaces past a longer name.
    constexpr qsizetype width = 100;
    QString help;
    for (const FaultName& entry : faultNames) {
        // Rows with an empty meaning are second names; they appear only through the other name
        // added from aliases.
        if (entry.meaning.empty()) continue;
        QString line = QStringLiteral("    ") + q(std::string(entry.name));
        if (entry.takes == Takes::Number) line += QStringLiteral("=N");
        if (entry.takes == Takes::Moment) line += QStringLiteral("@MS");
        if (entry.takes == Takes::Script) line += translate("Messages", lettersWord);
        QString meaning = translate("Messages", entry.meaning.data());
        for (const auto& [name, alias] : aliases)
            if (name == entry.name) meaning += translate("Messages", alsoCalled).arg(q(std::string(alias)));
        // Pads the name to column 28, or to two spaces past it when it is longer: "    nakstorm",
        // 12 characters long, gets 16 spaces.
        line = line.leftJustified(std::max(line.size() + 2, column));
        // Wrapped by characters, not bytes: the Czech meanings are longer in UTF-8.
        QStringView rest = meaning;
        while (line.size() + rest.size() > width) {
            // Looks for the last space within the room left on the line, plus one character, so a
            // space exactly at the edge still counts. After a 28-character prefix there are 72
            // characters of room and 73 are searched.
            const qsizetype cut = rest.left(width - line.size() + 1).lastIndexOf(u' ');
            // A word longer than the room, with no space to cut at, is left whole, and the line
            // then runs past the width.
            if (cut <= 0) break;
            help += line;
            help += rest.left(cut);
            help += u'\n';
            // Continuation lines start with column spaces, so the meaning stays in its column.
            line = QString(column, u' ');
            // The space at the cut is dropped.
            rest = rest.mid(cut + 1);
        }
        help += line;
        help += rest;
        help += u'\n';
    }
    return help.toStdString();
}

} // namespace kolvex
