#pragma once

#include <QString>

namespace kolvex {

// The running program's folder when it lies under one of the system's program folders (an
// installed copy, which never keeps settings beside itself); empty for a portable copy.
QString windowsInstalledProgramFolder(const QString& runningFolder);

// The user's roaming application-data folder (%APPDATA%), where an installed copy keeps its settings.
QString windowsUserSettingsBase();

} // namespace kolvex
