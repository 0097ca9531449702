#include "emulator/FaultNames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace kolvex {

namespace {

// Number takes NAME=N, Moment NAME@MS.
enum class Takes { Nothing, Number, Moment, Script };

struct FaultName {
    std::string_view name;
    Takes takes;
    std::string_view meaning; // empty for another name of the fault before it with the same switch
    void (*apply)(ModuleFaults&, int number, std::string_view script);
};

// NAK storm: more NAKs than any upload has blocks.
constexpr int stormNaks = 1 << 20;

// The first seven are the names outside tools use; the rest are finer switches for tests.
constexpr std::array<FaultName, 17> faultNames{{
    {"silent", Takes::Nothing, "the module never answers",
     [](ModuleFaults& f, int, std::string_view) { f.silent = true; }},
    {"late", Takes::Nothing, "every answer starts 600 ms late",
     [](ModuleFaults& f, int, std::string_view) { f.answerDelayMs = 600; }},
    {"garbage", Takes::Nothing, "every answer is noise",
     [](ModuleFaults& f, int, std::string_view) { f.garbage = true; }},
    {"badsum", Takes::Nothing, "the READ reply carries a wrong sum",
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"unplug", Takes::Moment, "the converter is pulled MS ms after the start",
     [](ModuleFaults& f, int n, std::string_view) { f.unplugAfterMs = n; }},
    {"nakstorm", Takes::Nothing, "firmware upload: every block is NAKed",
     [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"noeot", Takes::Nothing, "firmware upload: the closing EOT is not acknowledged",
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"answer-delay", Takes::Number, "every answer starts this many ms late",
     [](ModuleFaults& f, int n, std::string_view) { f.answerDelayMs = static_cast<std::uint32_t>(n); }},
    {"answer-from", Takes::Number, "the identification is answered only from this request on",
     [](ModuleFaults& f, int n, std::string_view) { f.answerFromRequest = n; }},
    {"version-error", Takes::Nothing, "write frames get the version-error token",
     [](ModuleFaults& f, int, std::string_view) { f.versionError = true; }},
    {"crc-error", Takes::Nothing, "write frames get the checksum-error token",
     [](ModuleFaults& f, int, std::string_view) { f.crcError = true; }},
    {"wrong-read-checksum", Takes::Nothing, "",
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"nak-burst", Takes::Number, "firmware upload: the first good blocks are NAKed this many times",
     [](ModuleFaults& f, int n, std::string_view) { f.nakBurst = n; }},
    {"nak-storm", Takes::Nothing, "", [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"upload-silent-from", Takes::Number, "firmware upload: no answer from this block on",
     [](ModuleFaults& f, int n, std::string_view) { f.silentFromBlock = n; }},
    {"eot-unanswered", Takes::Nothing, "",
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"block-answers", Takes::Script,
     "firmware upload: answers to the blocks in order (A usual, N NAK, 0 NUL, ? garbage, F flood, - none)",
     [](ModuleFaults& f, int, std::string_view s) { f.blockAnswers = std::string(s); }},
}};

// Faults with two names: the name outside tools use, and the test switch's name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> aliases{
    {{"badsum", "wrong-read-checksum"}, {"nakstorm", "nak-storm"}, {"noeot", "eot-unanswered"}}};

constexpr std::string_view scriptLetters = "AN0?F-";
constexpr int largestNumber = 1'000'000;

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
            if (hasValue) return "the fault " + shown + " takes no value";
            entry.apply(faults, 0, {});
            return {};
        case Takes::Number:
        case Takes::Moment: {
            const bool moment = entry.takes == Takes::Moment;
            int number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (!hasValue || mark != (moment ? '@' : '=') || error != std::errc() ||
                end != value.data() + value.size() || number < 0 || number > largestNumber)
                return "the fault " + shown + " needs a number 0.." + std::to_string(largestNumber) +
                       ", as in " + shown + (moment ? "@500" : "=3");
            entry.apply(faults, number, {});
            return {};
        }
        case Takes::Script:
            if (!hasValue || mark != '=' || value.empty() || value.size() > 10000 ||
                value.find_first_not_of(scriptLetters) != std::string_view::npos)
                return "the fault " + shown + " needs letters of " + std::string(scriptLetters) + ", as in " +
                       shown + "=AN0A";
            entry.apply(faults, 0, value);
            return {};
        }
    }
    return "no fault is called \"" + shown + "\"";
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
        if (entry.takes == Takes::Script) line += "=LETTERS";
        std::string meaning(entry.meaning);
        for (const auto& [name, alias] : aliases)
            if (name == entry.name) meaning += " (also " + std::string(alias) + ")";
        line.resize(std::max(line.size() + 2, column), ' ');
        std::string_view rest = meaning;
        while (line.size() + rest.size() > width) {
            const std::size_t cut = rest.rfind(' ', width - line.size());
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
