#pragma once

#include <QLoggingCategory>

// Program diagnostics of the converter link (not the wire: that is the recorder's). Debug messages
// are off unless QT_LOGGING_RULES switches them on, e.g. "kolvex.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(linkLog)
