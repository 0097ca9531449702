#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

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

// The window's own options, taken out before the mode words are searched, so that their values
// (a folder name holding "gx", say) never switch a mode on.
struct StartOptions {
    std::optional<std::string> demo; // --demo, --demo=HW/FW or --demo HW/FW; empty text: the default module
    QString screenshotsDir;          // --screenshots DIR (or --screenshots=DIR)
    QStringList parameters;          // everything else, for the mode words
    QString error;                   // set when one of our options is malformed
};

// arguments: the command line without the program path.
StartOptions parseStartOptions(const QStringList& arguments);

} // namespace kolvex
