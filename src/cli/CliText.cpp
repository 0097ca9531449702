/*
 * Renders the command line's translated texts. cliText looks up the Czech source in the run's
 * language and fills %1..%9 in one left-to-right pass. cliAlternatives builds the translated "a, b
 * or c" list through it.
 */
#include "cli/CliText.h"

#include "language/Language.h"

#include <vector>

namespace kolvex {

std::string cliText(const char* source, std::initializer_list<CliArg> arguments) {
    const std::string format = translateUtf8("Cli", source);
    const std::vector<CliArg> values(arguments);
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(format[i + 1] - '1');
            // A placeholder whose number has no value, such as %3 with two arguments, stays in the
            // text as written.
            if (n < values.size()) {
                text += values[n].text();
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

std::string cliAlternatives(const std::vector<std::string>& words) {
    if (words.empty()) return {};
    std::string first;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        first += (i == 0 ? "" : ", ") + words[i];
    // A single word comes back alone, with no connective.
    if (first.empty()) return words.back();
    return cliText(QT_TRANSLATE_NOOP("Cli", "%1 nebo %2"), {first, words.back()});
}

} // namespace kolvex
