#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace kolvex {

// Every button that talks to the module, on all pages, in the order SetCommButtonsEnabled sets them.
QStringList commButtonNames();

// Enables or disables every communication button found under root. Enabling still keeps
// "Service write" and "Save EEPROM" off while their table holds no data (the table is disabled) and
// "Write FW" off while no firmware file is loaded (lblFileFwVersion shows "---").
void SetCommButtonsEnabled(QWidget* root, bool enable);

// As the pages start: all disabled but the three "Open EEPROM" buttons.
void setInitialCommButtons(QWidget* root);

// After a search found a usable converter: the buttons that need data loaded first go off again.
void disableButtonsNeedingData(QWidget* root);

// The buttons' own enabled flags, to put back when an operation leaves them as they were.
QHash<QString, bool> commButtonStates(QWidget* root);
void restoreCommButtonStates(QWidget* root, const QHash<QString, bool>& states);

} // namespace kolvex
