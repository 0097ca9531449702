/*
 * Picks the run's language from --lang, the environment value and the system UI languages, and
 * applies it before the options are parsed. The --lang arguments are then removed from args, so
 * the option parser never sees them. A bad choice becomes a usage error reported in the chosen
 * language.
 */
#include "cli/CliLanguage.h"

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "language/Language.h"

#include <algorithm>

namespace kolvex {

std::optional<int> applyCliLanguage(std::vector<std::string>& args, const QString& environmentValue,
                                    const QStringList& uiLanguages, std::ostream& out, std::ostream& err) {
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    const LanguageChoice choice = chooseLanguage(arguments, environmentValue, uiLanguages);
    const QString note = useLanguage(choice.language);
    // A note from useLanguage is printed to err and does not stop the run.
    if (!note.isEmpty()) err << "kolvex: " << note.toStdString() << "\n";

    // The same rule as chooseLanguage, on the bytes as given, so that other arguments stay untouched.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--lang" also drops the argument after it. When "--lang" is the last argument, only it
        // is dropped, because the loop ends.
        if (args[i] == "--lang") {
            ++i;
            continue;
        }
        if (args[i].rfind("--lang=", 0) == 0) continue;
        rest.push_back(args[i]);
    }
    args = rest;

    if (choice.badSetting.isEmpty()) return std::nullopt;
    // args has already lost the --lang arguments here. The --json check sees only the rest, and
    // only the exact word counts.
    CliReport report(out, err, std::find(args.begin(), args.end(), "--json") != args.end());
    report.error(languageError(choice).toStdString());
    return report.finish(exitUsage);
}

} // namespace kolvex
