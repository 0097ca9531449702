#pragma once

#include "cli/CliOptions.h"
#include "image/ConfigValues.h"
#include "settings/SettingsFile.h"

#include <optional>
#include <string>

namespace kolvex {

class CliSession;

// A checked configuration write: the generation comes from the module, so the values are kept as
// key/value text until the module has been identified; the file and --set pairs are checked against
// every generation that has the key.
struct ConfigWriteRequest {
    std::string settingsFile;
    // The file as read when the request was checked: the write sends exactly what was checked.
    std::optional<IniText> settings;
    std::vector<std::pair<std::string, int>> sets;
};

bool prepareConfigWrite(const CliOptions& options, ConfigWriteRequest& request, std::string& error);
int runConfigRead(CliSession& session);
int runConfigWrite(CliSession& session, const ConfigWriteRequest& request);

int cliExitStatus(std::uint8_t resultCode);

} // namespace kolvex
