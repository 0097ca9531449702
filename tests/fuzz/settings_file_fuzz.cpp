// A settings file's text: kept byte for byte, its "Configuration" and "Presets" sections read, written
// and read again, everything else left as it was, and a saved file loads back equal.
#include "FuzzSupport.h"

#include "image/ConfigurationSettings.h"
#include "presets/PresetSettings.h"
#include "settings/SettingsFile.h"

#include <QString>

#include <algorithm>
#include <set>

using namespace kolvex;

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), a.size())
               .compare(QString::fromUtf8(b.data(), b.size()), Qt::CaseInsensitive) == 0;
}

// The keys of every section but the one written read as before.
void requireOthersKept(const IniText& before, const IniText& after, std::string_view written) {
    std::set<std::string> seen; // a section repeated in the file is checked once
    for (const std::string& section : before.sections()) {
        if (sameName(section, written)) continue;
        std::string folded = section;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (!seen.insert(folded).second) continue;
        for (const std::string& key : before.keys(section))
            FUZZ_REQUIRE(after.value(section, key) == before.value(section, key));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // One generation per input, picked by its first byte.
    const Generation generation = allGenerations[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const IniText ini(text);
    FUZZ_REQUIRE(ini.text() == text);

    const ConfigValues values = readConfigurationSettings(ini, generation);
    IniText withValues = ini;
    writeConfigurationSettings(withValues, values);
    FUZZ_REQUIRE(readConfigurationSettings(withValues, generation) == values);
    FUZZ_REQUIRE(readConfigurationSettings(IniText(withValues.text()), generation) == values);
    requireOthersKept(ini, withValues, configurationSection);

    const PresetGrid grid = readPresetSettings(ini, generation);
    IniText withPresets = ini;
    writePresetSettings(withPresets, grid);
    FUZZ_REQUIRE(readPresetSettings(withPresets, generation) == grid);
    requireOthersKept(ini, withPresets, "Presets");
    // The other section's values are untouched by the preset write.
    FUZZ_REQUIRE(readConfigurationSettings(withPresets, generation) == values);

    // A key set reads back; a new section does not disturb the old ones.
    IniText edited = ini;
    edited.setValue("KolvexFuzz", "Key", "value");
    FUZZ_REQUIRE(edited.value("KolvexFuzz", "Key") == std::optional<std::string>("value"));
    requireOthersKept(ini, edited, "KolvexFuzz");
    edited.writeInt(configurationSection, "KolvexFuzzNumber", -12345);
    FUZZ_REQUIRE(edited.readInt(configurationSection, "KolvexFuzzNumber", 0) == -12345);

    // Saved and loaded, the text is the same.
    const QString path = QString::fromStdString(fuzz::scratchPath("settings.ini"));
    FUZZ_REQUIRE(writeIniFile(path, edited).ok);
    IniText loaded;
    FUZZ_REQUIRE(readIniFile(path, loaded).ok);
    FUZZ_REQUIRE(loaded.text() == edited.text());
    return 0;
}
