#include "app/CommandLine.h"

#include <QRegularExpression>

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

const QRegularExpression& demoVersionsPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]\\.[0-9]+/[0-9]\\.[0-9]+$"));
    return pattern;
}

const QString demoOption = QStringLiteral("--demo");
const QString screenshotsOption = QStringLiteral("--screenshots");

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
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == demoOption) {
            options.demo = std::string();
            // as the command line takes it too: --demo 3.0/5.1
            if (i + 1 < arguments.size() && demoVersionsPattern().match(arguments[i + 1]).hasMatch())
                options.demo = arguments[++i].toStdString();
        } else if (argument.startsWith(demoOption + u'=')) {
            options.demo = argument.mid(demoOption.size() + 1).toStdString();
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
