#pragma once

#include "language/Generation.h"
#include "link/ModuleOperation.h"
#include "link/Prompter.h"

#include <functional>
#include <optional>

namespace kolvex {

// What a page needs from the window to talk to the module. TMainForm implements it.
//
// A page starts an operation like this (the configuration read, say):
//     auto values = std::make_shared<std::optional<ConfigValues>>();
//     host.startModuleOperation(
//         [values](OperationContext& context) {            // link thread: no widgets here
//             auto read = runConfigurationRead(context, Generation::V40);
//             *values = read.values;
//             return read.operation;
//         },
//         [this, values](const ModuleOperationOutcome&) {  // UI thread, before the result message
//             if (*values) showValues(**values);
//         });
// Whatever the work produces travels in captured shared state; the completion sees it safely.
class OperationHost {
public:
    using Work = std::function<ModuleOperationOutcome(OperationContext&)>;
    using Apply = std::function<void(const ModuleOperationOutcome&)>;

    virtual ~OperationHost() = default;

    // Disables the communication buttons, shows the wait cursor and runs work on the link thread
    // with the converter's description, the clock and a prompter whose boxes show on the UI thread.
    // Then, on the UI thread: default cursor; the module's versions shown on every page when the
    // identification ran; apply(outcome); the result message of outcome.resultCode; the buttons
    // back when a converter is still known. Returns false, starting nothing, while an operation runs.
    virtual bool startModuleOperation(Work work, Apply apply = {}) = 0;
    virtual bool operationRunning() const = 0;

    // The window's boxes, for questions a page asks on the UI thread before it starts an operation.
    virtual Prompter& boxes() = 0;
    // The generation page chosen in pcChoose; none on the about page.
    virtual std::optional<Generation> selectedGeneration() const = 0;
    // A converter was found and opened by the last search (its description is known).
    virtual bool converterKnown() const = 0;
    // Set by every identification; a firmware upload clears it.
    virtual void setModuleInCommMode(bool inCommMode) = 0;
};

} // namespace kolvex
