// The manual pages written from the programs' --help at build time, rendered by man as a user reads
// them: every list of the help (commands, options, the faults under an option, mode words, the
// environment, the exit statuses) stays a list, each entry starting a line of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

ProcessRun run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun result;
    if (!process.waitForFinished(60000)) return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

struct ListEntry {
    QString term;
    int depth; // 1 an entry of a section, 2 an entry of the list inside one
};

// The entries of the help's lists as the help lays them out: "  term   text", "  term" alone with
// its text on the lines below, and "    name   text" inside an entry.
std::vector<ListEntry> helpEntries(const QString& help) {
    std::vector<ListEntry> entries;
    int column = 0;
    bool inEntry = false;
    static const QRegularExpression entry(QStringLiteral("^  ([^ ]+(?: [^ ]+)*)(?:(  +)\\S.*)?$"));
    static const QRegularExpression inner(QStringLiteral("^( {3,})([^ ]+)  +\\S"));
    for (const QString& line : help.split(u'\n')) {
        const int indent =
            static_cast<int>(line.size() - QString(line).remove(QRegularExpression("^ +")).size());
        if (line.trimmed().isEmpty() || indent == 0) {
            inEntry = false;
            continue;
        }
        if (indent == 2) {
            const QRegularExpressionMatch match = entry.match(line);
            if (!match.hasMatch()) continue;
            entries.push_back({match.captured(1), 1});
            column = match.captured(2).isEmpty() ? 0 : 2 + match.capturedLength(1) + match.capturedLength(2);
            inEntry = true;
            continue;
        }
        if (column == 0) {
            column = indent; // the text of an entry whose term stands alone
            continue;
        }
        if (const QRegularExpressionMatch match = inner.match(line);
            inEntry && match.hasMatch() && indent < column)
            entries.push_back({match.captured(2), 2});
    }
    return entries;
}

// "0 success, 20..34 the result code of ..., 64 usage error ..." gives 0, 20..34 and 64.
QStringList exitStatuses(const QString& help) {
    const qsizetype at = help.indexOf(
        QRegularExpression(QStringLiteral("^exit status:"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption));
    if (at < 0) return {};
    QString text = help.mid(at).section(u':', 1);
    text = text.left(text.indexOf(QStringLiteral("\n\n"))).simplified();
    QStringList statuses;
    static const QRegularExpression status(QStringLiteral("(?:^|, )(\\d[\\d.]*) "));
    for (auto it = status.globalMatch(text); it.hasNext();)
        statuses << it.next().captured(1);
    return statuses.size() >= 2 ? statuses : QStringList{};
}

// The indent of the first rendered line that starts with term followed by a blank or its end; -1
// when none does.
int renderedIndent(const QStringList& lines, const QString& term) {
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (text == term || text.startsWith(term + u' '))
            return static_cast<int>(line.size() - QString(line).remove(QRegularExpression("^ +")).size());
    }
    return -1;
}

class ManPage : public testing::TestWithParam<const char*> {};

TEST_P(ManPage, EveryListOfTheHelpRendersAsAList) {
    const QString name = QString::fromLatin1(GetParam());
    const QString program = QStringLiteral(KOLVEX_BINARY_DIR "/src/") + name;
    // The pages are written from the English help.
    const ProcessRun help =
        run(program, {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0) << help.err.toStdString();

    QTemporaryDir dir;
    const QString page = dir.filePath(name + QStringLiteral(".1"));
    const ProcessRun written =
        run(QStringLiteral(KOLVEX_CMAKE_COMMAND),
            {QStringLiteral("-DPROGRAM=") + program, QStringLiteral("-DOUTPUT=") + page,
             QStringLiteral("-DVERSION=1"), QStringLiteral("-P"),
             QStringLiteral(KOLVEX_SOURCE_DIR "/packaging/ManPage.cmake")});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
    environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const ProcessRun shown =
        run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, environment);
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.err.toStdString(), "");
    // Without bold and underlining, should a man page them in.
    const QStringList lines =
        QString(shown.out).remove(QRegularExpression(QStringLiteral(".\b"))).split(u'\n');

    const std::vector<ListEntry> entries = helpEntries(help.out);
    ASSERT_GT(entries.size(), 5u);
    int entryIndent = -1;
    for (const ListEntry& entry : entries) {
        const int indent = renderedIndent(lines, entry.term);
        EXPECT_GE(indent, 0) << entry.term.toStdString() << " does not start a line of its own";
        if (entry.depth == 1) {
            entryIndent = indent;
        } else {
            EXPECT_GT(indent, entryIndent) << entry.term.toStdString() << " is not inside its entry";
        }
    }
    for (const QString& status : exitStatuses(help.out))
        EXPECT_GE(renderedIndent(lines, status), 0) << "exit status " << status.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Packaging, ManPage, testing::Values("kolvex", "kolvex-konfigurator"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).remove(u'-').toStdString();
                         });

} // namespace
