// The user's guide as the programs read it: an entry for every message a user can see, links and
// pictures that resolve, and `kolvex explain` for every code in both languages.
#include "language/Guide.h"
#include "link/D2xxStatus.h"
#include "link/GuideTopics.h"
#include "link/ResultMessages.h"
#include "support/CliLanguageRun.h"
#include "support/InLanguage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sstream>

using namespace kolvex;

namespace {

// Every test that loops over this array runs its checks once in Czech and once in English.
const Language languages[] = {Language::Czech, Language::English};

// Serves as the value after --lang in explain and as the directory name of the built guide. Any
// language other than English maps to "cs".
std::string name(Language language) {
    return language == Language::English ? "en" : "cs";
}

// Every topic the programs can send a user to, read from the result-code and status tables.
std::vector<GuideTopic> visibleTopics() {
    std::vector<GuideTopic> topics;
    // Result-code topics come first, then D2XX-status topics. Code 10 is not among
    // errorResultCodes, as the next test checks, so successes get no topic.
    for (int code : errorResultCodes())
        topics.push_back(resultCodeTopic(code));
    for (FtStatus status : visibleD2xxStatuses())
        topics.push_back(d2xxTopic(status));
    return topics;
}

// Returns capture group 1 of every match, in text order. For example, the link pattern below turns
// "[a](#x) [b](#y)" into {"x", "y"}.
QStringList matches(const QString& text, const char* pattern) {
    QStringList found;
    auto it = QRegularExpression(QLatin1String(pattern)).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// The exit status and both captured streams of one in-process run of the command-line program.
struct Explained {
    int status;
    std::string out;
    std::string err;
};

Explained explain(Language language, std::vector<std::string> args) {
    // Prepends the language and the subcommand, so explain(English, {"21"}) runs as "--lang en
    // explain 21". args is taken by value, so the caller's vector stays as it was.
    args.insert(args.begin(), {"--lang", name(language), "explain"});
    std::ostringstream out, err;
    const int status = test::runKolvexAsMain(args, out, err, nullptr);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(Guide, TablesReachTheCodesAUserSees) {
    // A guard that the tables are read at all: the first and last of each kind.
    const std::vector<int> codes = errorResultCodes();
    ASSERT_FALSE(codes.empty());
    // 21 must be an error code, and 10 must not be one.
    EXPECT_NE(std::find(codes.begin(), codes.end(), 21), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 10), codes.end()); // a success is no error
    const std::vector<FtStatus> statuses = visibleD2xxStatuses();
    // The status list must start at 1, so 0 is left out, and it must end with FtFunctionMissing.
    EXPECT_EQ(statuses.front(), 1u);
    EXPECT_EQ(statuses.back(), FtFunctionMissing);
}

TEST(Guide, EveryVisibleCodeHasAWholeEntryInBothLanguages) {
    for (Language language : languages) {
        const QString guide = guideSource(language);
        ASSERT_FALSE(guide.isEmpty()) << name(language);
        for (const GuideTopic& topic : visibleTopics()) {
            const auto entry = guideEntry(guide, topic.anchor);
            ASSERT_TRUE(entry) << name(language) << " " << topic.anchor.toStdString();
            // An entry counts as whole only if all five parts have text.
            for (const QString* part :
                 {&entry->title, &entry->meaning, &entry->causes, &entry->whatToDo, &entry->supportReport})
                EXPECT_FALSE(part->isEmpty()) << name(language) << " " << topic.anchor.toStdString();
            // A "####" in the last part would mean the split ran on into the next entry's heading.
            EXPECT_FALSE(entry->supportReport.contains(QLatin1String("####")));
        }
    }
}

TEST(Guide, BothLanguagesHaveTheSameSectionsAndEveryLinkResolves) {
    const QStringList czech = guideAnchors(guideSource(Language::Czech));
    // QStringList equality is ordered, so both guides need the same anchors in the same sequence.
    EXPECT_EQ(czech, guideAnchors(guideSource(Language::English)));
    for (Language language : languages) {
        const QString guide = guideSource(language);
        QStringList anchors = guideAnchors(guide);
        // removeDuplicates returns how many it dropped, so 0 means each anchor occurs once.
        EXPECT_EQ(anchors.removeDuplicates(), 0) << name(language);
        // Captures the target of each in-page Markdown link, so "[report](#support-report)" yields
        // "support-report".
        const QStringList links = matches(guide, "\\]\\(#([^)]*)\\)");
        // A floor on the count guards against a pattern that silently matches nothing.
        EXPECT_GT(links.size(), 10);
        for (const QString& link : links)
            EXPECT_TRUE(anchors.contains(link)) << name(language) << " #" << link.toStdString();
    }
}

// The pictures the build wrote for each language (the kolvex-guide target), and its HTML.
TEST(Guide, EveryPictureAndHtmlAnchorResolvesInTheBuiltGuide) {
    for (Language language : languages) {
        // The build writes each language's guide to <binary dir>/guide/cs or /en. The picture
        // paths captured below are relative to that directory.
        const QString dir =
            QStringLiteral(KOLVEX_BINARY_DIR "/guide/") + QString::fromStdString(name(language));
        const QString guide = guideSource(language);
        const QStringList pictures = matches(guide, "\\]\\((images/[^)]*)\\)");
        EXPECT_GE(pictures.size(), 12);
        for (const QString& picture : pictures)
            EXPECT_TRUE(QFile::exists(dir + u'/' + picture))
                << dir.toStdString() << "/" << picture.toStdString();
        QFile html(dir + QStringLiteral("/guide.html"));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << html.fileName().toStdString();
        const QString page = QString::fromUtf8(html.readAll());
        // Each Markdown anchor must appear as name="…" in the generated HTML.
        for (const QString& anchor : guideAnchors(guide))
            EXPECT_TRUE(page.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
                << name(language) << " " << anchor.toStdString();
        // A leftover "{#" would mean a heading attribute reached the page unconverted.
        EXPECT_FALSE(page.contains(QLatin1String("{#")));
    }
}

TEST(Guide, EntriesSplitIntoTheirParts) {
    // One whole entry, a fenced block holding a fake heading, and a second entry with only a
    // meaning.
    const QString markdown = QStringLiteral("## Errors {#errors}\n\n"
                                            "#### ERROR#21 - bad {#error-21}\n\n"
                                            "**What it means:** Damaged\ndata.\n\n"
                                            "**Likely causes:**\n- a\n- b\n\n"
                                            "**What to do:**\n1. Repeat.\n\n"
                                            "```\n#### not a heading {#x}\n```\n\n"
                                            "**When to send a support report:** Never.\n\n"
                                            "#### ERROR#22 - next {#error-22}\n\n**What it means:** x\n");
    const auto entry = guideEntry(markdown, QStringLiteral("error-21"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, QStringLiteral("ERROR#21 - bad"));
    EXPECT_EQ(entry->meaning, QStringLiteral("Damaged\ndata."));
    EXPECT_EQ(entry->causes, QStringLiteral("- a\n- b"));
    // The fenced block stays inside the "What to do" part up to the next bold label, and its
    // "####" line is not taken as a heading.
    EXPECT_EQ(entry->whatToDo, QStringLiteral("1. Repeat.\n\n```\n#### not a heading {#x}\n```"));
    EXPECT_EQ(entry->supportReport, QStringLiteral("Never."));
    // error-22 has only its meaning, so no entry is returned for it.
    EXPECT_FALSE(guideEntry(markdown, QStringLiteral("error-22"))) << "parts missing";
    EXPECT_FALSE(guideEntry(markdown, QStringLiteral("x"))) << "inside a code block";
    // "x" is left out because its heading sits inside the code block.
    EXPECT_EQ(guideAnchors(markdown), (QStringList{"errors", "error-21", "error-22"}));
    // Strips bold markers, backticks, link targets and anchor attributes, keeping the link text
    // and trimming the end.
    EXPECT_EQ(guidePlainText(QStringLiteral("**Bold** `code` [the report](#support-report) {#id}")),
              QStringLiteral("Bold code the report"));
}

TEST(Guide, CodesAsUsersTypeThem) {
    struct Case {
        const char* given;
        const char* anchor; // nullptr: no entry
    };
    // The accepted forms cover a bare number, ERROR# and error- prefixes, D2XX with or without a
    // space, and FT_ names in either case. 4294967317 is 2^32 + 21, so a parse that wrapped to 32
    // bits would wrongly find error-21.
    const Case cases[] = {
        {"21", "error-21"},
        {"ERROR#21", "error-21"},
        {"error#34", "error-34"},
        {"error-20", "error-20"},
        {"0", "error-0"},
        {"D2XX 4", "d2xx-4"},
        {"d2xx-19", "d2xx-19"},
        {"D2XX4", "d2xx-4"},
        {"FT_IO_ERROR", "d2xx-4"},
        {"ft_other_error", "d2xx-17"},
        {"FT_INVALID_HANDLE", "d2xx-1"},
        {"26", nullptr},
        {"10", nullptr},
        /* a success */ {"D2XX 20", nullptr},
        {"D2XX 0", nullptr},
        {"FT_OK", nullptr},
        {"ERROR#", nullptr},
        {"", nullptr},
        {"4294967317", nullptr},
    };
    for (const Case& c : cases) {
        const auto topic = topicOfCode(c.given);
        if (c.anchor)
            EXPECT_TRUE(topic && topic->anchor == QLatin1String(c.anchor)) << c.given;
        else
            EXPECT_FALSE(topic) << c.given;
    }
}

TEST(Guide, BoxTextsLeadToTheirEntries) {
    for (Language language : languages) {
        test::InLanguage run(language);
        for (int code : errorResultCodes()) {
            std::string text = resultMessage(static_cast<std::uint8_t>(code), Generation::V40).text;
            // Code 23's box carries unconfirmedWriteText after the message, so the test builds the
            // text the same way.
            if (code == 23) text += unconfirmedWriteText();
            const auto topic = topicOfBox(text);
            ASSERT_TRUE(topic) << text;
            EXPECT_EQ(topic->anchor, resultCodeTopic(code).anchor) << text;
        }
        for (FtStatus status : visibleD2xxStatuses()) {
            const auto topic = topicOfBox(d2xxStatusText("FT_Read", status));
            ASSERT_TRUE(topic) << status;
            EXPECT_EQ(topic->anchor, d2xxTopic(status).anchor);
        }
        // The message for code 2, with no generation, must lead to no entry.
        EXPECT_FALSE(topicOfBox(resultMessage(2, std::nullopt).text));
    }
}

TEST(Guide, ExplainPrintsEveryEntryInBothLanguages) {
    for (Language language : languages) {
        test::InLanguage run(language);
        const QString guide = guideSource(language);
        for (const GuideTopic& topic : visibleTopics()) {
            const auto entry = guideEntry(guide, topic.anchor);
            ASSERT_TRUE(entry);
            const Explained text = explain(language, {topic.code});
            EXPECT_EQ(text.status, 0) << topic.code << text.err;
            const std::string title = guidePlainText(entry->title).toStdString();
            // rfind(…, 0) == 0 tests that the output begins with the plain title followed by a
            // blank line.
            EXPECT_EQ(text.out.rfind(title + "\n\n", 0), 0u) << text.out;
            EXPECT_NE(text.out.find(guidePlainText(entry->supportReport).toStdString()), std::string::npos);
            // No "**" left means the bold markup was stripped from every part.
            EXPECT_EQ(text.out.find("**"), std::string::npos) << text.out;
            EXPECT_EQ(text.err, "");

            const Explained json = explain(language, {topic.code, "--json"});
            EXPECT_EQ(json.status, 0);
            const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
            EXPECT_EQ(object.value("code").toString().toStdString(), topic.code);
            EXPECT_EQ(object.value("title").toString().toStdString(), title);
            for (const char* key : {"meaning", "causes", "whatToDo", "supportReport"})
                EXPECT_FALSE(object.value(key).toString().isEmpty()) << key << " " << topic.code;
            // The default -1 makes a missing "status" key fail rather than read as 0.
            EXPECT_EQ(object.value("status").toInt(-1), 0);
        }
    }
}

TEST(Guide, ExplainRefusesAnUnknownCodeListingTheKnownOnes) {
    for (Language language : languages) {
        test::InLanguage run(language);
        // An unknown number, no code at all, and an unknown FT_ name must each exit with 64, write
        // nothing to stdout, and list known codes of each form on stderr.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"26"}, std::vector<std::string>{},
              std::vector<std::string>{"FT_NONE"}}) {
            const Explained refused = explain(language, args);
            EXPECT_EQ(refused.status, 64);
            EXPECT_EQ(refused.out, "");
            for (const char* known : {"ERROR#20", "ERROR#34", "D2XX 19", "FT_IO_ERROR"})
                EXPECT_NE(refused.err.find(known), std::string::npos) << known << refused.err;
        }
        std::vector<std::string> json{"26", "--json"};
        const Explained refusedJson = explain(language, json);
        EXPECT_EQ(refusedJson.status, 64);
        // Even when refused, --json writes a JSON object to stdout that carries status 64.
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(refusedJson.out))
                      .object()
                      .value("status")
                      .toInt(),
                  64);
    }
}

TEST(Guide, ExplainIsInTheUsage) {
    std::ostringstream out, err;
    EXPECT_EQ(test::runKolvexAsMain({"--lang", "en", "--help"}, out, err, nullptr), 0);
    // The two leading spaces match how the usage indents a subcommand's line.
    EXPECT_NE(out.str().find("  explain "), std::string::npos);
}
