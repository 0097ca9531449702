/*
 * Answers the explain command by mapping the code the user gave to a guide topic and looking up
 * that topic's entry in the guide for the current language. The entry's title and four sections go
 * out both as report data and as plain text under translated headings. An empty or unknown code is
 * a usage error whose message lists every known code. A topic whose entry the guide lacks is
 * reported as unavailable.
 */
#include "cli/ExplainCommand.h"

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/CliText.h"
#include "language/Guide.h"
#include "link/GuideTopics.h"

namespace kolvex {

namespace {

// Builds the list shown in the refusal: the result codes' topic codes joined by commas, then each
// visible converter status's topic code, followed by its status name in parentheses when that name
// is not empty.
std::string knownCodes() {
    std::string codes;
    for (int code : errorResultCodes())
        codes += (codes.empty() ? "" : ", ") + resultCodeTopic(code).code;
    for (FtStatus status : visibleD2xxStatuses()) {
        const std::string name = d2xxStatusName(status);
        codes += ", " + d2xxTopic(status).code + (name.empty() ? "" : " (" + name + ")");
    }
    return codes;
}

QString plain(const QString& markdown) {
    return guidePlainText(markdown);
}

} // namespace

int runExplain(const CliOptions& options, CliReport& report) {
    // The code arrives in options.file, and an empty one is never looked up.
    const std::optional<GuideTopic> topic = options.file.empty() ? std::nullopt : topicOfCode(options.file);
    if (!topic) {
        // An unknown code is echoed back cut to its first 40 characters plus an ellipsis, so a
        // long argument cannot swamp the message.
        if (options.file.empty())
            report.error(
                cliText(QT_TRANSLATE_NOOP("Cli", "explain potřebuje kód; známé kódy: %1"), {knownCodes()}));
        else
            report.error(
                cliText(QT_TRANSLATE_NOOP("Cli", "neznámý kód \"%1\"; známé kódy: %2"),
                        {options.file.size() > 40 ? options.file.substr(0, 40) + "..." : options.file,
                         knownCodes()}));
        return exitUsage;
    }
    // The entry is taken from the guide in the current language, so the text follows the run's
    // language while the code and anchor stay the same.
    const std::optional<GuideEntry> entry = guideEntry(guideSource(currentLanguage()), topic->anchor);
    if (!entry) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "příručka nemá heslo %1"), {topic->code}));
        return exitUnavailable;
    }
    const QString title = plain(entry->title);
    report.data(QStringLiteral("code"), QString::fromStdString(topic->code));
    report.data(QStringLiteral("anchor"), entry->id);
    report.data(QStringLiteral("title"), title);
    report.data(QStringLiteral("meaning"), plain(entry->meaning));
    report.data(QStringLiteral("causes"), plain(entry->causes));
    report.data(QStringLiteral("whatToDo"), plain(entry->whatToDo));
    report.data(QStringLiteral("supportReport"), plain(entry->supportReport));

    // The text output repeats the data sections under translated headings; each part ends with a
    // blank line, except the last, which ends with a single line end.
    const auto part = [&](const char* label, const QString& text) {
        report.text() << cliText(label) << "\n" << plain(text).toStdString() << "\n\n";
    };
    report.text() << title.toStdString() << "\n\n";
    part(QT_TRANSLATE_NOOP("Cli", "Co znamená:"), entry->meaning);
    part(QT_TRANSLATE_NOOP("Cli", "Možné příčiny:"), entry->causes);
    part(QT_TRANSLATE_NOOP("Cli", "Co dělat:"), entry->whatToDo);
    report.text() << cliText(QT_TRANSLATE_NOOP("Cli", "Kdy poslat zprávu pro podporu:")) << "\n"
                  << plain(entry->supportReport).toStdString() << "\n";
    return 0;
}

} // namespace kolvex
