/*
 * Tests how the program picks its language and how the switch behaves. A --lang option wins over
 * the variable's value, and that value wins over the system's UI languages. Bad input is named in
 * badSetting, and the error is spoken in the language the run would otherwise have used.
 * useLanguage returns an empty string when the switch works. When the catalogue is broken or
 * missing, it returns a note and stays in Czech. applyCliLanguage wraps the choice for the command
 * line and returns 64 on refusal.
 */
#include "language/Language.h"
#include "cli/CliLanguage.h"
#include "link/ResultMessages.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>

namespace kolvex {
namespace {

// Every test leaves the process in Czech, as the other tests expect.
class LanguageTest : public ::testing::Test {
protected:
    // TearDown also runs after a failed assertion, so a failing test still restores Czech.
    void TearDown() override { useLanguage(Language::Czech); }
};

// Only the first listed UI language decides. {"cs-CZ","en-US"} gives Czech and {"en-GB","cs-CZ"}
// gives English. An empty list, C and POSIX give Czech. Slovak maps to Czech whether written with
// a dash or an underscore.
TEST_F(LanguageTest, SystemLanguageIsCzechForCzechSlovakAndNoLanguage) {
    const struct {
        QStringList ui;
        Language expected;
    } cases[] = {
        {{}, Language::Czech},          {{"C"}, Language::Czech},
        {{"POSIX"}, Language::Czech},   {{"cs-CZ", "en-US"}, Language::Czech},
        {{"cs"}, Language::Czech},      {{"sk-SK"}, Language::Czech},
        {{"sk_SK"}, Language::Czech},   {{"en-GB", "cs-CZ"}, Language::English},
        {{"de-DE"}, Language::English}, {{"pl"}, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemLanguage(c.ui), c.expected) << c.ui.join(u',').toStdString();
}

// badSetting names the refused setting ("--lang" or "KOLVEX_LANG") and is empty when nothing was
// refused. A bad variable loses to a valid --lang and is then not reported.
TEST_F(LanguageTest, LangOptionOverridesTheVariableWhichOverridesTheSystem) {
    const struct {
        QStringList arguments;
        QString variable;
        QStringList ui;
        Language expected;
        QString badSetting;
    } cases[] = {
        {{"config", "read"}, {}, {"en-GB"}, Language::English, {}},
        {{"config", "read"}, "cs", {"en-GB"}, Language::Czech, {}},
        {{"config", "read"}, "en", {"cs-CZ"}, Language::English, {}},
        {{"--lang", "cs", "config"}, "en", {"en-GB"}, Language::Czech, {}},
        {{"--lang=en", "config"}, "cs", {"cs-CZ"}, Language::English, {}},
        {{"--lang", "en"}, "xx", {"cs-CZ"}, Language::English, {}}, // --lang wins over a bad variable
        {{"config"}, "", {"en-GB"}, Language::English, {}},         // an empty variable is unset
        // Bad input: the error speaks what the run would otherwise have spoken.
        {{"--lang", "de"}, {}, {"en-GB"}, Language::English, "--lang"},
        {{"--lang", "de"}, {}, {"C"}, Language::Czech, "--lang"},
        {{"--lang", "de"}, "en", {"C"}, Language::English, "--lang"},
        {{"--lang"}, {}, {"cs-CZ"}, Language::Czech, "--lang"},
        {{"--lang="}, {}, {"en"}, Language::English, "--lang"},
        {{"config"}, "xx", {"en-GB"}, Language::English, "KOLVEX_LANG"},
        {{"config"}, "xx", {"cs-CZ"}, Language::Czech, "KOLVEX_LANG"},
    };
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        const LanguageChoice choice = chooseLanguage(arguments, c.variable, c.ui);
        const std::string where = c.arguments.join(u' ').toStdString() + " / " + c.variable.toStdString();
        EXPECT_EQ(choice.language, c.expected) << where;
        EXPECT_EQ(choice.badSetting, c.badSetting) << where;
        // Every case, bad values and a --lang with no value included, must remove the option from
        // the arguments.
        EXPECT_FALSE(arguments.contains(QStringLiteral("--lang"))) << where;
    }
}

// Both spellings are removed with their value and nothing more. "read" after "en" and the trailing
// "--demo" stay, and the later --lang=cs decides.
TEST_F(LanguageTest, LangOptionIsTakenOutWithItsValueOnly) {
    QStringList arguments{"config", "--lang", "en", "read", "--lang=cs", "--demo"};
    const LanguageChoice choice = chooseLanguage(arguments, {}, {"cs"});
    EXPECT_EQ(choice.language, Language::Czech); // the last one given
    EXPECT_EQ(arguments, (QStringList{"config", "read", "--demo"}));
}

// languageError speaks the language already switched to, so useLanguage must come first. With
// en-GB the refusal is in English. With C, and with cs plus a bad variable, it is in Czech.
TEST_F(LanguageTest, UsageErrorNamesTheValidValuesInTheChosenLanguage) {
    QStringList arguments{"--lang", "de"};
    LanguageChoice choice = chooseLanguage(arguments, {}, {"en-GB"});
    useLanguage(choice.language);
    EXPECT_EQ(languageError(choice), QStringLiteral("--lang takes cs or en, not \"de\""));
    arguments = {"--lang"};
    choice = chooseLanguage(arguments, {}, {"C"});
    useLanguage(choice.language);
    EXPECT_EQ(languageError(choice), QStringLiteral("--lang potřebuje jazyk: cs nebo en"));
    arguments = {};
    choice = chooseLanguage(arguments, QStringLiteral("xx"), {"cs"});
    useLanguage(choice.language);
    EXPECT_EQ(languageError(choice), QStringLiteral("KOLVEX_LANG zná jen cs nebo en, ne \"xx\""));
}

// Result code 21 is read in Czech, then in English, then in Czech again. The English text must
// begin with the given prefix; rfind at position 0 returning 0 means "starts with". The last Czech
// text must equal the first, including its "\n\r\n\r" breaks.
TEST_F(LanguageTest, TheBuiltInCatalogueTranslatesAndCzechStaysByteForByte) {
    const std::string czech = resultMessage(21, std::nullopt).text;
    EXPECT_EQ(useLanguage(Language::English), QString());
    EXPECT_EQ(currentLanguage(), Language::English);
    const std::string english = resultMessage(21, std::nullopt).text;
    EXPECT_EQ(english.rfind("ERROR#21 - CRC checksum error !!!", 0), 0u) << english;
    EXPECT_EQ(useLanguage(Language::Czech), QString());
    EXPECT_EQ(resultMessage(21, std::nullopt).text, czech);
    EXPECT_EQ(czech,
              "ERROR#21 - chyba kontrolního součtu CRC !!!\n\r\n\r         Prosím, zkuste akci opakovat.");
}

// A file of garbage and a path that does not exist both return a note containing "česky". The
// language stays Czech, so result code 1 still gives its Czech text.
TEST_F(LanguageTest, BrokenOrMissingCatalogueFallsBackToCzechWithANote) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("kolvex_en.qm"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a catalogue at all");
    file.close();
    for (const QString& catalogue : {broken, dir.filePath(QStringLiteral("missing.qm"))}) {
        const QString note = useLanguage(Language::English, catalogue);
        EXPECT_FALSE(note.isEmpty()) << catalogue.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("česky"))) << note.toStdString();
        EXPECT_EQ(currentLanguage(), Language::Czech);
        EXPECT_EQ(resultMessage(1, std::nullopt).text, "Konfigurace byla z RC Kolvex úspěšně vyčtena !");
    }
}

// messageText takes the marked source text and a list of arguments. It fills in %1 only, without
// then scanning the inserted "a%2b.r40" for markers.
TEST_F(LanguageTest, MessageArgumentsAreFilledInOnePass) {
    // A file name holding a place marker stays as it is.
    EXPECT_EQ(messageText(QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" nebyl nenalezen !!!"),
                          {QStringLiteral("a%2b.r40")}),
              "Otevíraný soubor \"a%2b.r40\" nebyl nenalezen !!!");
}

// Each refusal returns 64, writes the error to err with the "kolvex: " prefix, and leaves out
// empty. With --json the refusal goes to out instead, as JSON holding a "status" key and the
// English message, because the UI language is en.
TEST_F(LanguageTest, CommandLineRefusesABadLanguageWithUsageStatus) {
    const struct {
        std::vector<std::string> args;
        QString variable;
        QStringList ui;
        std::string expectedError;
    } cases[] = {
        {{"identify", "--lang", "de"}, {}, {"en-GB"}, "kolvex: --lang takes cs or en, not \"de\"\n"},
        {{"identify", "--lang"}, {}, {"cs-CZ"}, "kolvex: --lang potřebuje jazyk: cs nebo en\n"},
        {{"identify"}, "xx", {"C"}, "kolvex: KOLVEX_LANG zná jen cs nebo en, ne \"xx\"\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        std::ostringstream out, err;
        const auto refused = applyCliLanguage(args, c.variable, c.ui, out, err);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, 64);
        EXPECT_EQ(err.str(), c.expectedError);
        EXPECT_EQ(out.str(), "");
    }
    std::vector<std::string> args{"identify", "--lang", "de", "--json"};
    std::ostringstream out, err;
    EXPECT_EQ(applyCliLanguage(args, {}, {"en"}, out, err), 64);
    EXPECT_NE(out.str().find("\"status\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("--lang takes cs or en"), std::string::npos) << out.str();
}

// The 0xff byte in a file name must come back unchanged among the remaining arguments. The
// language ends up Czech despite the English UI, because the last given --lang=cs decides.
TEST_F(LanguageTest, CommandLineTakesLangOutAndLeavesOtherArgumentsAsGiven) {
    std::vector<std::string> args{"presets", "show", "--lang", "en", "x\xff.r40", "--lang=cs"};
    std::ostringstream out, err;
    EXPECT_FALSE(applyCliLanguage(args, {}, {"en"}, out, err).has_value());
    EXPECT_EQ(args, (std::vector<std::string>{"presets", "show", "x\xff.r40"}));
    EXPECT_EQ(currentLanguage(), Language::Czech);
}

} // namespace
} // namespace kolvex
