#include "emulator/DemoWorld.h"

#include <filesystem>

namespace kolvex {

namespace {

// A version as the module reports it: three characters, digit dot digit.
bool isVersion(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 3 && digit(text[0]) && text[1] == '.' && digit(text[2]);
}

} // namespace

std::optional<DemoVersions> parseDemoVersions(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string_view hw = std::string_view(text).substr(0, slash);
    const std::string_view fw = std::string_view(text).substr(slash + 1);
    if (!isVersion(hw) || !isVersion(fw)) return std::nullopt;
    return DemoVersions{std::string(hw), std::string(fw)};
}

DemoWorld::DemoWorld(Clock& clock, DemoVersions versions, std::string stateFile)
    : module_(std::make_shared<VirtualModule>(versions.hw, versions.fw))
    , driver_(clock)
    , converter_(driver_.addConverter(module_))
    , stateFile_(std::move(stateFile)) {
    // An uploaded image lands beside the state, so a later run or a test can compare it.
    if (!stateFile_.empty()) module_->setFirmwareFile(firmwareFileFor(stateFile_));
    std::error_code ec;
    if (!stateFile_.empty() && std::filesystem::exists(stateFile_, ec) && !module_->loadDump(stateFile_)) {
        stateOk_ = false;
        stateError_ = "the module state file " + stateFile_ + " is not an EEPROM dump of 768 bytes";
    }
}

std::string firmwareFileFor(const std::string& stateFile) {
    return stateFile + ".firmware.bin";
}

bool DemoWorld::stateLoaded(std::string* error) const {
    if (error) *error = stateError_;
    return stateOk_;
}

bool DemoWorld::saveState() const {
    return stateFile_.empty() || module_->saveDump(stateFile_);
}

} // namespace kolvex
