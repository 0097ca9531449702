// One run speaks one language: kolvex run as a user runs it, on a system that names English or Czech,
// prints no Czech in English and none of the English run's sentences in Czech, while its exit status
// and its JSON (keys, status, resultCode) stay the same.
#include "emulator/VirtualClock.h"
#include "emulator/VirtualModule.h"
#include "support/CliLanguageRun.h"
#include "support/KolvexProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kolvex;
using namespace std::chrono_literals;

namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
    QString all() const { return out + err; }
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// kolvex on a system whose language is LANG alone; kolvexLang sets KOLVEX_LANG.
ProgramRun runOnSystem(const std::vector<std::string>& args, const std::string& lang,
                       std::optional<std::string> kolvexLang = std::nullopt) {
    test::KolvexProcess process(args, std::nullopt,
                                {{"KOLVEX_LANG", kolvexLang},
                                 {"LANGUAGE", std::nullopt},
                                 {"LC_ALL", std::nullopt},
                                 {"LC_MESSAGES", std::nullopt},
                                 {"LANG", lang}});
    ProgramRun run;
    run.status = process.wait(60s);
    run.out = QString::fromStdString(process.out());
    run.err = QString::fromStdString(process.err());
    return run;
}

// kolvex's JSON object from a run in this process: Czech unless the arguments hold --lang.
QJsonObject inProcess(const std::vector<std::string>& args) {
    VirtualClock clock;
    std::ostringstream out, err;
    test::runKolvexAsMain(args, out, err, &clock);
    return QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object();
}

const std::string english = "en_GB.UTF-8";
const std::string czech = "cs_CZ.UTF-8";

bool hasCzechLetters(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    return text.contains(letters);
}

// The English run's sentences: pieces of its lines between columns and punctuation that hold at least
// two words of language. Command words, option and key names, file names and the like are names, the
// same in both languages, so they do not count.
QStringList sentences(const QString& text) {
    static const QSet<QString> names{"config", "read",   "write",    "keys",     "presets",
                                     "show",   "eeprom", "info",     "upload",   "firmware",
                                     "report", "find",   "identify", "hardware", "ms",
                                     "kolvex", "demo",   "serial",   "d2xx"};
    static const QRegularExpression split(QStringLiteral("\\n|\\s{2,}|[;:()\"]"));
    // Key names such as Reverse or TimeAxe start with a capital; words of language mostly do not.
    static const QRegularExpression word(QStringLiteral("(?<![-\\w./|])[a-z]{2,}(?![-\\w/|])"));
    QStringList found;
    for (const QString& piece : text.split(split)) {
        int words = 0;
        for (auto it = word.globalMatch(piece); it.hasNext();)
            if (!names.contains(it.next().captured())) ++words;
        if (words >= 2) found << piece.trimmed();
    }
    return found;
}

} // namespace

TEST(KolvexLanguages, EachRunSpeaksOneLanguageAndScriptsSeeTheSameOutcome) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // A module byte no item stands for: config read notes it.
    VirtualModule odd("4.0", "2.5");
    odd.eeprom()[1] = 0x09;
    const std::string state = folder + "/odd.e40";
    std::ofstream(state, std::ios::binary) << odd.dumpText();
    const std::string image = folder + "/f.bin";
    std::ofstream(image, std::ios::binary)
        << std::string(16, '\x33') << "HW4.0FW2.7" << std::string(100, '\x33');

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases{
        {{"frobnicate"}, 64},                                                    // usage error
        {{"config", "write", "--demo", "--set", "Program=9"}, 64},               // value refused
        {{"--help"}, 0},                                                         // the usage text
        {{"config", "read", "--demo-state", state}, 0},                          // a read with a note
        {{"identify", "--demo", "6.0/1.0"}, 0},                                  // a note on the module
        {{"config", "write", "--demo", "3.0/4.9", "--set", "Neutral=0"}, 64},    // a write refused
        {{"presets", "write", "--demo", "--effect", "Nic"}, 64},                 // an unknown effect
        {{"config", "read", "--demo", "4.0/2.5", "--demo-fault", "badsum"}, 21}, // a failed operation
        {{"firmware", "upload", image, "--demo"}, 66},                           // a question unanswered
        {{"presets", "read", "--demo"}, 0},                                      // a grid on output
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& arg : c.args)
            what += arg + " ";
        const ProgramRun en = runOnSystem(c.args, english);
        const ProgramRun cs = runOnSystem(c.args, czech);
        EXPECT_EQ(en.status, c.status) << what << en.err.toStdString();
        EXPECT_EQ(cs.status, c.status) << what << cs.err.toStdString();
        EXPECT_FALSE(hasCzechLetters(en.all())) << what << "\n" << en.all().toStdString();
        EXPECT_TRUE(hasCzechLetters(cs.all())) << what << "\n" << cs.all().toStdString();
        const QStringList told = sentences(en.all());
        EXPECT_FALSE(told.isEmpty()) << what << "\n" << en.all().toStdString();
        for (const QString& sentence : told)
            EXPECT_FALSE(cs.all().contains(sentence))
                << what << ": \"" << sentence.toStdString() << "\" in Czech:\n"
                << cs.all().toStdString();

        // The same commands with --json, run in this process (cheaper than a program each).
        std::vector<std::string> json = c.args;
        json.push_back("--json");
        const QJsonObject enJson = inProcess(test::inEnglish(json));
        const QJsonObject csJson = inProcess(json);
        EXPECT_EQ(enJson.keys(), csJson.keys()) << what;
        EXPECT_EQ(enJson["status"].toInt(-1), c.status) << what;
        EXPECT_EQ(csJson["status"].toInt(-1), c.status) << what;
        EXPECT_EQ(enJson.contains("resultCode"), csJson.contains("resultCode")) << what;
        EXPECT_EQ(enJson["resultCode"].toInt(-1), csJson["resultCode"].toInt(-1)) << what;
        EXPECT_FALSE(hasCzechLetters(enJson["message"].toString())) << what;
        EXPECT_FALSE(hasCzechLetters(QJsonDocument(enJson["notes"].toArray()).toJson())) << what;
    }
}

TEST(KolvexLanguages, AMalformedChoiceIsAUsageErrorInTheLanguageOtherwiseSpoken) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> kolvexLang;
        std::string lang;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"--lang", "de", "identify", "--demo"}, std::nullopt, english, "--lang takes cs or en, not \"de\""},
        {{"--lang", "de", "identify", "--demo"}, std::nullopt, czech, "--lang zná jen cs nebo en, ne \"de\""},
        {{"identify", "--demo", "--lang"}, std::nullopt, english, "--lang needs a language: cs or en"},
        {{"identify", "--demo", "--lang"}, std::nullopt, czech, "--lang potřebuje jazyk: cs nebo en"},
        {{"identify", "--demo"}, "xx", english, "KOLVEX_LANG takes cs or en, not \"xx\""},
        {{"identify", "--demo"}, "xx", czech, "KOLVEX_LANG zná jen cs nebo en, ne \"xx\""},
        // KOLVEX_LANG chooses the language the error speaks; --lang=de names itself.
        {{"--lang=de", "identify", "--demo"}, "en", czech, "--lang takes cs or en, not \"de\""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runOnSystem(c.args, c.lang, c.kolvexLang);
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(run.err.contains(QString::fromStdString(c.says))) << run.err.toStdString();
        EXPECT_EQ(hasCzechLetters(run.err), c.says.find("cs nebo en") != std::string::npos)
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // --lang overrides a malformed variable; with --json the refusal is the object.
    EXPECT_EQ(runOnSystem({"--lang", "en", "identify", "--demo"}, czech, "xx").status, 0);
    const ProgramRun json = runOnSystem({"--json", "--lang", "de"}, english);
    EXPECT_EQ(json.status, 64);
    EXPECT_EQ(json.json()["status"].toInt(), 64) << json.out.toStdString();
    EXPECT_TRUE(json.json()["message"].toString().contains("cs or en")) << json.out.toStdString();
}
