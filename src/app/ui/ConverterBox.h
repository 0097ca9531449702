#pragma once

#include "language/Generation.h"
#include "link/ConverterSearch.h"
#include "link/Identification.h"

#include <QString>

class QWidget;

namespace kolvex {

enum class ConverterLabel { Name, Serial, Firmware, Type, Driver, Library, ModuleHw, ModuleFw };

// "ftSN40", "lblRCsHWVersion30"; the v4.0 firmware label is spelled "ftFw40".
QString converterLabelName(ConverterLabel label, Generation generation);

// The converter and module boxes of one generation page, with btnAutodetekce under them.
QWidget* createConverterBox(Generation generation, QWidget* parent);

// Fills the converter labels of every page from a search that found and opened the converter:
// the firmware version bold, green when supported, red otherwise.
void showConverter(QWidget* root, const ConverterSearchOutcome& outcome);

// Every converter and module label of every page shows "---", the firmware label plain again.
void showNoConverter(QWidget* root);

// The module's versions on every page after an identification: "---" without a valid answer,
// the firmware red when it is newer than supported.
void showModuleVersions(QWidget* root, const IdentifyOutcome& identity);

} // namespace kolvex
