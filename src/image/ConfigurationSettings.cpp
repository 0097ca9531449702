/*
 * Copies a generation's configuration between the "Configuration" section of its settings file and
 * ConfigValues, one key per layout field in layout order, and wraps that in a load and a save on
 * the file that settingsFilePath gives for the folder and generation.
 */
#include "image/ConfigurationSettings.h"

namespace kolvex {

ConfigValues readConfigurationSettings(const IniText& ini, Generation generation) {
    ConfigValues values{generation, {}};
    for (const ConfigField& field : configLayout(generation).fields)
        values.set(field.key, ini.readInt(configurationSection, field.key, field.settingsDefault));
    return values;
}

void writeConfigurationSettings(IniText& ini, const ConfigValues& values) {
    ini.reserve(configurationSection, configLayout(values.generation).fields.size());
    for (const ConfigField& field : configLayout(values.generation).fields)
        ini.writeInt(configurationSection, field.key, values.value(field.key));
}

ConfigValues loadConfiguration(const QString& folder, Generation generation) {
    IniText ini;
    readIniFile(settingsFilePath(folder, generation), ini); // unreadable: the defaults
    return readConfigurationSettings(ini, generation);
}

FileResult saveConfiguration(const QString& folder, const ConfigValues& values) {
    const QString path = settingsFilePath(folder, values.generation);
    IniText ini;
    // A failed read returns its result and writes nothing, so the file is not replaced by one
    // holding only this section.
    if (FileResult read = readIniFile(path, ini); !read) return read;
    writeConfigurationSettings(ini, values);
    return writeIniFile(path, ini);
}

} // namespace kolvex
