#pragma once

#include "presets/PresetGrid.h"
#include "settings/SettingsFile.h"

#include <QString>

namespace kolvex {

// The "Presets" section of a generation's settings file. A missing key or a value that is not a number
// gives its default, and so does a list index the list does not have; the time step and the
// brightness limits are clamped to their ranges.
PresetGrid readPresetSettings(const IniText& ini, Generation generation);
// The section's keys in the file's order ("ChB1".., then "TimeAxe", "OnOff" and on v4.0 "PWM",
// "PWM_Min", "PWM_Max"); other keys and sections stay untouched.
void writePresetSettings(IniText& ini, const PresetGrid& grid);

// The same on the generation's file in folder (see defaultSettingsFolder). Loading never fails; a save
// reads the file afresh, so keys written meanwhile by others survive.
PresetGrid loadPresets(const QString& folder, Generation generation);
FileResult savePresets(const QString& folder, const PresetGrid& grid);

} // namespace kolvex
