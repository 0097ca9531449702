#pragma once

#include "emulator/DemoWorld.h"

#include <optional>
#include <string>
#include <vector>

namespace kolvex {

inline constexpr int exitUsage = 64;       // a usage error
inline constexpr int exitUnavailable = 69; // no usable converter or driver library

struct CliOptions {
    std::vector<std::string> command; // "find", "identify", "config read", ...
    std::string driver;               // "", "d2xx", "serial" or "demo"
    std::optional<DemoVersions> demo; // set when the virtual module is used
    std::string demoState;
    std::string settingsFile;
    std::vector<std::string> sets;     // Key=Value
    std::string presetFile;            // presets write / show
    std::string presetOut;             // presets read --out
    std::optional<std::string> effect; // presets write --effect
    bool trace = false;
    bool json = false;
    bool verify = false; // read back after a write and compare
    bool help = false;
};

struct CliParse {
    CliOptions options;
    std::string error; // non-empty: a usage error
};

CliParse parseCliOptions(const std::vector<std::string>& args);

std::string cliUsage();

} // namespace kolvex
