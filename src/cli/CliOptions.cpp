#include "cli/CliOptions.h"

#include <set>

namespace kolvex {

namespace {

const std::set<std::vector<std::string>> knownCommands{{"find"},
                                                       {"identify"},
                                                       {"config", "read"},
                                                       {"config", "write"},
                                                       {"presets", "read"},
                                                       {"presets", "write"},
                                                       {"presets", "show"}};

bool isCommand(const CliOptions& o, const char* first, const char* second) {
    return o.command.size() == 2 && o.command[0] == first && o.command[1] == second;
}

} // namespace

std::string cliUsage() {
    return "usage: kolvex [options] <command>\n"
           "commands:\n"
           "  find                 show the KX_USBLNK converter, or why none is usable\n"
           "  identify             identify the connected RC Kolvex module\n"
           "  config read          print the module's configuration as a settings-file section\n"
           "  config write [FILE]  write the configuration from a settings file and/or --set pairs\n"
           "  presets read [--out FILE.rXX]\n"
           "                       print the module's program 0 (and save it as a preset file)\n"
           "  presets write [FILE.rXX] [--effect NAME] [--set Key=Value]...\n"
           "                       write program 0 from a preset file, an effect and/or Presets keys\n"
           "  presets show FILE.rXX  print a preset file\n"
           "options:\n"
           "  --demo [HW/FW]       use the virtual converter and module (default 4.0/2.5)\n"
           "  --demo-state FILE    keep the virtual module's EEPROM in a dump file\n"
           "  --driver NAME        d2xx, serial or demo (default: d2xx where its library loads)\n"
           "  --set Key=Value      a value by its settings key (config write, presets write)\n"
           "  --out FILE.rXX       presets read: also save the presets in this file\n"
           "  --effect NAME        presets write: a predefined effect of the module's generation\n"
           "  --trace              print every frame and reply with its time on standard error\n"
           "  --json               print the result as JSON\n"
           "  --verify             after a write, read the module back and compare (exit status 65 when\n"
           "                       it differs)\n"
           "exit status: 0 success, 20..34 the result code of an error message, 64 usage error,\n"
           "             69 no usable converter or driver library\n";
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
        auto value = [&](const std::string& name, std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            (void)name;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--verify") {
            o.verify = true;
        } else if (arg == "--demo") {
            demoRequested = true;
            if (i + 1 < args.size()) {
                if (auto versions = parseDemoVersions(args[i + 1])) {
                    o.demo = versions;
                    ++i;
                }
            }
        } else if (arg.rfind("--demo=", 0) == 0) {
            demoRequested = true;
            o.demo = parseDemoVersions(arg.substr(7));
            if (!o.demo) return fail("--demo expects HW/FW such as 4.0/2.5, not \"" + arg.substr(7) + "\"");
        } else if (arg == "--demo-state") {
            if (!value(arg, o.demoState)) return fail("--demo-state needs a file name");
        } else if (arg == "--driver") {
            if (!value(arg, o.driver)) return fail("--driver needs one of d2xx, serial, demo");
            if (o.driver != "d2xx" && o.driver != "serial" && o.driver != "demo")
                return fail("unknown driver \"" + o.driver + "\": use d2xx, serial or demo");
        } else if (arg == "--set") {
            std::string pair;
            if (!value(arg, pair)) return fail("--set needs Key=Value");
            o.sets.push_back(pair);
        } else if (arg.rfind("--set=", 0) == 0) {
            o.sets.push_back(arg.substr(6));
        } else if (arg == "--out") {
            if (!value(arg, o.presetOut)) return fail("--out needs a file name");
        } else if (arg == "--effect") {
            std::string name;
            if (!value(arg, name)) return fail("--effect needs the name of an effect");
            o.effect = name;
        } else if (arg.rfind("-", 0) == 0 && arg.size() > 1) {
            return fail("unknown option " + arg);
        } else if (o.command.size() == 2 && o.command[0] == "config" && o.command[1] == "write" &&
                   o.settingsFile.empty()) {
            o.settingsFile = arg;
        } else if ((isCommand(o, "presets", "write") || isCommand(o, "presets", "show")) &&
                   o.presetFile.empty()) {
            o.presetFile = arg;
        } else {
            o.command.push_back(arg);
        }
    }
    if (o.help) return parse;
    if (o.command.empty()) return fail("no command given");
    if (!knownCommands.contains(o.command)) {
        std::string joined;
        for (const auto& word : o.command)
            joined += (joined.empty() ? "" : " ") + word;
        return fail("unknown command \"" + joined + "\"");
    }
    if (!o.sets.empty() && !isCommand(o, "config", "write") && !isCommand(o, "presets", "write"))
        return fail("--set is only for config write and presets write");
    if (!o.presetOut.empty() && !isCommand(o, "presets", "read"))
        return fail("--out is only for presets read");
    if (o.effect && !isCommand(o, "presets", "write")) return fail("--effect is only for presets write");
    if (o.verify && !isCommand(o, "presets", "write") && !isCommand(o, "config", "write"))
        return fail("--verify is only for config write and presets write");
    if (isCommand(o, "presets", "write") && o.presetFile.empty() && !o.effect && o.sets.empty())
        return fail("presets write needs a preset file, --effect or --set Key=Value");
    if (isCommand(o, "presets", "show") && o.presetFile.empty())
        return fail("presets show needs a preset file");
    if (o.command == std::vector<std::string>{"config", "write"} && o.sets.empty() && o.settingsFile.empty())
        return fail("config write needs a settings file or --set Key=Value");
    if (!o.demoState.empty()) demoRequested = true;
    if (demoRequested && !o.driver.empty() && o.driver != "demo")
        return fail("--demo and --demo-state use the virtual converter; they cannot go with --driver " +
                    o.driver);
    if (o.driver == "demo") demoRequested = true;
    if (demoRequested && !o.demo) o.demo = DemoVersions{};
    if (demoRequested) o.driver = "demo";
    return parse;
}

} // namespace kolvex
