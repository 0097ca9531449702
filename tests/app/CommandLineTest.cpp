/*
 * Tests command-line handling at two levels. modesFromParameters and parseStartOptions are called
 * in-process, while runProgram launches the built executable in a controlled environment to check
 * exit status and output. The mode-word cases form a value-parameterised suite named by each
 * case's name. The StartOptions tests cover how --demo, --demo-fault, --help and --version are
 * taken out before the remaining parameters are read for mode words. The WindowProgram tests
 * expect status 64 and a message on standard error for refused input, and status 0 with text on
 * standard output for help and version.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace kolvex {
namespace {

// One row of the mode table: the arguments and the three expected flags, in the order named above
// the instantiation.
struct ModeCase {
    const char* name;
    QStringList parameters;
    CommandLineModes expected;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const ModeCase& modeCase, std::ostream* os) {
    *os << modeCase.name;
}

class ModeWords : public testing::TestWithParam<ModeCase> {};

// Compares the whole flag set, so a case that also sets an unexpected flag fails.
TEST_P(ModeWords, RevealWhatTheWordsSay) {
    EXPECT_EQ(modesFromParameters(GetParam().parameters), GetParam().expected);
}

// service, firmware, defaults
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ModeWords,
    testing::Values(ModeCase{"none", {}, {false, false, false}},
                    ModeCase{"unrelated", {"hello", "-x"}, {false, false, false}},
                    ModeCase{"serviceLowerCase", {"koptar"}, {true, false, false}},
                    ModeCase{"otherServiceWordEmbedded", {"xxMeldorXyy"}, {true, false, false}},
                    ModeCase{"firmwareEmbedded", {"/eggxs"}, {false, true, false}},
                    ModeCase{"productionRevealsAll", {"TubLek"}, {true, true, true}},
                    ModeCase{"onePartHoldsTwoWords", {"koptar+gx"}, {true, true, false}},
                    ModeCase{"wordsFromSeveralPartsAddUp", {"koptar", "x", "gx"}, {true, true, false}},
                    ModeCase{"splitWordDoesNotCount", {"kop", "tar"}, {false, false, false}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The demo option, the fault option and the fault's value are removed before mode words are read.
// Only "koptar" remains as a parameter, and it sets the first flag.
TEST(StartOptions, OwnOptionsAreTakenOutBeforeTheModeWords) {
    const StartOptions options = parseStartOptions({"--demo=3.0/5.1", "--demo-fault", "silent", "koptar"});
    ASSERT_TRUE(options.error.isEmpty());
    ASSERT_TRUE(options.demo.has_value());
    EXPECT_EQ(options.demo->hw, "3.0");
    EXPECT_EQ(options.demo->fw, "5.1");
    EXPECT_EQ(options.demoFaults, QStringList{"silent"});
    EXPECT_EQ(options.parameters, QStringList{"koptar"});
    EXPECT_EQ(modesFromParameters(options.parameters), (CommandLineModes{true, false, false}));
}

TEST(StartOptions, PlainDemoUsesTheDefaultModule) {
    // A bare --demo gives the 4.0/2.5 default whether it comes first or last. "gx" after it holds
    // a mode word, so it is not taken as the version.
    for (const QStringList& arguments : {QStringList{"--demo", "gx"}, QStringList{"gx", "--demo"}}) {
        const StartOptions options = parseStartOptions(arguments);
        ASSERT_TRUE(options.demo.has_value());
        EXPECT_TRUE(options.error.isEmpty());
        EXPECT_EQ(options.demo->hw, "4.0");
        EXPECT_EQ(options.demo->fw, "2.5");
        EXPECT_EQ(options.parameters, QStringList{"gx"});
    }
}

TEST(StartOptions, TheArgumentAfterDemoIsItsValueUnlessItIsAnOptionOrHoldsAModeWord) {
    struct Case {
        QStringList arguments;
        QStringList parameters;
    };
    // The argument after --demo stays a parameter when it holds a mode word, even embedded as in
    // "xxKoptarxx", or when it starts with "-". A following --demo-fault=silent is consumed as an
    // option, leaving no parameters.
    const std::vector<Case> cases{
        {{"--demo", "tublek"}, {"tublek"}},
        {{"--demo", "xxKoptarxx"}, {"xxKoptarxx"}},
        {{"--demo", "-x", "meldorx"}, {"-x", "meldorx"}},
        {{"--demo", "--demo-fault=silent"}, {}},
    };
    for (const Case& c : cases) {
        const StartOptions options = parseStartOptions(c.arguments);
        EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
        ASSERT_TRUE(options.demo.has_value());
        EXPECT_EQ(options.demo->hw, "4.0");
        EXPECT_EQ(options.parameters, c.parameters) << c.arguments.join(' ').toStdString();
    }
}

TEST(StartOptions, MalformedDemoVersionsAreErrorsNamingTheOption) {
    // The over-long values check that the error message stays under 200 characters however big the
    // input is.
    const QString huge(40000, u'4');
    const QStringList values{"abc",
                             "4.0/",
                             "4.00/2.55",
                             "4/2",
                             "4.0/2.5/",
                             "/2.5",
                             "4.0\\2.5",
                             huge,
                             QString(20000, u'/'),
                             QStringLiteral("4.0/2.5") + huge};
    for (const QString& value : values) {
        // The separate form and the '=' form of --demo must give the same error.
        for (const QStringList& arguments : {QStringList{"--demo", value}, QStringList{"--demo=" + value}}) {
            const StartOptions options = parseStartOptions(arguments + QStringList{"tublek"});
            EXPECT_TRUE(options.error.startsWith("--demo chce HW/FW")) << options.error.toStdString();
            EXPECT_LT(options.error.size(), 200) << "a long value is cut short in the message";
        }
    }
    // An empty value after '=' is an error too, unlike a bare --demo.
    EXPECT_FALSE(parseStartOptions({"--demo="}).error.isEmpty());
}

TEST(StartOptions, DemoVersionsMayFollowAsTheirOwnParameter) {
    // "5.0/1.2" neither starts with "-" nor holds a mode word, so it becomes the demo version.
    const StartOptions options = parseStartOptions({"--demo", "5.0/1.2", "tublek"});
    ASSERT_TRUE(options.demo.has_value());
    EXPECT_EQ(options.demo->hw, "5.0");
    EXPECT_EQ(options.demo->fw, "1.2");
    EXPECT_EQ(options.parameters, QStringList{"tublek"});
}

TEST(StartOptions, WithoutDemoTheSystemDriverIsUsed) {
    const StartOptions options = parseStartOptions({"tublek"});
    EXPECT_FALSE(options.demo.has_value());
    EXPECT_EQ(options.parameters, QStringList{"tublek"});
}

TEST(StartOptions, HelpAndVersionAreOptionsNotModeWords) {
    const StartOptions help = parseStartOptions({"-h", "--version", "koptar"});
    EXPECT_TRUE(help.help);
    EXPECT_TRUE(help.version);
    EXPECT_EQ(help.parameters, QStringList{"koptar"});
    EXPECT_TRUE(parseStartOptions({"--help"}).help);
    // --helpx is not taken as --help, so options are matched whole.
    EXPECT_FALSE(parseStartOptions({"--helpx"}).help);
}

TEST(StartOptions, DemoFaultsAreTakenInBothFormsAndImplyTheDemo) {
    // Faults and --demo may come in any order. Every fault name is collected in demoFaults and
    // also decoded into the faults fields.
    const StartOptions options = parseStartOptions(
        {"--demo-fault", "silent", "--demo-fault=unplug@2000", "koptar", "--demo", "3.0/5.1"});
    EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
    EXPECT_EQ(options.demoFaults, (QStringList{"silent", "unplug@2000"}));
    EXPECT_TRUE(options.faults.silent);
    EXPECT_EQ(options.faults.unplugAfterMs, 2000);
    ASSERT_TRUE(options.demo);
    EXPECT_EQ(options.demo->hw, "3.0");
    EXPECT_EQ(options.parameters, QStringList{"koptar"});

    // A fault without --demo turns the demo on with the 4.0 default.
    const StartOptions implied = parseStartOptions({"--demo-fault=late"});
    ASSERT_TRUE(implied.demo);
    EXPECT_EQ(implied.demo->hw, "4.0");
    EXPECT_EQ(implied.faults.answerDelayMs, 600u);
    // The fault's name is no mode word, whatever it holds.
    EXPECT_TRUE(parseStartOptions({"--demo-fault", "garbage"}).parameters.isEmpty());

    // Refused here: a missing name, an unknown name, unplug without @MS, and silent with an @
    // value.
    for (const QStringList& bad :
         {QStringList{"--demo-fault"}, QStringList{"--demo-fault", "loud"},
          QStringList{"--demo-fault=unplug"}, QStringList{"--demo-fault=silent@1"}}) {
        const StartOptions refused = parseStartOptions(bad);
        EXPECT_TRUE(refused.error.startsWith("--demo-fault")) << refused.error.toStdString();
    }
}

// The program itself, without a display: what it refuses it refuses before any window is made.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// language: the run's KOLVEX_LANG, English unless told; system: the system's language (LANG), none
// (the C locale) when empty.
ProgramRun runProgram(const QStringList& arguments, const QString& language = QStringLiteral("en"),
                      const QString& system = {}) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Display variables are removed so the run has no display. Locale overrides are removed so
    // that only LANG and KOLVEX_LANG choose the language.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), system.isEmpty() ? QStringLiteral("C") : system);
    environment.insert(QStringLiteral("KOLVEX_LANG"), language);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KOLVEX_BINARY_DIR "/src/kolvex-konfigurator"), arguments);
    // A run that has not finished within 30 seconds is killed and reported with status -1 and
    // empty output.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // A crash also reports -1, so it never matches an expected exit code.
    const int status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return {status, program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString()};
}

// The English run must print "--demo wants HW/FW", where parseStartOptions' message above starts
// with "--demo chce HW/FW". Nothing may reach standard output.
TEST(WindowProgram, MalformedDemoVersionsExit64NamingTheOption) {
    const std::string huge(40000, '4');
    for (const std::string& value : {std::string("abc"), std::string("4.00/2.55"), "4.0/2.5" + huge}) {
        for (const QStringList& arguments : {QStringList{"--demo", QString::fromStdString(value)},
                                             QStringList{"--demo=" + QString::fromStdString(value)}}) {
            const ProgramRun run = runProgram(arguments);
            EXPECT_EQ(run.status, 64) << run.err;
            EXPECT_NE(run.err.find("--demo wants HW/FW"), std::string::npos) << run.err;
            EXPECT_TRUE(run.out.empty());
        }
    }
}

TEST(WindowProgram, UnknownDemoFaultsExit64NamingTheOption) {
    for (const QStringList& arguments :
         {QStringList{"--demo-fault", "loud"}, QStringList{"--demo-fault=unplug@x"}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.status, 64) << run.err;
        EXPECT_NE(run.err.find("--demo-fault: "), std::string::npos) << run.err;
    }
    // The help text must name the --demo-fault option and each of these fault names.
    const ProgramRun help = runProgram({"--help"});
    for (const char* name :
         {"--demo-fault NAME", "silent", "late", "garbage", "badsum", "unplug@MS", "nakstorm", "noeot"})
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
}

// A bad language is refused before any window, naming the valid values in the language the run would
// otherwise have spoken.
TEST(WindowProgram, BadLanguageExits64NamingTheValidValues) {
    struct Case {
        QStringList arguments;
        QString variable;
        QString system;
        std::string says;
        std::string usage;
    };
    // Each case gives the arguments, KOLVEX_LANG, LANG, the expected message and the usage prefix
    // that follows it. With an empty KOLVEX_LANG and the C locale, the Czech text is expected. An
    // en_GB system gives English, and a cs variable outweighs an en_GB system.
    const std::vector<Case> cases{
        {{"--lang", "de"}, "en", {}, "kolvex-konfigurator: --lang takes cs or en, not \"de\"\n", "usage: "},
        {{"--lang=de"}, {}, {}, "kolvex-konfigurator: --lang zná jen cs nebo en, ne \"de\"\n", "použití: "},
        {{"--demo", "--lang"},
         {},
         "en_GB.UTF-8",
         "kolvex-konfigurator: --lang needs a language: cs or en\n",
         "usage: "},
        {{"--lang"},
         "cs",
         "en_GB.UTF-8",
         "kolvex-konfigurator: --lang potřebuje jazyk: cs nebo en\n",
         "použití: "},
        {{}, "xx", "en_GB.UTF-8", "kolvex-konfigurator: KOLVEX_LANG takes cs or en, not \"xx\"\n", "usage: "},
        {{"--demo"},
         "xx",
         "cs_CZ.UTF-8",
         "kolvex-konfigurator: KOLVEX_LANG zná jen cs nebo en, ne \"xx\"\n",
         "použití: "},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.arguments, c.variable, c.system);
        EXPECT_EQ(run.status, 64) << run.err;
        // The usage line's first word must follow the message directly.
        EXPECT_TRUE(run.err.starts_with(c.says + c.usage)) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(WindowProgram, HelpPrintsTheOptionsAndModeWordsWithoutAWindow) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        // With "koptar" before the option, help still wins over mode words, exits 0 and writes
        // nothing to standard error.
        const ProgramRun run = runProgram({"koptar", option});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        for (const char* text :
             {"usage: kolvex-konfigurator", "--demo [HW/FW]", "--version", "KOPTAR, MELDORX", "GX ", "TUBLEK",
              "unless it\n", "starts with \"-\" or holds a mode word"}) {
            EXPECT_NE(run.out.find(text), std::string::npos) << text << " in\n" << run.out;
        }
        // the developer tools' options are theirs, not the user's
        EXPECT_EQ(run.out.find("--screenshots"), std::string::npos) << run.out;
    }
    // The Czech help must carry the same option names and mode words along with its translated
    // headings.
    const ProgramRun czech = runProgram({"--help"}, QStringLiteral("cs"));
    EXPECT_EQ(czech.status, 0) << czech.err;
    for (const char* text : {"použití: kolvex-konfigurator", "--demo [HW/FW]", "Režimová slova",
                             "KOPTAR, MELDORX", "Proměnné prostředí:"})
        EXPECT_NE(czech.out.find(text), std::string::npos) << text << " in\n" << czech.out;
    EXPECT_EQ(czech.out.find("--screenshots"), std::string::npos) << czech.out;
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    // The version output must be exactly the program name and KOLVEX_VERSION, followed by one
    // newline.
    EXPECT_EQ(version.out, std::string("kolvex-konfigurator ") + KOLVEX_VERSION + "\n");
}

} // namespace
} // namespace kolvex
