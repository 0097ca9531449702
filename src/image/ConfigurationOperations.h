#pragma once

#include "image/ConfigValues.h"
#include "language/Language.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"
#include "link/ModuleOperation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// Shown through messageText().
inline constexpr std::string_view missingSelectionText =
    QT_TRANSLATE_NOOP("Messages", "Neplatné nastavení, chybí volba v některé rozbalovací nabídce !!!");

// The first list, in the write's order of checking, that has no selection; nullptr when all have one.
// The caller runs this before touching the converter and shows missingSelectionText as a warning.
const ConfigField* missingSelection(const ConfigValues& values);

// The configuration write frame (hex pairs, CRC, CR). A v3.0 module with firmware below 5.0 takes the
// short nine-byte frame without the stick calibration and limits.
std::string configurationFrame(const ConfigValues& values, std::string_view fwVersion);

// Operation bodies for runModuleOperation, returning the result code.
// ConfigurationRead with values set from the module; FirmwareTooOldForFunction (v3.0 firmware below
// 5.0, nothing sent), NoDataFromConverter or ChecksumFailed otherwise.
// image, when given, receives the decoded image (index = EEPROM address) the values came from.
std::uint8_t readConfiguration(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                               ConfigValues& values, std::vector<std::uint8_t>* image = nullptr);
// ConfigurationWritten when the module confirmed the write; UnsupportedHardware, ChecksumFailed or
// TransferToConverterFailed otherwise. The settings file is the caller's.
std::uint8_t writeConfiguration(FrameExchange& link, const IdentifyOutcome& identity,
                                const ConfigValues& values);

// The whole operations: open, identify, check the generation, run the body, close.
struct ConfigurationReadResult {
    ModuleOperationOutcome operation;
    std::optional<ConfigValues> values; // set when the result code is 1
};
ConfigurationReadResult runConfigurationRead(OperationContext& context, Generation generation);
ModuleOperationOutcome runConfigurationWrite(OperationContext& context, const ConfigValues& values);

} // namespace kolvex
