// The command line of `kolvex`: the input's NUL-separated pieces are the arguments, the last piece the
// text of a settings file that config write reads. A parse that succeeds is stable (the options written
// out again parse to the same options), and the config write's checks refuse with a message or pass
// only keys and values a module takes. No converter is opened.
#include "FuzzSupport.h"

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/ConfigCommands.h"
#include "image/ConfigurationLayout.h"

#include <sstream>

using namespace kolvex;

namespace {

bool sameOptions(const CliOptions& a, const CliOptions& b) {
    const auto demo = [](const CliOptions& o) {
        return o.demo ? std::optional<std::string>(o.demo->hw + "/" + o.demo->fw) : std::nullopt;
    };
    return a.command == b.command && a.driver == b.driver && a.port == b.port && demo(a) == demo(b) &&
           a.demoState == b.demoState && a.settingsFile == b.settingsFile && a.sets == b.sets &&
           a.presetFile == b.presetFile && a.file == b.file && a.out == b.out && a.effect == b.effect &&
           a.verify == b.verify && a.trace == b.trace && a.json == b.json && a.yes == b.yes &&
           a.help == b.help && a.version == b.version;
}

// The options as a user would type them, each in its plainest form.
std::vector<std::string> written(const CliOptions& o) {
    std::vector<std::string> args = o.command;
    if (!o.settingsFile.empty()) args.push_back(o.settingsFile);
    if (!o.presetFile.empty()) args.push_back(o.presetFile);
    if (!o.file.empty()) args.push_back(o.file);
    const auto add = [&](const char* option, const std::string& value) {
        if (value.empty()) return;
        args.push_back(option);
        args.push_back(value);
    };
    add("--driver", o.driver);
    add("--port", o.port);
    if (o.demo) args.push_back("--demo=" + o.demo->hw + "/" + o.demo->fw);
    add("--demo-state", o.demoState);
    // An empty pair is still a pair (refused later, by the config write's checks).
    for (const auto& pair : o.sets) {
        args.push_back("--set");
        args.push_back(pair);
    }
    add("--out", o.out);
    if (o.effect) {
        args.push_back("--effect");
        args.push_back(*o.effect);
    }
    for (const auto& [on, flag] :
         {std::pair{o.verify, "--verify"}, {o.trace, "--trace"}, {o.json, "--json"}, {o.yes, "--yes"}})
        if (on) args.push_back(flag);
    return args;
}

bool takenBySomeModule(const GivenValue& given, const std::optional<DemoVersions>& demo) {
    const auto only = demo ? generationFromHardware(demo->hw) : std::nullopt;
    for (Generation g : allGenerations) {
        if (only && g != *only) continue;
        const ConfigField* field = findField(g, given.key);
        if (field && given.value >= field->minimum && given.value <= field->maximum) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args =
        fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 64);
    const std::string settingsText = args.back();
    args.pop_back();

    const CliParse parse = parseCliOptions(args);
    FUZZ_REQUIRE(sameOptions(parseCliOptions(args).options, parse.options));
    if (!parse.error.empty() || parse.options.help || parse.options.version) return 0;
    const CliOptions& options = parse.options;
    FUZZ_REQUIRE(!options.command.empty());
    if (options.demo) FUZZ_REQUIRE(options.driver == "demo");
    if (!options.port.empty()) FUZZ_REQUIRE(options.driver == "serial" && !options.demo);

    const CliParse again = parseCliOptions(written(options));
    FUZZ_REQUIRE(again.error.empty());
    FUZZ_REQUIRE(sameOptions(again.options, options));

    if (options.command != std::vector<std::string>{"config", "write"}) return 0;
    CliOptions checked = options;
    if (!checked.settingsFile.empty()) {
        checked.settingsFile = fuzz::scratchPath("config.ini");
        fuzz::writeScratch(checked.settingsFile, settingsText);
    }
    std::ostringstream out, err;
    CliReport report(out, err, false);
    ConfigWriteRequest request;
    const bool accepted = prepareConfigWrite(checked, request, report);
    // Nothing is printed as a result before anything was sent.
    FUZZ_REQUIRE(out.str().empty());
    if (!accepted) {
        FUZZ_REQUIRE(!err.str().empty());
        return 0;
    }
    std::size_t fromSets = 0;
    for (const GivenValue& given : request.values) {
        FUZZ_REQUIRE(takenBySomeModule(given, options.demo));
        fromSets += given.source == "--set";
    }
    FUZZ_REQUIRE(fromSets == options.sets.size());

    ConfigWriteRequest repeated;
    std::ostringstream out2, err2;
    CliReport report2(out2, err2, false);
    FUZZ_REQUIRE(prepareConfigWrite(checked, repeated, report2));
    FUZZ_REQUIRE(repeated.values.size() == request.values.size());
    for (std::size_t i = 0; i < request.values.size(); ++i)
        FUZZ_REQUIRE(repeated.values[i].key == request.values[i].key &&
                     repeated.values[i].value == request.values[i].value);
    return 0;
}
