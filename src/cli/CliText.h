#pragma once

#include <QString>
#include <QtGlobal>

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// A value put into a command-line text: its bytes as given (a file name need not be UTF-8), or a number.
class CliArg {
public:
    CliArg(std::string text)
        : text_(std::move(text)) {}
    CliArg(std::string_view text)
        : text_(text) {}
    CliArg(const char* text)
        : text_(text) {}
    CliArg(const QString& text)
        : text_(text.toStdString()) {}
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) CliArg(T number)
        : text_(std::to_string(number)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The command line's own texts are Czech sources marked QT_TRANSLATE_NOOP("Cli", ...) and shown
// through cliText: in the run's language, as UTF-8, with %1..%9 filled in one pass, so that a value
// holding "%2" stays as it is and each language may put the values where its word order wants them.
std::string cliText(const char* source, std::initializer_list<CliArg> arguments = {});

// "a, b nebo c": the words joined as the run's language lists alternatives.
std::string cliAlternatives(const std::vector<std::string>& words);

} // namespace kolvex
