#include "app/CommandLine.h"

#include <array>

namespace kolvex {

namespace {

struct ModeWord {
    const char* word;
    CommandLineModes reveals;
};

constexpr std::array<ModeWord, 4> modeWords{{
    {"KOPTAR", {true, false, false}},
    {"MELDORX", {true, false, false}},
    {"GX", {false, true, false}},
    {"TUBLEK", {true, true, true}},
}};

const QString demoOption = QStringLiteral("--demo");
const QString screenshotsOption = QStringLiteral("--screenshots");

bool holdsModeWord(const QString& argument) {
    const QString upper = argument.toUpper();
    for (const ModeWord& mode : modeWords)
        if (upper.contains(QLatin1String(mode.word))) return true;
    return false;
}

// A bare --demo takes the next argument only when it cannot be anything else.
bool isDemoValue(const QString& argument) {
    return !argument.startsWith(u'-') && !holdsModeWord(argument);
}

// A malformed value is quoted in the error, cut short: it may be very long.
QString quoted(const QString& value) {
    constexpr qsizetype shown = 40;
    return u'"' + (value.size() > shown ? value.left(shown) + QStringLiteral("...") : value) + u'"';
}

QString demoError(const QString& value) {
    return QStringLiteral("--demo wants HW/FW, each a digit, a dot and a digit (for example --demo 4.0/2.5), "
                          "not ") +
           quoted(value);
}

} // namespace

CommandLineModes modesFromParameters(const QStringList& parameters) {
    CommandLineModes modes;
    for (const QString& parameter : parameters) {
        const QString upper = parameter.toUpper();
        for (const ModeWord& mode : modeWords) {
            if (!upper.contains(QLatin1String(mode.word))) continue;
            modes.serviceTabs |= mode.reveals.serviceTabs;
            modes.firmwareTab |= mode.reveals.firmwareTab;
            modes.defaultButtons |= mode.reveals.defaultButtons;
        }
    }
    return modes;
}

StartOptions parseStartOptions(const QStringList& arguments) {
    StartOptions options;
    const auto takeDemo = [&options](const QString& value) {
        const auto versions = parseDemoVersions(value.toStdString());
        if (!versions) options.error = demoError(value);
        options.demo = versions.value_or(DemoVersions{});
        return versions.has_value();
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == demoOption) {
            options.demo = DemoVersions{};
            // as the command line takes it too: --demo 3.0/5.1
            if (i + 1 < arguments.size() && isDemoValue(arguments[i + 1]) && !takeDemo(arguments[++i])) break;
        } else if (argument.startsWith(demoOption + u'=')) {
            if (!takeDemo(argument.mid(demoOption.size() + 1))) break;
        } else if (argument == screenshotsOption) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--screenshots needs a folder");
                break;
            }
            options.screenshotsDir = arguments[++i];
        } else if (argument.startsWith(screenshotsOption + u'=')) {
            options.screenshotsDir = argument.mid(screenshotsOption.size() + 1);
            if (options.screenshotsDir.isEmpty()) {
                options.error = QStringLiteral("--screenshots needs a folder");
                break;
            }
        } else {
            options.parameters << argument;
        }
    }
    return options;
}

} // namespace kolvex
