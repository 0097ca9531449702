#pragma once

#include "cli/WriteVerify.h"
#include "language/Generation.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kolvex {

class CliSession;

// What one write command adds to the common skeleton. Every step but write and sent may be left empty.
struct WriteSteps {
    // The module's code for a confirmed write.
    std::uint8_t writtenCode = 0;
    // The generation the data are for (an EEPROM dump's): the identification refuses any other module
    // (30), and the closing message names it. Without it the module's own generation is taken.
    std::optional<Generation> requiredGeneration;
    // A refusal of the identified module before the --verify refusal; empty when it fits.
    std::function<std::string(const IdentifyOutcome&, Generation)> refuseModule;
    // Makes ready what is written (the module may be read for what the request does not give):
    // nothing to go on, else the code the operation ends with (requestRefusedCode with the refusal).
    std::function<std::optional<std::uint8_t>(FrameExchange&, const IdentifyOutcome&, Generation,
                                              std::string& refusal)>
        prepare;
    // Sends the write frame; returns the module's code.
    std::function<std::uint8_t(FrameExchange&, const IdentifyOutcome&)> write;
    // The image bytes the write sent, for --verify.
    std::function<SentBytes(const IdentifyOutcome&)> sent;
    // Adds the command's data to the report once the operation has ended, before its closing message.
    std::function<void()> reportData;
};

// The skeleton of `config write`, `presets write` and `eeprom write`: a virtual module's state must be
// able to take the write, the converter is searched, the module identified and its generation checked,
// --verify is refused before anything is written to a module that cannot be read back, then the write,
// the read-back and the closing message. Returns the exit status.
int runWriteCommand(CliSession& session, const WriteSteps& steps);

} // namespace kolvex
