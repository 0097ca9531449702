#include "app/ui/PageFactories.h"
#include "presets/ui/PresetPage.h"
#include "settings/SettingsFile.h"

namespace kolvex {

// The page comes up with the generation's last written presets.
QWidget* createPresetPage(Generation generation, OperationHost& host, QWidget* parent) {
    auto* page = new PresetPage(generation, host, defaultSettingsFolder(), parent);
    page->loadSettings();
    return page;
}

} // namespace kolvex
