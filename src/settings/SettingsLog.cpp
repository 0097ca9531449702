/*
 * Defines the kolvex.settings category, with messages below info off by default.
 */
#include "settings/SettingsLog.h"

Q_LOGGING_CATEGORY(settingsLog, "kolvex.settings", QtInfoMsg)
