/*
 * Defines the link's logging category, showing info messages and above by default.
 */
#include "link/LinkLog.h"

Q_LOGGING_CATEGORY(linkLog, "kolvex.link", QtInfoMsg)
