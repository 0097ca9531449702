/*
 * Moves program 0's preset grid between the editor and the module. presetBytes lays the grid out
 * in EEPROM address order from 48, presetFrame wraps those bytes in a write frame, and
 * presetsFromImage rebuilds a grid from a decoded read image. runPresetRead and runPresetWrite
 * name the operation and pass readPresets or writePresets to runModuleOperation, which supplies
 * the link and the identification. runPresetWrite does not call checkPresetWrite, so callers run
 * that check first; otherwise a missing list selection goes out as 0xFF.
 */
#include "presets/PresetOperations.h"

#include "image/ConfigurationOperations.h"
#include "link/ImageRead.h"
#include "link/ImageWrite.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <vector>

namespace kolvex {

namespace {

constexpr std::uint8_t unselected = 0xFF;

std::uint8_t listByte(int index) {
    return index == noPresetSelection ? unselected : static_cast<std::uint8_t>(index);
}

} // namespace

std::vector<std::uint8_t> presetBytes(const PresetGrid& grid) {
    std::vector<std::uint8_t> data;
    for (std::uint8_t byte : grid.columnBytes())
        data.push_back(byte);
    data.push_back(static_cast<std::uint8_t>(grid.timeAxe() / 5));
    data.push_back(listByte(grid.onOff()));
    if (grid.layout().hasBrightness) {
        data.push_back(listByte(grid.pwm()));
        data.push_back(static_cast<std::uint8_t>(grid.pwmMin() / pwmStep));
        data.push_back(static_cast<std::uint8_t>(grid.pwmMax() / pwmStep));
    }
    return data;
}

std::string presetFrame(const PresetGrid& grid) {
    const std::vector<std::uint8_t> bytes = presetBytes(grid);
    // buildWriteFrame takes the data as unsigned values, hence the widening copy.
    const std::vector<unsigned> data(bytes.begin(), bytes.end());
    return buildWriteFrame(grid.generation(), presetFirstAddress, data);
}

bool checkPresetWrite(const PresetGrid& grid, Prompter& boxes) {
    // The empty grid is tested first, so an empty v5.0 grid gets its warning without the relay
    // question.
    if (!grid.anySet()) {
        boxes.showMessage(BoxKind::Warning, messageText(emptyGridText));
        return false;
    }
    if (grid.generation() == Generation::V50 && RelaySpeedCheck(grid).warn &&
        !boxes.askYesNoDefaultNo(BoxKind::Warning, messageText(relaySpeedQuestion)))
        return false;
    if (!grid.onOffSelected() || (grid.layout().hasBrightness && !grid.pwmSelected())) {
        boxes.showMessage(BoxKind::Warning, messageText(missingSelectionText));
        return false;
    }
    return true;
}

std::optional<PresetGrid> presetsFromImage(Generation generation, std::span<const std::uint8_t> image) {
    PresetGrid grid(generation);
    // Example: v3.0 needs addresses up to 69, so an image of 70 or more bytes passes; v4.0 needs
    // at least 73.
    const std::uint8_t last = grid.layout().hasBrightness ? pwmMaxAddress : onOffAddress;
    if (image.size() <= last) return std::nullopt;
    for (int c = 1; c <= presetColumns; ++c)
        grid.setColumnByte(c, image[presetFirstAddress + c - 1]);
    grid.setTimeAxe(5 * image[timeAxeAddress]);
    // The raw byte goes to setOnOff, which turns an index the list lacks, 0xFF included, into
    // noPresetSelection.
    grid.setOnOff(image[onOffAddress]);
    if (grid.layout().hasBrightness) {
        grid.setPwm(image[pwmAddress]);
        // The bytes count steps of pwmStep: byte 3 becomes 30 %. setPwmLimits applies the maximum
        // before the minimum.
        grid.setPwmLimits(pwmStep * image[pwmMinAddress], pwmStep * image[pwmMaxAddress]);
    }
    return grid;
}

std::uint8_t readPresets(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                         PresetGrid& grid) {
    const DecodedImage decoded = readModuleImage(link, identity, generation);
    if (!decoded.accepted()) return decoded.resultCode;
    // A checksum-valid reply that ends before the presets holds none.
    std::optional<PresetGrid> read = presetsFromImage(generation, decoded.image);
    // A valid reply too short to hold the presets is reported as a checksum failure.
    if (!read) return checksumFailed;
    grid = std::move(*read);
    return presetsReadCode;
}

std::uint8_t writePresets(FrameExchange& link, const PresetGrid& grid) {
    // A v4.0 module silent after "WRITE" is a transfer error from the converter.
    return sendWriteFrame(link, grid.generation(), presetFrame(grid), grid.layout().tokens,
                          presetsWrittenCode, noDataFromConverter);
}

PresetReadResult runPresetRead(OperationContext& context, Generation generation) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Vyčtení předvoleb"), generation);
    PresetReadResult result;
    PresetGrid grid(generation);
    result.operation = runModuleOperation(context, converterOpenFailed, generation,
                                          [&](FrameExchange& link, const IdentifyOutcome& identity) {
                                              return readPresets(link, identity, generation, grid);
                                          });
    // grid is filled only when the read succeeds, so a failed read leaves result.grid empty rather
    // than holding a default grid.
    if (result.operation.resultCode == presetsReadCode) result.grid = std::move(grid);
    return result;
}

ModuleOperationOutcome runPresetWrite(OperationContext& context, const PresetGrid& grid) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Zápis předvoleb"), grid.generation());
    return runModuleOperation(
        context, converterOpenFailed, grid.generation(),
        [&](FrameExchange& link, const IdentifyOutcome&) { return writePresets(link, grid); });
}

} // namespace kolvex
