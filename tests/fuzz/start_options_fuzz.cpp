// The window's start options: the input's NUL-separated pieces are the arguments (UTF-8). A parse that
// succeeds is stable, hands on the other arguments in their order, and the options' own values never
// reach the mode words.
#include "FuzzSupport.h"

#include "app/CommandLine.h"

using namespace kolvex;

namespace {

bool sameStart(const StartOptions& a, const StartOptions& b) {
    const auto demo = [](const StartOptions& o) {
        return o.demo ? std::optional<std::string>(o.demo->hw + "/" + o.demo->fw) : std::nullopt;
    };
    return demo(a) == demo(b) && a.help == b.help && a.version == b.version && a.parameters == b.parameters &&
           a.error == b.error;
}

bool isOurOption(const QString& argument) {
    return argument == u"--demo" || argument.startsWith(u"--demo=") || argument == u"--help" ||
           argument == u"-h" || argument == u"--version";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList arguments;
    if (size > 0)
        for (const std::string& piece :
             fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), 64))
            arguments << QString::fromStdString(piece);

    const StartOptions options = parseStartOptions(arguments);
    FUZZ_REQUIRE(sameStart(parseStartOptions(arguments), options));
    if (!options.error.isEmpty()) return 0;

    // The other arguments, in their order, and none of ours among them.
    qsizetype next = 0;
    for (const QString& parameter : options.parameters) {
        FUZZ_REQUIRE(!isOurOption(parameter));
        while (next < arguments.size() && arguments[next] != parameter)
            ++next;
        FUZZ_REQUIRE(next < arguments.size());
        ++next;
    }
    if (options.help) FUZZ_REQUIRE(arguments.contains(u"--help") || arguments.contains(u"-h"));
    if (options.version) FUZZ_REQUIRE(arguments.contains(u"--version"));
    if (options.demo) FUZZ_REQUIRE(parseDemoVersions(options.demo->hw + "/" + options.demo->fw).has_value());

    // Written out in the plainest form, the options parse to the same.
    QStringList plain;
    if (options.demo)
        plain << QStringLiteral("--demo=%1/%2")
                     .arg(QString::fromStdString(options.demo->hw), QString::fromStdString(options.demo->fw));
    if (options.help) plain << QStringLiteral("--help");
    if (options.version) plain << QStringLiteral("--version");
    plain << options.parameters;
    FUZZ_REQUIRE(sameStart(parseStartOptions(plain), options));
    // The mode words come from the parameters alone, whatever the option values hold.
    FUZZ_REQUIRE(modesFromParameters(options.parameters) ==
                 modesFromParameters(parseStartOptions(plain).parameters));
    return 0;
}
