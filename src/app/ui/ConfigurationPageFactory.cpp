#include "app/ui/PageFactories.h"
#include "image/ui/ConfigurationPage.h"
#include "settings/SettingsFile.h"

namespace kolvex {

// The page comes up with the generation's last written configuration.
QWidget* createConfigurationPage(Generation generation, OperationHost& host, QWidget* parent) {
    auto* page = new ConfigurationPage(generation, host, defaultSettingsFolder(), parent);
    page->loadSettings();
    return page;
}

} // namespace kolvex
