#include "emulator/FaultNames.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kolvex {

namespace {

enum class Takes { Nothing, Number, Script };

struct FaultName {
    std::string_view name;
    Takes takes;
    std::string_view meaning;
    void (*apply)(ModuleFaults&, int number, std::string_view script);
};

// NAK storm: more NAKs than any upload has blocks.
constexpr int stormNaks = 1 << 20;

constexpr std::array<FaultName, 12> faultNames{{
    {"silent", Takes::Nothing, "the module never answers",
     [](ModuleFaults& f, int, std::string_view) { f.silent = true; }},
    {"answer-delay", Takes::Number, "every answer starts this many ms late",
     [](ModuleFaults& f, int n, std::string_view) { f.answerDelayMs = static_cast<std::uint32_t>(n); }},
    {"garbage", Takes::Nothing, "the identification is answered with binary garbage",
     [](ModuleFaults& f, int, std::string_view) { f.garbage = true; }},
    {"answer-from", Takes::Number, "the identification is answered only from this request on",
     [](ModuleFaults& f, int n, std::string_view) { f.answerFromRequest = n; }},
    {"version-error", Takes::Nothing, "write frames get the version-error token",
     [](ModuleFaults& f, int, std::string_view) { f.versionError = true; }},
    {"crc-error", Takes::Nothing, "write frames get the checksum-error token",
     [](ModuleFaults& f, int, std::string_view) { f.crcError = true; }},
    {"wrong-read-checksum", Takes::Nothing, "the READ reply carries a sum off by one",
     [](ModuleFaults& f, int, std::string_view) { f.wrongReadChecksum = true; }},
    {"nak-burst", Takes::Number, "firmware upload: the first good blocks are NAKed this many times",
     [](ModuleFaults& f, int n, std::string_view) { f.nakBurst = n; }},
    {"nak-storm", Takes::Nothing, "firmware upload: every block is NAKed",
     [](ModuleFaults& f, int, std::string_view) { f.nakBurst = stormNaks; }},
    {"upload-silent-from", Takes::Number, "firmware upload: no answer from this block on",
     [](ModuleFaults& f, int n, std::string_view) { f.silentFromBlock = n; }},
    {"eot-unanswered", Takes::Nothing, "firmware upload: the closing EOT gets no answer",
     [](ModuleFaults& f, int, std::string_view) { f.eotUnanswered = true; }},
    {"block-answers", Takes::Script,
     "firmware upload: answers to the blocks in order (A usual, N NAK, 0 NUL, ? garbage, F flood, - none)",
     [](ModuleFaults& f, int, std::string_view s) { f.blockAnswers = std::string(s); }},
}};

constexpr std::string_view scriptLetters = "AN0?F-";
constexpr int largestNumber = 1'000'000;

} // namespace

std::string applyFaultName(ModuleFaults& faults, std::string_view text) {
    const auto equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? text.substr(equals + 1) : std::string_view();
    for (const FaultName& entry : faultNames) {
        if (entry.name != name) continue;
        switch (entry.takes) {
        case Takes::Nothing:
            if (hasValue) return "the fault " + std::string(name) + " takes no value";
            entry.apply(faults, 0, {});
            return {};
        case Takes::Number: {
            int number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (!hasValue || error != std::errc() || end != value.data() + value.size() || number < 0 ||
                number > largestNumber)
                return "the fault " + std::string(name) + " needs a number 0.." +
                       std::to_string(largestNumber) + ", as in " + std::string(name) + "=3";
            entry.apply(faults, number, {});
            return {};
        }
        case Takes::Script:
            if (!hasValue || value.empty() || value.size() > 10000 ||
                value.find_first_not_of(scriptLetters) != std::string_view::npos)
                return "the fault " + std::string(name) + " needs letters of " + std::string(scriptLetters) +
                       ", as in " + std::string(name) + "=AN0A";
            entry.apply(faults, 0, value);
            return {};
        }
    }
    return "no fault is called " + std::string(name);
}

std::string faultNamesHelp() {
    std::string help;
    for (const FaultName& entry : faultNames) {
        std::string usage(entry.name);
        if (entry.takes == Takes::Number) usage += "=N";
        if (entry.takes == Takes::Script) usage += "=LETTERS";
        usage.resize(std::max<std::size_t>(usage.size() + 2, 28), ' ');
        help += "  " + usage + std::string(entry.meaning) + "\n";
    }
    return help;
}

} // namespace kolvex
