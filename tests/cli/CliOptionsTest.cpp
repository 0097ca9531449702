// Which commands take --set, --out, --effect and --verify, as the usage states it: every other command
// refuses the option before anything else is checked.
#include "cli/CliOptions.h"
#include "language/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kolvex;

namespace {

using Words = std::vector<std::string>;

// Every command the parser knows, each given as the words that name it on the command line; each
// option case below is tried against all thirteen of them.
const std::vector<Words> allCommands{
    {"find"},           {"identify"},        {"config", "read"},   {"config", "write"},
    {"config", "keys"}, {"presets", "read"}, {"presets", "write"}, {"presets", "show"},
    {"eeprom", "read"}, {"eeprom", "write"}, {"firmware", "info"}, {"firmware", "upload"},
    {"report"}};

// One option as typed, the set of commands that accept it, and the exact Czech refusal that every
// other command must give.
struct OptionCase {
    Words given;
    std::set<Words> takenBy;
    std::string refusal;
};

} // namespace

TEST(CliOptions, AnOptionIsRefusedByEveryCommandThatDoesNotTakeIt) {
    // The expected refusals are Czech texts, so the language is fixed before any parse.
    useLanguage(Language::Czech);
    const std::vector<OptionCase> cases{
        {{"--set", "Program=1"},
         {{"config", "write"}, {"presets", "write"}},
         "--set patří jen k config write a presets write"},
        {{"--out=x"},
         {{"presets", "read"}, {"eeprom", "read"}, {"report"}},
         "--out patří jen k presets read, eeprom read a report"},
        {{"--effect", "Heli"}, {{"presets", "write"}}, "--effect patří jen k presets write"},
        {{"--verify"},
         {{"config", "write"}, {"presets", "write"}, {"eeprom", "write"}},
         "--verify patří jen k config write, presets write a eeprom write"},
    };
    for (const OptionCase& c : cases) {
        for (const Words& command : allCommands) {
            Words args = c.given;
            // The option goes before the command words, so the refusal cannot depend on the
            // command having been read first.
            args.insert(args.end(), command.begin(), command.end());
            const CliParse parse = parseCliOptions(args);
            const std::string shown = c.given[0] + " with " + command[0];
            // An accepting command may still fail for another reason, such as a missing file, so
            // only the absence of the refusal wording is checked there, not an empty error.
            if (c.takenBy.contains(command))
                EXPECT_EQ(parse.error.find("patří jen"), std::string::npos) << shown << ": " << parse.error;
            else
                EXPECT_EQ(parse.error, c.refusal) << shown;
        }
    }
    // Two such options: the first refusal in the order --set, --out, --effect, --verify.
    EXPECT_EQ(parseCliOptions({"identify", "--verify", "--out", "x"}).error,
              "--out patří jen k presets read, eeprom read a report");
}
