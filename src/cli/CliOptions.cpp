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

const std::set<Words> knownCommands{
    {"find"},           {"identify"},        {"config", "read"},   {"config", "write"},
    {"config", "keys"}, {"presets", "read"}, {"presets", "write"}, {"presets", "show"},
    {"report"}};

const std::set<std::string> commandWords{"find", "identify", "config", "read",  "write",
                                         "keys", "presets",  "show",   "report"};

bool isCommand(const CliOptions& o, const char* first, const char* second) {
    return o.command == Words{first, second};
}

// Where the next argument may be the config write's settings file, it is taken as the --demo value
// only when it looks like one; elsewhere every argument that is no option and no command word is.
bool takesDemoValue(const CliOptions& o, const std::string& next) {
    if (next.empty() || next.front() == '-' || commandWords.contains(next)) return false;
    const bool fileMayFollow =
        (o.command == Words{"config", "write"} && o.settingsFile.empty()) ||
        ((isCommand(o, "presets", "write") || isCommand(o, "presets", "show")) && o.presetFile.empty());
    if (!fileMayFollow) return true;
    return std::all_of(next.begin(), next.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '/'; });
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
           "options:\n"
           "  --demo [HW/FW]       use the virtual converter and module (default 4.0/2.5)\n"
           "  --demo-state FILE    keep the virtual module's EEPROM in a dump file\n"
           "  --demo-fault NAME    the virtual module shows a fault (repeatable; implies --demo):\n" +
           faultNamesHelp() +
           "  --driver NAME        d2xx, serial or demo (default: d2xx where its library loads)\n"
           "  --port DEVICE        the serial driver's tty (also KOLVEX_SERIAL_PORT); any tty works\n"
           "  --set Key=Value      a value by its settings key (config write, presets write)\n"
           "  --out FILE.rXX       presets read: also save the presets in this preset file;\n"
           "                       report: the report's file\n"
           "  --effect NAME        presets write: a predefined effect of the module's generation\n"
           "  --verify             config write, presets write: read the module back and compare\n"
           "  --yes                answer Yes to every question; without it and without a terminal a\n"
           "                       question stops the command before anything is sent\n"
           "  --trace              print every frame and reply with its time on standard error\n"
           "  --json               print one JSON object for every outcome on standard output\n"
           "  --version            print the version\n"
           "Results go to standard output, messages and errors to standard error.\n"
           "exit status: 0 success, 20..34 the result code of an error message, 64 usage error or an\n"
           "             input file that cannot be used, 65 read-back differs, 66 a question without\n"
           "             an answer, 69 no usable converter or driver library, 74 output or module\n"
           "             state not written\n";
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
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--yes" || arg == "-y") {
            o.yes = true;
        } else if (arg == "--verify") {
            o.verify = true;
        } else if (arg == "--out") {
            if (!value(o.presetOut) || o.presetOut.empty()) return fail("--out needs a file name");
        } else if (arg == "--effect") {
            std::string name;
            if (!value(name)) return fail("--effect needs the name of an effect");
            o.effect = name;
        } else if (arg == "--demo") {
            demoRequested = true;
            if (i + 1 < args.size() && takesDemoValue(o, args[i + 1])) {
                o.demo = parseDemoVersions(args[i + 1]);
                if (!o.demo) return fail(demoValueError(args[i + 1]));
                ++i;
            }
        } else if (arg.rfind("--demo=", 0) == 0) {
            demoRequested = true;
            o.demo = parseDemoVersions(arg.substr(7));
            if (!o.demo) return fail(demoValueError(arg.substr(7)));
        } else if (arg == "--demo-fault" || arg.rfind("--demo-fault=", 0) == 0) {
            std::string name;
            if (arg == "--demo-fault") {
                if (!value(name)) return fail("--demo-fault needs the name of a fault, such as silent");
            } else {
                name = arg.substr(13);
            }
            if (const std::string error = applyFaultName(o.faults, name); !error.empty())
                return fail("--demo-fault: " + error + " (kolvex --help lists the faults)");
            o.demoFaults.push_back(name);
            demoRequested = true;
        } else if (arg == "--demo-state") {
            if (!value(o.demoState) || o.demoState.empty()) return fail("--demo-state needs a file name");
        } else if (arg == "--driver") {
            if (!value(o.driver)) return fail("--driver needs one of d2xx, serial, demo");
            if (o.driver != "d2xx" && o.driver != "serial" && o.driver != "demo")
                return fail("unknown driver \"" + o.driver + "\": use d2xx, serial or demo");
        } else if (arg == "--port") {
            if (!value(o.port) || o.port.empty()) return fail("--port needs a device such as /dev/ttyUSB0");
        } else if (arg.rfind("--port=", 0) == 0) {
            o.port = arg.substr(7);
            if (o.port.empty()) return fail("--port needs a device such as /dev/ttyUSB0");
        } else if (arg == "--set") {
            std::string pair;
            if (!value(pair)) return fail("--set needs Key=Value");
            o.sets.push_back(pair);
        } else if (arg.rfind("--set=", 0) == 0) {
            o.sets.push_back(arg.substr(6));
        } else if (arg.rfind("-", 0) == 0 && arg.size() > 1) {
            return fail("unknown option " + arg);
        } else if (o.command == Words{"config", "write"} && o.settingsFile.empty()) {
            o.settingsFile = arg;
        } else if ((isCommand(o, "presets", "write") || isCommand(o, "presets", "show")) &&
                   o.presetFile.empty()) {
            o.presetFile = arg;
        } else {
            o.command.push_back(arg);
        }
    }
    if (o.help || o.version) return parse;
    if (o.command.empty()) return fail("no command given");
    if (!knownCommands.contains(o.command)) {
        std::string joined;
        for (const auto& word : o.command)
            joined += (joined.empty() ? "" : " ") + word;
        return fail("unknown command \"" + joined + "\"");
    }
    if (!o.sets.empty() && !isCommand(o, "config", "write") && !isCommand(o, "presets", "write"))
        return fail("--set is only for config write and presets write");
    if (!o.presetOut.empty() && !isCommand(o, "presets", "read") && o.command != Words{"report"})
        return fail("--out is only for presets read and report");
    if (o.effect && !isCommand(o, "presets", "write")) return fail("--effect is only for presets write");
    if (o.verify && !isCommand(o, "config", "write") && !isCommand(o, "presets", "write"))
        return fail("--verify is only for config write and presets write");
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
