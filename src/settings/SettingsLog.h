#pragma once

#include <QLoggingCategory>

// Program diagnostics of the settings files and folders; debug messages switched on with
// QT_LOGGING_RULES="kolvex.settings.debug=true".
Q_DECLARE_LOGGING_CATEGORY(settingsLog)
