#pragma once

#include "cli/CliOptions.h"
#include "cli/CliReport.h"

#include <string>
#include <vector>

namespace kolvex {

class CliSession;

// One value the user gave, by settings key, and where: "--set" or the settings file's name.
struct GivenValue {
    std::string key;
    int value = 0;
    std::string source;
};

// A checked configuration write: the generation comes from the module, so the values are kept by key
// until the module has been identified. The settings file's keys come first, the --set pairs after
// them (a later value of a key wins). What neither gives is read from the module.
struct ConfigWriteRequest {
    std::string settingsFile;
    std::vector<GivenValue> values;
};

// Reads and checks the settings file and the --set pairs before anything is opened; false with the
// refusal reported (a file without its section, a key no generation has, a value that is no number or
// that no generation's control takes).
bool prepareConfigWrite(const CliOptions& options, ConfigWriteRequest& request, CliReport& report);
int runConfigRead(CliSession& session);
int runConfigWrite(CliSession& session, const ConfigWriteRequest& request);
// The keys of each generation (or of the --demo module's) with their values; opens nothing.
int runConfigKeys(const CliOptions& options, CliReport& report);

} // namespace kolvex
