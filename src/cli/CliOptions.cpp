/*
 * Turns the command line into CliOptions. A table of option rules says what each option takes,
 * which commands accept it, and where its value goes. The remaining words form the command and its
 * one file argument. parseCliOptions walks the arguments once and marks each rule that was given.
 * It then checks the command with commandRefusal and settles the driver with chooseDriver,
 * stopping at the first refusal. cliUsage and cliVersion supply the help and version texts.
 */
#include "cli/CliOptions.h"

#include "cli/CliText.h"
#include "emulator/FaultNames.h"

#include <algorithm>
#include <filesystem>
#include <set>

#ifndef KOLVEX_VERSION
// A build without the version define reports "unknown" in cliVersion.
#define KOLVEX_VERSION "unknown"
#endif

namespace kolvex {

namespace {

using Words = std::vector<std::string>;

// Command words that take a subcommand, and their subcommands in the order the usage lists them.
const std::vector<std::pair<std::string, Words>> commandGroups{{"config", {"read", "write", "keys"}},
                                                               {"presets", {"read", "write", "show"}},
                                                               {"eeprom", {"read", "write"}},
                                                               {"firmware", {"info", "upload"}}};

// Only full commands are listed. A group word alone, such as config, is missing here and is
// refused together with the names of its subcommands.
const std::set<Words> knownCommands{
    {"find"},           {"identify"},        {"config", "read"},   {"config", "write"},
    {"config", "keys"}, {"presets", "read"}, {"presets", "write"}, {"presets", "show"},
    {"eeprom", "read"}, {"eeprom", "write"}, {"firmware", "info"}, {"firmware", "upload"},
    {"report"},         {"explain"}};

// Words never taken as a --demo value. Every word that appears in knownCommands is listed here.
const std::set<std::string> commandWords{"find",     "identify", "config", "read",   "write",
                                         "keys",     "presets",  "show",   "eeprom", "info",
                                         "firmware", "upload",   "report", "explain"};

// Compares against exactly two words, so a one-word command never matches.
bool isCommand(const CliOptions& o, const char* first, const char* second) {
    return o.command == Words{first, second};
}

// In the parse loop, only a group word may be followed by a second command word.
bool isGroup(const std::string& word) {
    return std::any_of(commandGroups.begin(), commandGroups.end(),
                       [&](const auto& group) { return group.first == word; });
}

// Where the command's file goes: the settings file of config write, the preset file of presets write
// and show, the dump or image of eeprom write and firmware info and upload; nullptr for the others.
std::string* fileSlot(CliOptions& o) {
    if (isCommand(o, "config", "write")) return &o.settingsFile;
    if (isCommand(o, "presets", "write") || isCommand(o, "presets", "show")) return &o.presetFile;
    if (isCommand(o, "eeprom", "write") || isCommand(o, "firmware", "info") ||
        isCommand(o, "firmware", "upload"))
        return &o.file;
    if (o.command == Words{"explain"}) return &o.file; // the code
    return nullptr;
}

// Where the next argument may be the command's file, it is taken as the --demo value only when it
// looks like one; elsewhere every argument that is no option and no command word is.
bool takesDemoValue(CliOptions& o, const std::string& next) {
    // Options, empty strings and command words are never versions. So "--demo find" runs find with
    // the default versions.
    if (next.empty() || next.front() == '-' || commandWords.contains(next)) return false;
    const std::string* file = fileSlot(o);
    // When the command has no file slot, or its slot is already filled, any other plain argument
    // becomes the demo value. For example, "identify --demo x" takes "x", which setDemo then
    // refuses.
    if (!file || !file->empty()) return true;
    // Shaped as HW/FW (three characters each) it is the module's versions, right or wrong, unless a
    // file has that name.
    std::error_code ignored;
    // For example, "4.0/2.5" is taken when no file has that name. "abc/def" is taken too, so its
    // error comes from setDemo.
    if (next.size() == 7 && next[3] == '/' && next.find('/', 4) == std::string::npos &&
        !std::filesystem::exists(next, ignored))
        return true;
    // Otherwise, a value made only of digits, dots and slashes is still taken, such as "4/2".
    // Anything else, such as "dump.e40", is left to fill the file slot.
    return std::all_of(next.begin(), next.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '/'; });
}

// Puts the separator only between words. For example, {"config", "write"} joined with " " gives
// "config write".
std::string joinedWords(const Words& words, const char* separator) {
    std::string joined;
    for (const auto& word : words)
        joined += (joined.empty() ? "" : separator) + word;
    return joined;
}

std::string demoValueError(const std::string& value) {
    // Long values are cut: the message names the option, not the whole argument.
    const std::string shown = value.size() > 40 ? value.substr(0, 40) + "..." : value;
    return cliText(
        QT_TRANSLATE_NOOP("Cli", "--demo očekává HW/FW, například 4.0/2.5 nebo 3.0/5.1, ne \"%1\""), {shown});
}

// What the option handlers change; demoRequested: --demo or --demo-fault asked for the virtual module.
struct ParseState {
    CliOptions& options;
    // The parse loop sets this for --demo itself, before any value is read. addDemoFault sets it
    // too.
    bool demoRequested = false;
};

// How an option is given: alone, with a value (also as --name=value), or as --demo with a value that
// may follow.
enum class Takes { Nothing, Value, DemoValue };

// One row of the option table. Name and alias are matched exactly. An option that takes Nothing
// gets an empty value. After the value is read, the flag is set and then apply runs.
struct OptionRule {
    const char* name;
    const char* alias = nullptr; // the short spelling
    Takes takes = Takes::Nothing;
    // Value options: the refusal of a missing value, and of an empty one where emptyRefused.
    const char* missingValue = nullptr;
    bool emptyRefused = false;
    // Where the option goes: the flag it sets, the text it fills, or a handler that returns a refusal
    // (empty when the value is taken).
    bool CliOptions::*flag = nullptr;
    std::string CliOptions::*text = nullptr;
    // apply runs only when a value is present. So --demo without a value sets demoRequested but
    // never calls setDemo.
    std::string (*apply)(ParseState&, const std::string&) = nullptr;
    // The commands that accept the option, every command when empty; onlyFor refuses the others.
    std::vector<Words> commands{};
    const char* onlyFor = nullptr;
};

// --set pairs are kept in the order given and are not examined here.
std::string addSet(ParseState& s, const std::string& pair) {
    s.options.sets.push_back(pair);
    return {};
}

// Each --effect replaces the one before, so the last one given wins.
std::string setEffect(ParseState& s, const std::string& effect) {
    s.options.effect = effect;
    return {};
}

// A refused value leaves demo empty and stops the parse. The error shows the value cut to 40
// characters.
std::string setDemo(ParseState& s, const std::string& versions) {
    s.options.demo = parseDemoVersions(versions);
    return s.options.demo ? std::string() : demoValueError(versions);
}

// A bad fault name stops the parse before it is added to demoFaults. A good one also sets
// demoRequested, so --demo-fault alone selects the virtual module.
std::string addDemoFault(ParseState& s, const std::string& fault) {
    if (const std::string error = applyFaultName(s.options.faults, fault); !error.empty())
        return cliText(QT_TRANSLATE_NOOP("Cli", "--demo-fault: %1 (poruchy vypíše kolvex --help)"), {error});
    s.options.demoFaults.push_back(fault);
    s.demoRequested = true;
    return {};
}

// The driver is stored before it is checked. An unknown name still fails the whole parse.
std::string setDriver(ParseState& s, const std::string& driver) {
    s.options.driver = driver;
    if (driver == "d2xx" || driver == "serial" || driver == "demo") return {};
    return cliText(QT_TRANSLATE_NOOP("Cli", "neznámý ovladač \"%1\": použijte d2xx, serial nebo demo"),
                   {driver});
}

// The refusals of options given to other commands come in the order of this table.
const std::vector<OptionRule> optionRules{
    {.name = "--set",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--set potřebuje Klíč=Hodnota"),
     .apply = addSet,
     .commands = {{"config", "write"}, {"presets", "write"}},
     .onlyFor = QT_TRANSLATE_NOOP("Cli", "--set patří jen k config write a presets write")},
    {.name = "--out",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--out potřebuje název souboru"),
     .emptyRefused = true,
     .text = &CliOptions::out,
     .commands = {{"presets", "read"}, {"eeprom", "read"}, {"report"}},
     .onlyFor = QT_TRANSLATE_NOOP("Cli", "--out patří jen k presets read, eeprom read a report")},
    {.name = "--effect",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--effect potřebuje název efektu"),
     .apply = setEffect,
     .commands = {{"presets", "write"}},
     .onlyFor = QT_TRANSLATE_NOOP("Cli", "--effect patří jen k presets write")},
    {.name = "--verify",
     .flag = &CliOptions::verify,
     .commands = {{"config", "write"}, {"presets", "write"}, {"eeprom", "write"}},
     .onlyFor = QT_TRANSLATE_NOOP("Cli", "--verify patří jen k config write, presets write a eeprom write")},
    {.name = "--help", .alias = "-h", .flag = &CliOptions::help},
    {.name = "--version", .flag = &CliOptions::version},
    {.name = "--trace", .flag = &CliOptions::trace},
    {.name = "--json", .flag = &CliOptions::json},
    {.name = "--yes", .alias = "-y", .flag = &CliOptions::yes},
    {.name = "--demo", .takes = Takes::DemoValue, .apply = setDemo},
    {.name = "--demo-fault",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--demo-fault potřebuje název poruchy, například silent"),
     .apply = addDemoFault},
    {.name = "--demo-state",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--demo-state potřebuje název souboru"),
     .emptyRefused = true,
     .text = &CliOptions::demoState},
    {.name = "--driver",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--driver potřebuje jednu z hodnot d2xx, serial, demo"),
     .apply = setDriver},
    {.name = "--port",
     .takes = Takes::Value,
     .missingValue = QT_TRANSLATE_NOOP("Cli", "--port potřebuje zařízení, například /dev/ttyUSB0"),
     .emptyRefused = true,
     .text = &CliOptions::port},
};

// Searches the table in order. Only exact names match; "--out=x" has already been split at '='
// before the lookup.
const OptionRule* findRule(const std::string& name) {
    for (const OptionRule& rule : optionRules)
        if (name == rule.name || (rule.alias && name == rule.alias)) return &rule;
    return nullptr;
}

} // namespace

// Starts with "kolvex " and ends in a newline, which runKolvex strips for the JSON field.
std::string cliVersion() {
    return std::string("kolvex ") + KOLVEX_VERSION + "\n";
}

std::string cliUsage() {
    // In parts, so that each language's lines can be laid out in its own words; the fault list sits
    // between them.
    return cliText(QT_TRANSLATE_NOOP(
               "Cli",
               "použití: kolvex [volby] <příkaz>\n"
               "příkazy:\n"
               "  find                 ukáže převodník KX_USBLNK, nebo proč žádný nelze použít\n"
               "  identify             identifikuje připojený modul RC Kolvex\n"
               "  config read          vypíše konfiguraci modulu jako oddíl souboru nastavení\n"
               "  config write [SOUBOR]  zapíše konfiguraci ze souboru nastavení a/nebo z dvojic --set;\n"
               "                       klíče, které nedává ani jedno, se nejprve vyčtou z modulu\n"
               "  config keys          klíče nastavení každé generace s jejich hodnotami\n"
               "  presets read [--out SOUBOR.rXX]\n"
               "                       vypíše program 0 modulu a uloží ho také jako soubor předvoleb\n"
               "  presets write [SOUBOR.rXX] [--effect NÁZEV] [--set Klíč=Hodnota]...\n"
               "                       zapíše program 0 ze souboru předvoleb, z efektu a/nebo z klíčů\n"
               "                       Presets (ChB1.., TimeAxe, OnOff, PWM, PWM_Min, PWM_Max); co nedá\n"
               "                       žádné z nich, se nejprve vyčte z modulu\n"
               "  presets show SOUBOR.rXX  vypíše soubor předvoleb bez modulu\n"
               "  report [--out SOUBOR]  identifikuje modul a uloží zprávu pro podporu: verze programu\n"
               "                       a systému, ovladač, převodník, modul a každý rámec a odpověď\n"
               "                       (výchozí soubor kolvex-report-YYYYMMDD-HHMMSS.txt)\n"
               "  explain KÓD          vypíše heslo příručky k chybě: 21, ERROR#21, D2XX 4 nebo FT_IO_ERROR\n"
               "  eeprom read [--out SOUBOR.eXX]\n"
               "                       vypíše EEPROM modulu jako šestnáctkovou tabulku 16 x 16 a uloží\n"
               "                       ji také jako soubor EEPROM\n"
               "  eeprom write SOUBOR.eXX [--verify]\n"
               "                       zapíše adresy 1..47 ze souboru EEPROM; jeho přípona určuje\n"
               "                       generaci modulu\n"
               "  firmware info SOUBOR.bin\n"
               "                       verze, velikost a bloky obrazu firmware pro moduly v4.0\n"
               "  firmware upload SOUBOR.bin\n"
               "                       nahraje obraz firmware do modulu v4.0 (nejprve se zeptá; Ctrl-C\n"
               "                       přeruší přenos mezi bloky)\n"
               "volby (každá, která bere hodnotu, ji bere také jako --volba=HODNOTA):\n"
               "  --demo [HW/FW]       použije virtuální převodník a modul (výchozí 4.0/2.5)\n"
               "  --demo-state SOUBOR  uchová EEPROM virtuálního modulu v souboru EEPROM\n"
               "  --demo-fault NÁZEV   virtuální modul předvede poruchu (opakovatelné; zapne --demo):\n")) +
           faultNamesHelp() +
           cliText(QT_TRANSLATE_NOOP(
               "Cli",
               "  --driver NÁZEV       d2xx, serial nebo demo (výchozí: d2xx, kde se načte jeho knihovna)\n"
               "  --port ZAŘÍZENÍ      tty sériového ovladače; poslouží jakékoli tty\n"
               "  --set Klíč=Hodnota   hodnota podle klíče nastavení (config write, presets write)\n"
               "  --out SOUBOR         presets read: uloží také soubor předvoleb (.rXX); eeprom read: uloží\n"
               "                       také soubor EEPROM (.eXX); report: soubor zprávy\n"
               "  --effect NÁZEV       presets write: předvolený efekt generace modulu\n"
               "  --verify             config write, presets write, eeprom write: modul znovu vyčte\n"
               "                       a porovná\n"
               "  --yes, -y            odpoví Ano na každou otázku; bez ní se otázka položí na terminálu\n"
               "                       a bez terminálu příkaz zastaví\n"
               "  --trace              vypíše každý rámec a odpověď s časem na standardní chybový výstup\n"
               "  --json               vypíše jeden objekt JSON za každý výsledek na standardní výstup;\n"
               "                       podle jazyka se mění jen jeho message a notes\n"
               "  --lang cs|en         jazyk zpráv a této nápovědy (jinak KOLVEX_LANG, jinak jazyk systému:\n"
               "                       čeština pro češtinu, slovenštinu a prostředí bez jazyka, jinak "
               "angličtina)\n"
               "  --version            vypíše verzi\n"
               "  --help, -h           vypíše tuto nápovědu\n"
               "proměnné prostředí:\n"
               "  KOLVEX_D2XX_LIBRARY  knihovna ovladače D2XX, která se načte místo libftd2xx.so\n"
               "  KOLVEX_SERIAL_PORT   tty sériového ovladače, jako --port\n"
               "  KOLVEX_LANG          jazyk, cs nebo en, jako --lang\n"
               "Výsledky jdou na standardní výstup, zprávy a chyby na standardní chybový výstup.\n"
               "návratový kód: 0 úspěch, 20..34 kód výsledku chybové zprávy, 64 chyba použití, vstupní\n"
               "             soubor, který nelze použít, nebo otázka zodpovězená Ne, 65 zpětné čtení se\n"
               "             liší, 66 otázka bez odpovědi, 69 žádný použitelný převodník ani knihovna\n"
               "             ovladače, 74 výstup nebo stav modulu nezapsán, 130 nahrávání firmware\n"
               "             přerušené klávesami Ctrl-C\n"));
}

namespace {

// The command as given: none, an unknown one, an option another command takes, or a command without
// its input is refused; empty when it stands.
std::string commandRefusal(const CliOptions& o, const std::vector<bool>& given) {
    // Checks run in this order: no command, an unknown command, an option given to a command that
    // does not take it, then missing input. The first one that applies is returned.
    if (o.command.empty()) return cliText(QT_TRANSLATE_NOOP("Cli", "nebyl zadán žádný příkaz"));
    if (!knownCommands.contains(o.command)) {
        const std::string& first = o.command[0];
        const auto group = std::find_if(commandGroups.begin(), commandGroups.end(),
                                        [&](const auto& g) { return g.first == first; });
        // For example, "config" alone lists its subcommands, and "config erase" names the ones the
        // group knows. "frob" is reported only as unknown. A shown command is cut to 60
        // characters.
        if (group != commandGroups.end() && o.command.size() == 1)
            return cliText(QT_TRANSLATE_NOOP("Cli", "kolvex %1 potřebuje podpříkaz: %2"),
                           {first, cliAlternatives(group->second)});
        const std::string joined = joinedWords(o.command, " ");
        const std::string shown = joined.size() > 60 ? joined.substr(0, 60) + "..." : joined;
        if (group != commandGroups.end())
            return cliText(QT_TRANSLATE_NOOP("Cli", "neznámý příkaz \"%1\"; kolvex %2 zná %3"),
                           {shown, first, cliAlternatives(group->second)});
        return cliText(QT_TRANSLATE_NOOP("Cli", "neznámý příkaz \"%1\""), {shown});
    }
    // Rules are checked in table order. If both --out and --set are misplaced, the --set refusal
    // comes first.
    for (std::size_t r = 0; r < optionRules.size(); ++r) {
        const OptionRule& rule = optionRules[r];
        if (given[r] && !rule.commands.empty() &&
            std::find(rule.commands.begin(), rule.commands.end(), o.command) == rule.commands.end())
            return cliText(rule.onlyFor);
    }
    if (isCommand(o, "eeprom", "write") && o.file.empty())
        return cliText(
            QT_TRANSLATE_NOOP("Cli", "eeprom write potřebuje soubor EEPROM (.e30, .e40 nebo .e50)"));
    if ((isCommand(o, "firmware", "info") || isCommand(o, "firmware", "upload")) && o.file.empty())
        return cliText(QT_TRANSLATE_NOOP("Cli", "firmware %1 potřebuje soubor s firmware (.bin)"),
                       {o.command[1]});
    // presets write needs at least one of a preset file, --effect or --set, and any one of them is
    // enough.
    if (isCommand(o, "presets", "write") && o.presetFile.empty() && !o.effect && o.sets.empty())
        return cliText(QT_TRANSLATE_NOOP(
            "Cli", "presets write potřebuje soubor předvoleb, --effect nebo --set Klíč=Hodnota"));
    if (isCommand(o, "presets", "show") && o.presetFile.empty())
        return cliText(QT_TRANSLATE_NOOP("Cli", "presets show potřebuje soubor předvoleb"));
    // config write likewise needs a settings file or at least one --set pair.
    if (o.command == Words{"config", "write"} && o.sets.empty() && o.settingsFile.empty())
        return cliText(
            QT_TRANSLATE_NOOP("Cli", "config write potřebuje soubor nastavení nebo --set Klíč=Hodnota"));
    return {};
}

// The virtual module, the serial driver on --port, or the driver named: refused where they contradict.
std::string chooseDriver(CliOptions& o, bool demoRequested) {
    // --demo-state alone also asks for the virtual module.
    if (!o.demoState.empty()) demoRequested = true;
    // An explicit --driver demo goes with the demo options. Any other named driver is refused.
    if (demoRequested && !o.driver.empty() && o.driver != "demo")
        return cliText(QT_TRANSLATE_NOOP("Cli", "--demo, --demo-state a --demo-fault používají virtuální "
                                                "převodník; nejdou dohromady s --driver %1"),
                       {o.driver});
    // --port goes only with no named driver or with serial. With demo or d2xx it is refused, and
    // d2xx has its own message.
    if (!o.port.empty() && (demoRequested || o.driver == "demo" || o.driver == "d2xx"))
        return o.driver == "d2xx"
                   ? cliText(QT_TRANSLATE_NOOP(
                         "Cli", "--port určuje tty pro sériový ovladač; nejde dohromady s --driver d2xx"))
                   : cliText(QT_TRANSLATE_NOOP(
                         "Cli", "--port určuje tty pro sériový ovladač; nejde dohromady s virtuálním "
                                "převodníkem"));
    // --port alone selects the serial driver.
    if (!o.port.empty()) o.driver = "serial";
    if (o.driver == "demo") demoRequested = true;
    // Without versions from --demo, a default-constructed DemoVersions is used.
    if (demoRequested && !o.demo) o.demo = DemoVersions{};
    // Every demo request ends with the driver set to "demo". Otherwise the driver stays as it was
    // given, which may be empty.
    if (demoRequested) o.driver = "demo";
    return {};
}

} // namespace

CliParse parseCliOptions(const std::vector<std::string>& args) {
    CliParse parse;
    CliOptions& o = parse.options;
    ParseState state{o};
    // Records by table index which rules were used, for the per-command check in commandRefusal.
    std::vector<bool> given(optionRules.size(), false);
    // Stores the message and returns the parse so far. The caller gets the partly filled options
    // together with the error.
    auto fail = [&](std::string message) {
        parse.error = std::move(message);
        return parse;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Every option that takes a value also takes it as --name=value.
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only "--" arguments are split at '='. So "-h=x" is looked up whole and refused as an
        // unknown option.
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                // "--out=" gives a present but empty value, which rules marked emptyRefused
                // refuse.
                inlineValue = arg.substr(eq + 1);
            }
        }
        if (const OptionRule* rule = findRule(name)) {
            given[static_cast<std::size_t>(rule - optionRules.data())] = true;
            std::optional<std::string> value;
            switch (rule->takes) {
            case Takes::Nothing:
                // For example, "--json=1" is refused because --json takes no value.
                if (inlineValue)
                    return fail(cliText(QT_TRANSLATE_NOOP("Cli", "%1 nebere žádnou hodnotu"), {name}));
                value = std::string();
                break;
            case Takes::Value:
                // The inline value is used first; otherwise the next argument is taken, whatever
                // it is. So "--out --json" stores "--json" as the file name.
                if (inlineValue)
                    value = inlineValue;
                else if (i + 1 < args.size())
                    value = args[++i];
                // The text field is written before the empty check, so a refused empty value is
                // still stored in the options returned with the error.
                if (rule->text && value) o.*(rule->text) = *value;
                if (!value || (rule->emptyRefused && value->empty()))
                    return fail(cliText(rule->missingValue));
                break;
            // --demo never fails for a missing value. Without one, it only asks for the virtual
            // module, and chooseDriver fills in the default versions.
            case Takes::DemoValue:
                state.demoRequested = true;
                if (inlineValue)
                    value = inlineValue;
                else if (i + 1 < args.size() && takesDemoValue(o, args[i + 1]))
                    value = args[++i];
                break;
            }
            if (rule->flag) o.*(rule->flag) = true;
            if (rule->apply && value)
                if (std::string refusal = rule->apply(state, *value); !refusal.empty())
                    return fail(std::move(refusal));
        } else if (arg.rfind("-", 0) == 0 && arg.size() > 1) {
            return fail(cliText(QT_TRANSLATE_NOOP("Cli", "neznámá volba %1"), {arg}));
        } else if (o.command.empty() || (o.command.size() == 1 && isGroup(o.command[0]))) {
            o.command.push_back(arg);
        } else if (!knownCommands.contains(o.command)) {
            // Stops at the first plain word after an unknown command. Nothing after it is parsed,
            // so in "frob x --help" the --help is never seen.
            break; // refused below as an unknown command
        } else if (std::string* file = fileSlot(o); file && file->empty()) {
            *file = arg;
        } else {
            const std::string shown = arg.size() > 40 ? arg.substr(0, 40) + "..." : arg;
            return fail(cliText(QT_TRANSLATE_NOOP("Cli", "nečekaný argument \"%1\" za kolvex %2"),
                                {shown, joinedWords(o.command, " ")}));
        }
    }
    // help or version skips the command and driver checks, so "kolvex --help frob" still succeeds.
    if (o.help || o.version) return parse;
    // The driver and demo choices are checked only after the command stands, so a bad command is
    // reported first.
    if (std::string refusal = commandRefusal(o, given); !refusal.empty()) return fail(std::move(refusal));
    if (std::string refusal = chooseDriver(o, state.demoRequested); !refusal.empty())
        return fail(std::move(refusal));
    return parse;
}

} // namespace kolvex
