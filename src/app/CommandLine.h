#pragma once

#include "emulator/DemoWorld.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kolvex {

// What the command-line mode words reveal. Modes only ever add up.
struct CommandLineModes {
    bool serviceTabs = false;    // the "Servis" page of every generation
    bool firmwareTab = false;    // the v4.0 "Firmware" page
    bool defaultButtons = false; // "Výchozí nastavení" on every "Konfigurace" page

    bool operator==(const CommandLineModes&) const = default;
};

// Each parameter is upper-cased and searched for "KOPTAR" or "MELDORX" (service), "GX" (firmware)
// and "TUBLEK" (production: all of the above). The program path must not be among the parameters.
CommandLineModes modesFromParameters(const QStringList& parameters);

// The window's own options, taken out before the mode words are searched, so that their values never
// switch a mode on.
struct StartOptions {
    std::optional<DemoVersions> demo; // --demo, --demo=HW/FW or --demo HW/FW (default 4.0/2.5)
    QStringList demoFaults;           // --demo-fault NAME (or =NAME), repeatable; implies --demo
    ModuleFaults faults;              // what they switch on
    bool help = false;                // -h, --help
    bool version = false;             // --version
    QStringList parameters;           // everything else, for the mode words
    QString error;                    // set when one of our options is malformed; names the option
};

// arguments: the command line without the program path. The argument after a bare --demo is its
// HW/FW unless it starts with "-" or holds a mode word; so "--demo tublek" is the default module in
// production mode, while "--demo abc" is an error.
StartOptions parseStartOptions(const QStringList& arguments);

// The --help text: the options, the rule above and the mode words; both in the run's language.
QString startUsage();
// Its first line, "usage: ...", ending in a line break.
QString startUsageLine();

} // namespace kolvex
