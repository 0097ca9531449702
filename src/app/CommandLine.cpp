#include "app/CommandLine.h"

#include "emulator/FaultNames.h"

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
const QString faultOption = QStringLiteral("--demo-fault");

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
        } else if (argument == faultOption || argument.startsWith(faultOption + u'=')) {
            QString name;
            if (argument == faultOption) {
                if (i + 1 >= arguments.size()) {
                    options.error = QStringLiteral("--demo-fault needs the name of a fault, such as silent");
                    break;
                }
                name = arguments[++i];
            } else {
                name = argument.mid(faultOption.size() + 1);
            }
            if (const std::string error = applyFaultName(options.faults, name.toStdString());
                !error.empty()) {
                options.error = QStringLiteral("--demo-fault: ") + QString::fromStdString(error) +
                                QStringLiteral(" (--help lists the faults)");
                break;
            }
            options.demoFaults << name;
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
        } else if (argument == u"--help" || argument == u"-h") {
            options.help = true;
        } else if (argument == u"--version") {
            options.version = true;
        } else {
            options.parameters << argument;
        }
    }
    if (!options.demoFaults.isEmpty() && !options.demo) options.demo = DemoVersions{};
    return options;
}

QString startUsage() {
    return QStringLiteral(
               "usage: kolvex-konfigurator [--demo [HW/FW]] [--demo-fault NAME]... [--screenshots DIR] [mode "
               "words]\n"
               "\n"
               "Configures RC Kolvex modules (v3.0, v4.0, v5.0) through the KX_USBLNK converter.\n"
               "\n"
               "Options:\n"
               "  --demo [HW/FW]     a virtual converter with a module of hardware version HW and firmware\n"
               "                     version FW, each a digit, a dot and a digit (default 4.0/2.5); also\n"
               "                     --demo=HW/FW. The argument after --demo is taken as HW/FW unless it\n"
               "                     starts with \"-\" or holds a mode word: \"--demo tublek\" is the "
               "default\n"
               "                     module in production mode. The demo keeps its settings files in a\n"
               "                     folder of their own, \"demo\" below the usual one.\n"
               "  --demo-fault NAME  the virtual module shows a fault (repeatable, also --demo-fault=NAME;\n"
               "                     implies --demo; the status bar lists the active ones):\n") +
           QString::fromStdString(faultNamesHelp()) +
           QStringLiteral(
               "  --screenshots DIR  saves a picture of every page into DIR after the start-up search, then\n"
               "                     quits\n"
               "  -h, --help         prints this help and quits\n"
               "  --version          prints the program's version and quits\n"
               "\n"
               "Mode words, found in any parameter in any case (\"xkoptarx\" counts):\n"
               "  KOPTAR, MELDORX    service mode: the \"Servis\" pages\n"
               "  GX                 firmware mode: the v4.0 \"Firmware\" page\n"
               "  TUBLEK             production mode: the default buttons, \"Servis\" and \"Firmware\"\n"
               "\n"
               "Environment:\n"
               "  KOLVEX_SETTINGS_DIR  the folder of the settings files (default: beside the program, or\n"
               "                       ~/.config/rc-kolvex-konfigurator where that is not writable)\n"
               "  KOLVEX_D2XX_LIBRARY  the D2XX driver library to load\n"
               "  KOLVEX_SERIAL_PORT   the tty for the serial driver, taken as the converter\n"
               "\n"
               "Exit status: 0, or 64 for a usage error.\n");
}

} // namespace kolvex
