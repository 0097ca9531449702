#pragma once

#include "emulator/DemoWorld.h"

#include <optional>
#include <string>
#include <vector>

namespace kolvex {

// Exit statuses besides 0 and the result codes 20..34 of the module operations.
inline constexpr int exitUsage = 64;              // a usage error, or an input file that cannot be used
inline constexpr int exitVerifyMismatch = 65;     // a read-back differs from what was written
inline constexpr int exitQuestionUnanswered = 66; // a question came up without a terminal and without --yes
inline constexpr int exitUnavailable = 69;        // no usable converter or driver library
inline constexpr int exitOutputFailed = 74;       // standard output or the module state could not be written
inline constexpr int exitInterrupted = 130;       // Ctrl-C broke a firmware upload off
// A signal broke a firmware upload off: 128 + its number, as the shell reports a program it ended.
constexpr int interruptedStatus(int signal) {
    return 128 + signal;
}

struct CliOptions {
    std::vector<std::string> command; // "find", "identify", "config read", ...
    std::string driver;               // "", "d2xx", "serial" or "demo"
    std::string port;                 // the serial driver's tty
    std::optional<DemoVersions> demo; // set when the virtual module is used
    std::string demoState;
    std::vector<std::string> demoFaults; // --demo-fault names as given
    ModuleFaults faults;                 // what they switch on
    std::string settingsFile;
    std::vector<std::string> sets;     // Key=Value
    std::string presetFile;            // presets write / show
    std::string file;                  // eeprom write, firmware info / upload
    std::string out;                   // presets read --out, eeprom read --out
    std::optional<std::string> effect; // presets write --effect
    bool verify = false;               // read back after a write and compare
    bool trace = false;
    bool json = false;
    bool yes = false;
    bool help = false;
    bool version = false;
};

struct CliParse {
    CliOptions options;
    std::string error; // non-empty: a usage error
};

CliParse parseCliOptions(const std::vector<std::string>& args);

std::string cliUsage();
std::string cliVersion();

} // namespace kolvex
