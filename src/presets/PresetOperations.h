#pragma once

#include "language/Language.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"
#include "link/ModuleOperation.h"
#include "link/Prompter.h"
#include "link/ResultCode.h"
#include "presets/PresetGrid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

inline constexpr std::uint8_t presetsReadCode = ResultCode::PresetsRead;
inline constexpr std::uint8_t presetsWrittenCode = ResultCode::PresetsWritten;

// Shown through messageText().
inline constexpr std::string_view emptyGridText =
    QT_TRANSLATE_NOOP("Messages", "Nelze zapsat nenadefinované pole !!!");

// The preset frame: generation, 48, count, the 20 column bytes, TimeAxe div 5, OnOff and on v4.0 PWM,
// PWM_Min div 10, PWM_Max div 10; hex pairs, CRC-8 and CR. A list without a selection goes as 0xFF,
// but checkPresetWrite refuses such a grid before.
std::string presetFrame(const PresetGrid& grid);
// The frame's data bytes, for image addresses 48 onwards.
std::vector<std::uint8_t> presetBytes(const PresetGrid& grid);

// What the write checks before the converter is touched, with its boxes: an all-clear grid (warning),
// v5.0's relay speed (a question; No abandons), a missing OnOff or v4.0 PWM selection (warning).
// False when the write must not go on.
bool checkPresetWrite(const PresetGrid& grid, Prompter& boxes);

// The grid from a decoded image (index = EEPROM address): cells from addresses 48..67 (bits R..7 not
// read), TimeAxe = 5 x address 68, OnOff = address 69, on v4.0 PWM, PWM_Min and PWM_Max from 70..72.
// None when the image does not reach the generation's last preset address.
std::optional<PresetGrid> presetsFromImage(Generation generation, std::span<const std::uint8_t> image);

// Operation bodies for runModuleOperation.
// PresetsRead with grid set from the module; FirmwareTooOldForFunction, NoDataFromConverter or
// ChecksumFailed otherwise.
std::uint8_t readPresets(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                         PresetGrid& grid);
// "WRITE" CR; v4.0 reads the reply (empty: NoDataFromConverter; without "OK": that reply is judged),
// v3.0 and v5.0 wait 100 ms; the frame; the reply judged by the preset tokens: PresetsWritten when
// written.
std::uint8_t writePresets(FrameExchange& link, const PresetGrid& grid);

struct PresetReadResult {
    ModuleOperationOutcome operation;
    std::optional<PresetGrid> grid; // set when the result code is 3
};
PresetReadResult runPresetRead(OperationContext& context, Generation generation);
ModuleOperationOutcome runPresetWrite(OperationContext& context, const PresetGrid& grid);

} // namespace kolvex
