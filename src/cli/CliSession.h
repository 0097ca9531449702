#pragma once

#include "cli/CliOptions.h"
#include "emulator/DemoWorld.h"
#include "link/ConverterSearch.h"
#include "link/FrameExchange.h"
#include "link/ModuleOperation.h"

#include <memory>
#include <ostream>

namespace kolvex {

// Boxes raised midway print on standard error; questions are answered "Ne".
class StreamPrompter final : public Prompter {
public:
    explicit StreamPrompter(std::ostream& err)
        : err_(err) {}
    void showMessage(BoxKind kind, const std::string& text) override;
    bool askYesNo(BoxKind kind, const std::string& text) override;

private:
    std::ostream& err_;
};

// What one run of the command works with: the chosen driver, the clock, the prompter and trace.
class CliSession {
public:
    CliSession(const CliOptions& options, std::ostream& out, std::ostream& err, Clock* clock);

    // Runs the converter search; false (with the reason printed) when no converter is usable.
    bool findConverter();
    const ConverterSearchOutcome& converter() const { return search_; }

    OperationContext context();
    // Leaves the module's communication mode when an operation identified one, and saves the
    // virtual module's state.
    void finish(bool moduleIdentified);

    ConverterDriver& driver() { return *driver_; }
    Clock& clock() { return *clock_; }
    Prompter& prompter() { return prompter_; }
    const CliOptions& options() const { return options_; }
    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }
    bool ok() const { return setupError_.empty(); }
    const std::string& setupError() const { return setupError_; }

private:
    const CliOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_;
    StreamPrompter prompter_;
    std::unique_ptr<DemoWorld> demo_;
    std::unique_ptr<ConverterDriver> ownDriver_;
    ConverterDriver* driver_ = nullptr;
    ConverterSearchOutcome search_;
    Clock::Duration start_{};
    std::string setupError_;
};

} // namespace kolvex
