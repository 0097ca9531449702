/*
 * Reads the built-in Markdown guide and picks it apart by heading ids. guideAnchors() and
 * guideSection() walk the text line by line and track fenced code, so lines inside a fence are
 * never taken for headings. guideEntry() builds on guideSection() and splits its lines at the bold
 * part labels of either language. guidePlainText() strips inline markup with regular expressions.
 */
#include "language/Guide.h"

#include <QFile>
#include <QRegularExpression>

#include <array>

namespace kolvex {

namespace {

const QRegularExpression& headingPattern() {
    // Captures the hashes, the title without trailing blanks and the id, which starts with a
    // lowercase letter or digit; a heading without a trailing {#id} does not match.
    static const QRegularExpression pattern(
        QStringLiteral("^(#{1,6})\\s+(.*?)\\s*\\{#([a-z0-9][a-z0-9-]*)\\}\\s*$"));
    return pattern;
}

int headingLevel(const QString& line) {
    int level = 0;
    while (level < line.size() && line[level] == u'#')
        ++level;
    // A level counts only for one to six hashes followed by a space or the line's end: "### Title"
    // gives 3, while "#tag" and "####### x" give 0. These headings need no id, so they can end a
    // section even though they cannot start one.
    return level > 0 && level <= 6 && (level == line.size() || line[level] == u' ') ? level : 0;
}

bool isFence(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1String("```")) || trimmed.startsWith(QLatin1String("~~~"));
}

// The labels of an entry's four parts, in both languages.
struct PartLabels {
    std::array<QString, 4> labels;
};
const std::array<PartLabels, 2> partLabels{{
    {{QStringLiteral("Co znamená:"), QStringLiteral("Možné příčiny:"), QStringLiteral("Co dělat:"),
      QStringLiteral("Kdy poslat zprávu pro podporu:")}},
    {{QStringLiteral("What it means:"), QStringLiteral("Likely causes:"), QStringLiteral("What to do:"),
      QStringLiteral("When to send a support report:")}},
}};

} // namespace

QString guideResource(Language language) {
    return language == Language::English ? QStringLiteral(":/guide/en/guide.md")
                                         : QStringLiteral(":/guide/cs/guide.md");
}

QString guideSource(Language language) {
    QFile file(guideResource(language));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList guideAnchors(const QString& markdown) {
    QStringList anchors;
    bool fenced = false;
    for (const QString& line : markdown.split(u'\n')) {
        if (isFence(line)) fenced = !fenced;
        if (fenced) continue;
        if (const auto match = headingPattern().match(line); match.hasMatch()) anchors << match.captured(3);
    }
    return anchors;
}

QString guideSection(const QString& markdown, const QString& id) {
    const QStringList lines = markdown.split(u'\n');
    QStringList section;
    int level = 0;
    bool fenced = false;
    for (const QString& line : lines) {
        const bool fence = isFence(line);
        if (!fenced && !fence) {
            const int lineLevel = headingLevel(line);
            // Stops at the first heading of the found level or higher: a section found at "## X"
            // keeps "### Y" but ends at "## Z" or "# W". Headings are checked before the fence
            // toggle, so a fence line never counts as one, and only the first heading with the id
            // starts the section.
            if (level > 0 && lineLevel > 0 && lineLevel <= level) break;
            if (level == 0 && lineLevel > 0) {
                const auto match = headingPattern().match(line);
                if (match.hasMatch() && match.captured(3) == id) level = lineLevel;
            }
        }
        if (fence) fenced = !fenced;
        // Appended after the toggle, so a section keeps both lines of each fence it contains.
        if (level > 0) section << line;
    }
    while (!section.isEmpty() && section.last().trimmed().isEmpty())
        section.removeLast();
    return section.join(u'\n');
}

std::optional<GuideEntry> guideEntry(const QString& markdown, const QString& id) {
    const QString section = guideSection(markdown, id);
    if (section.isEmpty()) return std::nullopt;
    QStringList lines = section.split(u'\n');
    GuideEntry entry;
    entry.id = id;
    entry.title = headingPattern().match(lines.takeFirst()).captured(2);
    std::array<QString*, 4> parts{&entry.meaning, &entry.causes, &entry.whatToDo, &entry.supportReport};
    std::array<bool, 4> found{};
    QString* current = nullptr;
    for (const QString& line : lines) {
        bool labelled = false;
        for (const PartLabels& language : partLabels) {
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const QString label = QStringLiteral("**") + language.labels[i] + QStringLiteral("**");
                if (!line.startsWith(label)) continue;
                // A part starts at its label line, with the text after the label as its first
                // text, and a repeated label replaces what the part held. Lines before the first
                // label belong to no part and are dropped.
                current = parts[i];
                found[i] = true;
                *current = line.mid(label.size()).trimmed();
                labelled = true;
            }
        }
        if (labelled || !current) continue;
        *current += (current->isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!found[i]) return std::nullopt;
        *parts[i] = parts[i]->trimmed();
    }
    return entry;
}

QString guidePlainText(const QString& markdown) {
    QString text = markdown;
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression strong(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression idTail(QStringLiteral("\\s*\\{#[a-z0-9-]+\\}"));
    // Images are replaced before links because the link pattern would otherwise leave the image's
    // "!" in front of its alt text: "![logo](a.png)" becomes "logo".
    text.replace(image, QStringLiteral("\\1"));
    text.replace(link, QStringLiteral("\\1"));
    text.replace(strong, QStringLiteral("\\1"));
    text.replace(code, QStringLiteral("\\1"));
    text.replace(idTail, QString());
    return text;
}

} // namespace kolvex
