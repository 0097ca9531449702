#pragma once

#include "language/Generation.h"

class QWidget;

namespace kolvex {

class OperationHost;

// The inner pages of the generation pages. Each factory builds the page's whole content; the
// window only finds controls by their objectNames (the communication buttons, the EEPROM tables,
// lblFileFwVersion, cbCalKnipl30). A page talks to the module through host.

// "Konfigurace": must hold btnREADCFGxx, btnWRTCFGxx and btnDefaultxx (the window hides or shows it).
// A v3.0 page may hold cbCalKnipl30 and a slot cbCalKnipl30Change(), which the window calls after an
// identification has enabled or restricted that list.
QWidget* createConfigurationPage(Generation generation, OperationHost& host, QWidget* parent);

// "Program č.0": must hold btnREADDATAxx and btnWRTDATAxx.
QWidget* createPresetPage(Generation generation, OperationHost& host, QWidget* parent);

// "Servis": must hold StringGridxx (a QTableWidget, set up by the window) and btnServiceReadxx,
// btnServiceWritexx, btnOpenEEPFilexx, btnSaveEEPFilexx.
QWidget* createServicePage(Generation generation, OperationHost& host, QWidget* parent);

// v4.0 "Firmware": must hold btnOpenFw, btnWriteFw and lblFileFwVersion ("---" without a file).
QWidget* createFirmwarePage(OperationHost& host, QWidget* parent);

} // namespace kolvex
