/*
 * Maps a preset grid to and from the "Presets" section of a generation's settings file. Each cell
 * has one ChB key, followed by TimeAxe, OnOff and, on v4.0, PWM, PWM_Min and PWM_Max. Reading
 * starts from settingsDefaultPresets, so any missing or rejected key keeps its default, and the
 * grid's setters clamp the rest. savePresets reads the whole file first, so other sections survive
 * the rewrite.
 */
#include "presets/PresetSettings.h"

#include <string>

namespace kolvex {

namespace {

std::string cellKey(int k) {
    return "ChB" + std::to_string(k);
}

// A list index from the file; one the list does not have counts as garbage.
int listSetting(const IniText& ini, std::string_view key, int fallback, std::size_t items) {
    // Example: OnOff 12 against a ten-item list returns the fallback, which is the default grid's
    // value.
    const int value = ini.readInt(presetsSection, key, fallback);
    return value >= 0 && value < static_cast<int>(items) ? value : fallback;
}

} // namespace

PresetGrid readPresetSettings(const IniText& ini, Generation generation) {
    PresetGrid grid = settingsDefaultPresets(generation);
    for (int k = 1; k <= grid.cellCount(); ++k)
        grid.setCell(k, ini.readInt(presetsSection, cellKey(k), grid.cell(k) ? 1 : 0) != 0);
    grid.setTimeAxe(ini.readInt(presetsSection, "TimeAxe", grid.timeAxe()));
    grid.setOnOff(listSetting(ini, "OnOff", grid.onOff(), grid.layout().onOffItems.size()));
    if (grid.layout().hasBrightness) {
        grid.setPwm(listSetting(ini, "PWM", grid.pwm(), pwmItems().size()));
        grid.setPwmLimits(ini.readInt(presetsSection, "PWM_Min", grid.pwmMin()),
                          ini.readInt(presetsSection, "PWM_Max", grid.pwmMax()));
    }
    return grid;
}

void writePresetSettings(IniText& ini, const PresetGrid& grid) {
    // Room for the N cell keys plus the five other keys, for example 85 on v3.0.
    ini.reserve(presetsSection, static_cast<std::size_t>(grid.cellCount()) + 5);
    for (int k = 1; k <= grid.cellCount(); ++k)
        ini.writeInt(presetsSection, cellKey(k), grid.cell(k) ? 1 : 0);
    ini.writeInt(presetsSection, "TimeAxe", grid.timeAxe());
    ini.writeInt(presetsSection, "OnOff", grid.onOff());
    if (grid.layout().hasBrightness) {
        ini.writeInt(presetsSection, "PWM", grid.pwm());
        ini.writeInt(presetsSection, "PWM_Min", grid.pwmMin());
        ini.writeInt(presetsSection, "PWM_Max", grid.pwmMax());
    }
}

PresetGrid loadPresets(const QString& folder, Generation generation) {
    IniText ini;
    readIniFile(settingsFilePath(folder, generation), ini); // unreadable: the defaults
    return readPresetSettings(ini, generation);
}

FileResult savePresets(const QString& folder, const PresetGrid& grid) {
    const QString path = settingsFilePath(folder, grid.generation());
    IniText ini;
    // A file that cannot be read is not written, so it is never replaced by one holding only this
    // section.
    if (FileResult read = readIniFile(path, ini); !read) return read;
    writePresetSettings(ini, grid);
    return writeIniFile(path, ini);
}

} // namespace kolvex
