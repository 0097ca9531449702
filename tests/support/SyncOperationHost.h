#pragma once

#include "link/ResultMessages.h"
#include "pagekit/ui/OperationHost.h"
#include "support/VirtualRig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kolvex::test {

// The window's side of a page's operations, without threads: the work runs at once on the calling
// thread over a virtual converter and module, then apply and the result message follow as the
// window runs them. Every box (questions, warnings, result messages) lands in rig.prompter in order.
class SyncOperationHost final : public OperationHost {
public:
    explicit SyncOperationHost(std::string hw = "4.0", std::string fw = "2.5")
        : rig(std::move(hw), std::move(fw)) {}

    bool startModuleOperation(Work work, Apply apply = {}) override {
        if (running_) return false;
        running_ = true;
        OperationContext context = rig.context();
        const ModuleOperationOutcome outcome = work(context);
        if (apply) apply(outcome);
        if (outcome.showResult) ShowResult(rig.prompter, outcome.resultCode, selectedGeneration());
        resultCodes.push_back(outcome.resultCode);
        running_ = false;
        return true;
    }
    bool operationRunning() const override { return running_; }
    Prompter& boxes() override { return rig.prompter; }
    std::optional<Generation> selectedGeneration() const override { return rig.module->generation(); }
    bool converterKnown() const override { return true; }
    void setModuleInCommMode(bool) override {}

    VirtualModule& module() { return *rig.module; }
    RecordingPrompter& prompter() { return rig.prompter; }

    VirtualRig rig;
    std::vector<std::uint8_t> resultCodes;

private:
    bool running_ = false;
};

} // namespace kolvex::test
