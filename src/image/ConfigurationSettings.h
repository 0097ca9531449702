#pragma once

#include "settings/SettingsFile.h"
#include "image/ConfigValues.h"

#include <QString>

namespace kolvex {

// The "Configuration" section of a generation's settings file. A missing key or a value that is not a
// number gives the table's default; values are passed on unchecked (normalisedConfiguration gives what
// the controls can show).
ConfigValues readConfigurationSettings(const IniText& ini, Generation generation);
// Every key of the section, in table order; other keys and sections stay untouched.
void writeConfigurationSettings(IniText& ini, const ConfigValues& values);

// The same on the generation's file in folder (see defaultSettingsFolder). Loading never fails; a save
// reads the file afresh, so keys written meanwhile by others survive.
ConfigValues loadConfiguration(const QString& folder, Generation generation);
FileResult saveConfiguration(const QString& folder, const ConfigValues& values);

} // namespace kolvex
