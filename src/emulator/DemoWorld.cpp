#include "emulator/DemoWorld.h"

#include <filesystem>
#include <regex>

namespace kolvex {

std::optional<DemoVersions> parseDemoVersions(const std::string& text) {
    static const std::regex pattern(R"(([0-9]\.[0-9]+)/([0-9]\.[0-9]+))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return std::nullopt;
    return DemoVersions{match[1].str(), match[2].str()};
}

DemoWorld::DemoWorld(Clock& clock, DemoVersions versions, std::string stateFile)
    : module_(std::make_shared<VirtualModule>(versions.hw, versions.fw))
    , driver_(clock)
    , converter_(driver_.addConverter(module_))
    , stateFile_(std::move(stateFile)) {
    std::error_code ec;
    if (!stateFile_.empty() && std::filesystem::exists(stateFile_, ec) && !module_->loadDump(stateFile_)) {
        stateOk_ = false;
        stateError_ = "the module state file " + stateFile_ + " is not an EEPROM dump of 768 bytes";
    }
}

bool DemoWorld::stateLoaded(std::string* error) const {
    if (error) *error = stateError_;
    return stateOk_;
}

bool DemoWorld::saveState() const {
    return stateFile_.empty() || module_->saveDump(stateFile_);
}

} // namespace kolvex
