/*
 * Turns the command line into start options and mode flags. parseStartOptions walks the arguments
 * once. It takes out --demo, --demo-fault, --help and --version and passes everything else on in
 * parameters. modesFromParameters then searches only those leftovers for the mode words, so a
 * value an option has taken is not searched. The first malformed option stops the walk with a
 * translated text in options.error. A fault named without --demo still switches the demo on.
 */
#include "app/CommandLine.h"

#include "emulator/FaultNames.h"
#include "language/Language.h"

#include <array>

namespace kolvex {

namespace {

// One mode word and the flags it switches on; flags from several words are OR-ed, never cleared.
struct ModeWord {
    const char* word;
    CommandLineModes reveals;
};

// Matched as substrings of the upper-cased parameter, so "xkoptarx" and "Tublek" both count. Every
// entry is tested, so one parameter holding two words gets the union of their flags.
constexpr std::array<ModeWord, 4> modeWords{{
    {"KOPTAR", {true, false, false}},
    {"MELDORX", {true, false, false}},
    {"GX", {false, true, false}},
    {"TUBLEK", {true, true, true}},
}};

// Each option is given either alone, with its value in the next argument, or as name=value in one
// argument.
const QString demoOption = QStringLiteral("--demo");
const QString faultOption = QStringLiteral("--demo-fault");

// The same substring test as modesFromParameters, so that a mode word right after --demo is not
// swallowed as its value.
bool holdsModeWord(const QString& argument) {
    const QString upper = argument.toUpper();
    for (const ModeWord& mode : modeWords)
        if (upper.contains(QLatin1String(mode.word))) return true;
    return false;
}

// A bare --demo takes the next argument only when it cannot be anything else.
bool isDemoValue(const QString& argument) {
    // After --demo, "3.0/5.1" and "abc" are taken as the value (the latter then fails to parse),
    // while "-h" and "tublek" stay separate arguments.
    return !argument.startsWith(u'-') && !holdsModeWord(argument);
}

// A malformed value is quoted in the error, cut short: it may be very long.
QString quoted(const QString& value) {
    // A 100-character value shows as its first 40 characters plus "...", in double quotes; 40 or
    // fewer are shown whole.
    constexpr qsizetype shown = 40;
    return u'"' + (value.size() > shown ? value.left(shown) + QStringLiteral("...") : value) + u'"';
}

QString demoError(const QString& value) {
    return translate("CommandLine",
                     "--demo chce HW/FW, každé číslice, tečka a číslice (například --demo 4.0/2.5), ne %1")
        .arg(quoted(value));
}

} // namespace

// Each parameter is upper-cased once and tested against all four words. Example: "gx" and "Koptar"
// give the service pages and the firmware page but not the default buttons.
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
    // Parses one HW/FW value. On failure it stores the error, leaves demo at the default versions
    // and returns false, so that the caller breaks out of the walk.
    const auto takeDemo = [&options](const QString& value) {
        const auto versions = parseDemoVersions(value.toStdString());
        if (!versions) options.error = demoError(value);
        options.demo = versions.value_or(DemoVersions{});
        return versions.has_value();
    };
    // A single pass; a value taken with ++i is stepped over, so it never lands in parameters.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == demoOption) {
            // A bare --demo switches the demo on with the default versions first; a following
            // value only replaces them.
            options.demo = DemoVersions{};
            // as the command line takes it too: --demo 3.0/5.1
            if (i + 1 < arguments.size() && isDemoValue(arguments[i + 1]) && !takeDemo(arguments[++i])) break;
        } else if (argument.startsWith(demoOption + u'=')) {
            // The value is everything after "--demo=", found by skipping the option name and the
            // "=".
            if (!takeDemo(argument.mid(demoOption.size() + 1))) break;
        } else if (argument == faultOption || argument.startsWith(faultOption + u'=')) {
            QString name;
            if (argument == faultOption) {
                // A bare --demo-fault as the last argument has no name and ends the walk.
                // Otherwise the next argument is taken whatever it looks like, even one starting
                // with "-".
                if (i + 1 >= arguments.size()) {
                    options.error =
                        translate("CommandLine", "--demo-fault potřebuje název poruchy, například silent");
                    break;
                }
                name = arguments[++i];
            } else {
                name = argument.mid(faultOption.size() + 1);
            }
            // applyFaultName works on options.faults. Any non-empty text it returns ends the walk,
            // and that text goes into the error.
            if (const std::string error = applyFaultName(options.faults, name.toStdString());
                !error.empty()) {
                options.error = translate("CommandLine", "--demo-fault: %1 (poruchy vypíše --help)")
                                    .arg(QString::fromStdString(error));
                break;
            }
            // Names are kept in the order given, duplicates included.
            options.demoFaults << name;
        } else if (argument == u"--help" || argument == u"-h") {
            // --help and --version only set flags and the walk goes on, so a later malformed
            // option still reports its error.
            options.help = true;
        } else if (argument == u"--version") {
            options.version = true;
        } else {
            // Anything unrecognised goes to parameters for the mode words, including an argument
            // left after a bare --demo such as "tublek".
            options.parameters << argument;
        }
    }
    // This runs after a break too, so an error can still leave demo set.
    if (!options.demoFaults.isEmpty() && !options.demo) options.demo = DemoVersions{};
    return options;
}

// Ends in a line break, so it can be printed straight under an error line.
QString startUsageLine() {
    return translate("CommandLine", "použití: kolvex-konfigurator [--demo [HW/FW]] [--demo-fault NÁZEV]... "
                                    "[--lang cs|en] [režimová slova]\n");
}

// The fault list from faultNamesHelp is spliced between the two translated parts, right after the
// --demo-fault description.
QString startUsage() {
    return startUsageLine() +
           translate(
               "CommandLine",
               "\n"
               "Konfiguruje moduly RC Kolvex (v3.0, v4.0, v5.0) přes převodník KX_USBLNK.\n"
               "\n"
               "Volby:\n"
               "  --demo [HW/FW]     virtuální převodník s modulem hardwarové verze HW a verze firmware FW,\n"
               "                     obě číslice, tečka a číslice (výchozí 4.0/2.5); také --demo=HW/FW.\n"
               "                     Argument za --demo je HW/FW, pokud nezačíná \"-\" a neobsahuje\n"
               "                     režimové slovo: \"--demo tublek\" je výchozí modul ve výrobním režimu.\n"
               "                     Demo má soubory nastavení ve vlastní složce \"demo\" pod obvyklou.\n"
               "  --demo-fault NÁZEV virtuální modul předvede poruchu (opakovatelné, také\n"
               "                     --demo-fault=NÁZEV; zapne --demo; aktivní poruchy vypíše stavový\n"
               "                     řádek):\n") +
           QString::fromStdString(faultNamesHelp()) +
           translate(
               "CommandLine",
               "  --lang cs|en       jazyk programu (jinak KOLVEX_LANG, jinak jazyk systému: čeština pro\n"
               "                     češtinu, slovenštinu a prostředí bez jazyka, jinak angličtina)\n"
               "  -h, --help         vypíše tuto nápovědu a skončí\n"
               "  --version          vypíše verzi programu a skončí\n"
               "\n"
               "Režimová slova, hledaná v každém parametru bez ohledu na velikost písmen (platí i "
               "\"xkoptarx\"):\n"
               "  KOPTAR, MELDORX    servisní režim: stránky \"Servis\"\n"
               "  GX                 režim firmware: stránka \"Firmware\" modulu v4.0\n"
               "  TUBLEK             výrobní režim: tlačítka výchozího nastavení, \"Servis\" a \"Firmware\"\n"
               "\n"
               "Proměnné prostředí:\n"
               "  KOLVEX_LANG          jazyk programu, cs nebo en (--lang má přednost)\n"
               "  KOLVEX_SETTINGS_DIR  složka souborů nastavení (výchozí: vedle programu, nebo\n"
               "                       ~/.config/rc-kolvex-konfigurator, kde tam nelze zapisovat)\n"
               "  KOLVEX_D2XX_LIBRARY  knihovna ovladače D2XX, která se má načíst\n"
               "  KOLVEX_SERIAL_PORT   tty sériového ovladače, brané jako převodník\n"
               "\n"
               "Návratový kód: 0, nebo 64 při chybě použití.\n");
}

} // namespace kolvex
