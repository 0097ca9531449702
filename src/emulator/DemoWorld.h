#pragma once

#include "emulator/VirtualConverter.h"
#include "settings/FileAccess.h"

#include <memory>
#include <optional>
#include <string>

namespace kolvex {

// "4.0/2.5" -> {"4.0", "2.5"}; nullopt unless the text is HW/FW, each three characters digit.digit.
struct DemoVersions {
    std::string hw = "4.0";
    std::string fw = "2.5";
};
std::optional<DemoVersions> parseDemoVersions(const std::string& text);

// The file beside the state file where the virtual module keeps its last uploaded firmware image.
std::string firmwareFileFor(const std::string& stateFile);

// The virtual converter with one module, as the demo modes use it. With a state file the module's
// EEPROM is loaded from it (when it exists) and saved back by saveState(). The module shows faults;
// their unplug moment counts from now.
class DemoWorld {
public:
    DemoWorld(Clock& clock, DemoVersions versions, std::string stateFile = {},
              const ModuleFaults& faults = {});

    VirtualDriver& driver() { return driver_; }
    VirtualConverter& converter() { return *converter_; }
    VirtualModule& module() { return *module_; }

    // False (and the reason, naming the file, in error) when the state file cannot be used: it is not
    // a regular file or not a whole EEPROM dump, or its folder does not exist.
    bool stateLoaded(std::string* error = nullptr) const;
    // Whether saveState() could replace the file (see checkReplaceable); true without a state file.
    FileResult stateReplaceable() const;
    // Writes the module's EEPROM back when it changed since the start (a missing file stands for the
    // factory state, so it is made only by a change). A failure leaves the old file as it was.
    FileResult saveState() const;

private:
    std::shared_ptr<VirtualModule> module_;
    VirtualDriver driver_;
    std::shared_ptr<VirtualConverter> converter_;
    std::string stateFile_;
    std::string initialText_; // the EEPROM at the start, as a dump
    bool stateOk_ = true;
    std::string stateError_;
};

} // namespace kolvex
