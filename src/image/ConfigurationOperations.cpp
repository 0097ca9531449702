/*
 * Turns configuration values into the module's write frame and back from a read image, and wraps
 * both in whole module operations. missingSelection is the check the caller makes before any
 * transfer. configurationFrame feeds writeConfiguration. readConfiguration and writeConfiguration
 * are the bodies that runConfigurationRead and runConfigurationWrite hand to runModuleOperation,
 * which supplies the open link and the identification.
 */
#include "image/ConfigurationOperations.h"

#include "link/ImageRead.h"
#include "link/ImageWrite.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <vector>

namespace kolvex {

namespace {

// Success codes of the two bodies; runConfigurationRead compares the outcome against
// configurationRead to decide whether values are handed out.
constexpr std::uint8_t configurationRead = 1;
constexpr std::uint8_t configurationWritten = 2;

} // namespace

const ConfigField* missingSelection(const ConfigValues& values) {
    for (std::string_view name : configLayout(values.generation).requiredSelections) {
        const ConfigField* field = findFieldByObjectName(values.generation, name);
        // A list named in requiredSelections but absent from the layout is skipped; a present one
        // counts as missing when its normalised value is noSelection, so the first such list in
        // requiredSelections order is the one returned.
        if (field && normalisedValue(*field, values.value(field->key)) == noSelection) return field;
    }
    return nullptr;
}

std::string configurationFrame(const ConfigValues& values, std::string_view fwVersion) {
    const ConfigLayout& layout = configLayout(values.generation);
    const std::vector<std::uint8_t> bytes = configurationBytes(values);
    std::vector<unsigned> data;
    // The short frame is chosen only when the layout defines short addresses and the firmware
    // string compares below shortFrameBelowFirmware; a layout with no short addresses always gets
    // the full frame.
    if (!layout.shortFrameAddresses.empty() &&
        compareVersions(std::string(fwVersion), std::string(layout.shortFrameBelowFirmware)) < 0) {
        // Each address becomes an index relative to firstAddress, so address firstAddress + 3
        // sends bytes[3]; at() throws for an address outside the computed bytes.
        for (std::uint8_t address : layout.shortFrameAddresses)
            data.push_back(bytes.at(address - layout.firstAddress));
    } else {
        // The full frame sends every byte configurationBytes produced, in address order.
        data.assign(bytes.begin(), bytes.end());
    }
    // Both frame forms are addressed at firstAddress; only the data differs.
    return buildWriteFrame(values.generation, layout.firstAddress, data);
}

std::uint8_t readConfiguration(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                               ConfigValues& values, std::vector<std::uint8_t>* image) {
    const DecodedImage decoded = readModuleImage(link, identity, generation);
    // A rejected image returns readModuleImage's own code, and values and image stay untouched.
    if (!decoded.accepted()) return decoded.resultCode;
    // A checksum-valid reply too short for the configuration is no configuration.
    std::optional<ConfigValues> read = configurationFromImage(generation, decoded.image);
    if (!read) return checksumFailed;
    values = std::move(*read);
    // The image is copied only after the values were accepted, so the caller gets both or neither.
    if (image) *image = decoded.image;
    return configurationRead;
}

std::uint8_t writeConfiguration(FrameExchange& link, const IdentifyOutcome& identity,
                                const ConfigValues& values) {
    return sendWriteFrame(link, values.generation, configurationFrame(values, identity.fwVersion),
                          configurationWritten);
}

ConfigurationReadResult runConfigurationRead(OperationContext& context, Generation generation) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Vyčtení konfigurace"), generation);
    ConfigurationReadResult result;
    ConfigValues values{generation, {}};
    // The body captures values by reference, so it has to have run by the time runModuleOperation
    // returns.
    result.operation = runModuleOperation(context, converterOpenFailed, generation,
                                          [&](FrameExchange& link, const IdentifyOutcome& identity) {
                                              return readConfiguration(link, identity, generation, values);
                                          });
    // Any other result code leaves result.values empty, so a failed read never yields defaults as
    // if they were read.
    if (result.operation.resultCode == configurationRead) result.values = std::move(values);
    return result;
}

ModuleOperationOutcome runConfigurationWrite(OperationContext& context, const ConfigValues& values) {
    nameOperation(context, QT_TRANSLATE_NOOP("Messages", "Zápis konfigurace"), values.generation);
    return runModuleOperation(context, converterOpenFailed, values.generation,
                              [&](FrameExchange& link, const IdentifyOutcome& identity) {
                                  return writeConfiguration(link, identity, values);
                              });
}

} // namespace kolvex
