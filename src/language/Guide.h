#pragma once

#include "language/Language.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kolvex {

// The user's guide, one Markdown source per language, built into every program (":/guide/").
// Headings end in "{#id}"; ids are the same in both languages.
QString guideResource(Language language); // ":/guide/cs/guide.md" or ":/guide/en/guide.md"
QString guideSource(Language language);   // its text, empty when it is not built in

// The ids of every heading, in order.
QStringList guideAnchors(const QString& markdown);

// One troubleshooting entry: its heading and its four labelled parts, as Markdown.
struct GuideEntry {
    QString id;
    QString title;
    QString meaning;
    QString causes;
    QString whatToDo;
    QString supportReport;
};

// The section of `id`: its heading line and every line up to the next heading of the same level or
// higher (fenced code blocks skipped); empty when there is none.
QString guideSection(const QString& markdown, const QString& id);
// The entry `id` split into its parts; none when the section is missing or lacks one of them.
std::optional<GuideEntry> guideEntry(const QString& markdown, const QString& id);

// Markdown as plain text for a terminal: emphasis, code spans and link targets dropped, lists kept.
QString guidePlainText(const QString& markdown);

} // namespace kolvex
