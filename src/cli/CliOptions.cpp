#include "cli/CliOptions.h"

#include "emulator/FaultNames.h"

#include <algorithm>
#include <set>

#ifndef KOLVEX_VERSION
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

const std::set<Words> knownCommands{
    {"find"},           {"identify"},        {"config", "read"},   {"config", "write"},
    {"config", "keys"}, {"presets", "read"}, {"presets", "write"}, {"presets", "show"},
    {"eeprom", "read"}, {"eeprom", "write"}, {"firmware", "info"}, {"firmware", "upload"},
    {"report"}};

const std::set<std::string> commandWords{"find",     "identify", "config", "read",   "write",
                                         "keys",     "presets",  "show",   "eeprom", "info",
                                         "firmware", "upload",   "report"};

bool isCommand(const CliOptions& o, const char* first, const char* second) {
    return o.command == Words{first, second};
}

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
    return nullptr;
}

// Where the next argument may be the command's file, it is taken as the --demo value only when it
// looks like one; elsewhere every argument that is no option and no command word is.
bool takesDemoValue(CliOptions& o, const std::string& next) {
    if (next.empty() || next.front() == '-' || commandWords.contains(next)) return false;
    const std::string* file = fileSlot(o);
    if (!file || !file->empty()) return true;
    return std::all_of(next.begin(), next.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '/'; });
}

std::string joinedWords(const Words& words, const char* separator) {
    std::string joined;
    for (const auto& word : words)
        joined += (joined.empty() ? "" : separator) + word;
    return joined;
}

// "read, write or keys"
std::string choices(const Words& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

std::string demoValueError(const std::string& value) {
    // Long values are cut: the message names the option, not the whole argument.
    const std::string shown = value.size() > 40 ? value.substr(0, 40) + "..." : value;
    return "--demo expects HW/FW such as 4.0/2.5 or 3.0/5.1, not \"" + shown + "\"";
}

} // namespace

std::string cliVersion() {
    return std::string("kolvex ") + KOLVEX_VERSION + "\n";
}

std::string cliUsage() {
    return "usage: kolvex [options] <command>\n"
           "commands:\n"
           "  find                 show the KX_USBLNK converter, or why none is usable\n"
           "  identify             identify the connected RC Kolvex module\n"
           "  config read          print the module's configuration as a settings-file section\n"
           "  config write [FILE]  write the configuration from a settings file and/or --set pairs;\n"
           "                       keys given by neither are read from the module first\n"
           "  config keys          the settings keys of each generation with their values\n"
           "  presets read [--out FILE.rXX]\n"
           "                       print the module's program 0, and save it as a preset file\n"
           "  presets write [FILE.rXX] [--effect NAME] [--set Key=Value]...\n"
           "                       write program 0 from a preset file, an effect and/or Presets keys\n"
           "                       (ChB1.., TimeAxe, OnOff, PWM, PWM_Min, PWM_Max); what none of them\n"
           "                       gives is read from the module first\n"
           "  presets show FILE.rXX  print a preset file without a module\n"
           "  report [--out FILE]  identify the module and save a support report: the program's and\n"
           "                       the system's versions, the driver, the converter, the module and\n"
           "                       every frame and reply (default file kolvex-report-YYYYMMDD-HHMMSS.txt)\n"
           "  eeprom read [--out FILE.eXX]\n"
           "                       print the module's EEPROM as a 16 x 16 hex table, and save it as a\n"
           "                       dump file\n"
           "  eeprom write FILE.eXX [--verify]\n"
           "                       write addresses 1..47 of a dump file; its extension names the\n"
           "                       module generation\n"
           "  firmware info FILE.bin\n"
           "                       the version, size and blocks of a v4.0 firmware image\n"
           "  firmware upload FILE.bin\n"
           "                       upload a firmware image to a v4.0 module (asks first; Ctrl-C breaks\n"
           "                       the transfer off between blocks)\n"
           "options (each that takes a value also takes it as --option=VALUE):\n"
           "  --demo [HW/FW]       use the virtual converter and module (default 4.0/2.5)\n"
           "  --demo-state FILE    keep the virtual module's EEPROM in a dump file\n"
           "  --demo-fault NAME    the virtual module shows a fault (repeatable; implies --demo):\n" +
           faultNamesHelp() +
           "  --driver NAME        d2xx, serial or demo (default: d2xx where its library loads)\n"
           "  --port DEVICE        the serial driver's tty; any tty works\n"
           "  --set Key=Value      a value by its settings key (config write, presets write)\n"
           "  --out FILE           presets read: also save a preset file (.rXX); eeprom read: also\n"
           "                       save a dump file (.eXX); report: the report's file\n"
           "  --effect NAME        presets write: a predefined effect of the module's generation\n"
           "  --verify             config write, presets write, eeprom write: read the module back\n"
           "                       and compare\n"
           "  --yes, -y            answer Yes to every question; without it a question is asked on\n"
           "                       the terminal, and without a terminal it stops the command\n"
           "  --trace              print every frame and reply with its time on standard error\n"
           "  --json               print one JSON object for every outcome on standard output\n"
           "  --version            print the version\n"
           "  --help, -h           print this help\n"
           "environment:\n"
           "  KOLVEX_D2XX_LIBRARY  the D2XX driver library to load instead of libftd2xx.so\n"
           "  KOLVEX_SERIAL_PORT   the serial driver's tty, as --port\n"
           "Results go to standard output, messages and errors to standard error.\n"
           "exit status: 0 success, 20..34 the result code of an error message, 64 usage error, an\n"
           "             input file that cannot be used or a question answered No, 65 read-back\n"
           "             differs, 66 a question without an answer, 69 no usable converter or driver\n"
           "             library, 74 output or module state not written, 130 a firmware upload broken\n"
           "             off by Ctrl-C\n";
}

CliParse parseCliOptions(const std::vector<std::string>& args) {
    CliParse parse;
    CliOptions& o = parse.options;
    bool demoRequested = false;
    auto fail = [&](std::string message) {
        parse.error = std::move(message);
        return parse;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Every option that takes a value also takes it as --name=value.
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        static const std::set<std::string> flags{"--help", "--version", "--trace",
                                                 "--json", "--yes",     "--verify"};
        if (inlineValue && flags.contains(name)) return fail(name + " takes no value");
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--trace") {
            o.trace = true;
        } else if (name == "--json") {
            o.json = true;
        } else if (name == "--yes" || name == "-y") {
            o.yes = true;
        } else if (name == "--verify") {
            o.verify = true;
        } else if (name == "--out") {
            if (!value(o.out) || o.out.empty()) return fail("--out needs a file name");
        } else if (name == "--effect") {
            std::string effect;
            if (!value(effect)) return fail("--effect needs the name of an effect");
            o.effect = effect;
        } else if (name == "--demo") {
            demoRequested = true;
            if (inlineValue) {
                o.demo = parseDemoVersions(*inlineValue);
                if (!o.demo) return fail(demoValueError(*inlineValue));
            } else if (i + 1 < args.size() && takesDemoValue(o, args[i + 1])) {
                o.demo = parseDemoVersions(args[i + 1]);
                if (!o.demo) return fail(demoValueError(args[i + 1]));
                ++i;
            }
        } else if (name == "--demo-fault") {
            std::string fault;
            if (!value(fault)) return fail("--demo-fault needs the name of a fault, such as silent");
            if (const std::string error = applyFaultName(o.faults, fault); !error.empty())
                return fail("--demo-fault: " + error + " (kolvex --help lists the faults)");
            o.demoFaults.push_back(fault);
            demoRequested = true;
        } else if (name == "--demo-state") {
            if (!value(o.demoState) || o.demoState.empty()) return fail("--demo-state needs a file name");
        } else if (name == "--driver") {
            if (!value(o.driver)) return fail("--driver needs one of d2xx, serial, demo");
            if (o.driver != "d2xx" && o.driver != "serial" && o.driver != "demo")
                return fail("unknown driver \"" + o.driver + "\": use d2xx, serial or demo");
        } else if (name == "--port") {
            if (!value(o.port) || o.port.empty()) return fail("--port needs a device such as /dev/ttyUSB0");
        } else if (name == "--set") {
            std::string pair;
            if (!value(pair)) return fail("--set needs Key=Value");
            o.sets.push_back(pair);
        } else if (arg.rfind("-", 0) == 0 && arg.size() > 1) {
            return fail("unknown option " + arg);
        } else if (o.command.empty() || (o.command.size() == 1 && isGroup(o.command[0]))) {
            o.command.push_back(arg);
        } else if (!knownCommands.contains(o.command)) {
            break; // refused below as an unknown command
        } else if (std::string* file = fileSlot(o); file && file->empty()) {
            *file = arg;
        } else {
            const std::string shown = arg.size() > 40 ? arg.substr(0, 40) + "..." : arg;
            return fail("unexpected argument \"" + shown + "\" after kolvex " + joinedWords(o.command, " "));
        }
    }
    if (o.help || o.version) return parse;
    if (o.command.empty()) return fail("no command given");
    if (!knownCommands.contains(o.command)) {
        const std::string& first = o.command[0];
        const auto group = std::find_if(commandGroups.begin(), commandGroups.end(),
                                        [&](const auto& g) { return g.first == first; });
        if (group != commandGroups.end() && o.command.size() == 1)
            return fail("kolvex " + first + " needs a subcommand: " + choices(group->second));
        const std::string joined = joinedWords(o.command, " ");
        const std::string shown = joined.size() > 60 ? joined.substr(0, 60) + "..." : joined;
        if (group != commandGroups.end())
            return fail("unknown command \"" + shown + "\"; kolvex " + first + " takes " +
                        choices(group->second));
        return fail("unknown command \"" + shown + "\"");
    }
    if (!o.sets.empty() && !isCommand(o, "config", "write") && !isCommand(o, "presets", "write"))
        return fail("--set is only for config write and presets write");
    if (!o.out.empty() && !isCommand(o, "presets", "read") && !isCommand(o, "eeprom", "read") &&
        o.command != Words{"report"})
        return fail("--out is only for presets read, eeprom read and report");
    if (o.effect && !isCommand(o, "presets", "write")) return fail("--effect is only for presets write");
    if (o.verify && !isCommand(o, "config", "write") && !isCommand(o, "presets", "write") &&
        !isCommand(o, "eeprom", "write"))
        return fail("--verify is only for config write, presets write and eeprom write");
    if (isCommand(o, "eeprom", "write") && o.file.empty())
        return fail("eeprom write needs an EEPROM dump file (.e30, .e40 or .e50)");
    if ((isCommand(o, "firmware", "info") || isCommand(o, "firmware", "upload")) && o.file.empty())
        return fail("firmware " + o.command[1] + " needs a firmware file (.bin)");
    if (isCommand(o, "presets", "write") && o.presetFile.empty() && !o.effect && o.sets.empty())
        return fail("presets write needs a preset file, --effect or --set Key=Value");
    if (isCommand(o, "presets", "show") && o.presetFile.empty())
        return fail("presets show needs a preset file");
    if (o.command == Words{"config", "write"} && o.sets.empty() && o.settingsFile.empty())
        return fail("config write needs a settings file or --set Key=Value");
    if (!o.demoState.empty()) demoRequested = true;
    if (demoRequested && !o.driver.empty() && o.driver != "demo")
        return fail(
            "--demo, --demo-state and --demo-fault use the virtual converter; they cannot go with --driver " +
            o.driver);
    if (!o.port.empty() && (demoRequested || o.driver == "demo" || o.driver == "d2xx"))
        return fail("--port names a tty for the serial driver; it cannot go with " +
                    std::string(o.driver == "d2xx" ? "--driver d2xx" : "the virtual converter"));
    if (!o.port.empty()) o.driver = "serial";
    if (o.driver == "demo") demoRequested = true;
    if (demoRequested && !o.demo) o.demo = DemoVersions{};
    if (demoRequested) o.driver = "demo";
    return parse;
}

} // namespace kolvex
