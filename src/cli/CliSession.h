#pragma once

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "diagnostics/SupportReport.h"
#include "emulator/DemoWorld.h"
#include "link/ConverterSearch.h"
#include "link/FrameExchange.h"
#include "link/ModuleOperation.h"
#include "link/RecordingDriver.h"
#include "link/WireRecorder.h"

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

namespace kolvex {

// The closing message of an operation as the command line shows it: UnsupportedHardware names the
// generation the command was for (page: an EEPROM dump's), else the module's, else those this program
// supports;
// a write whose answer was lost says that the module may hold the data.
std::string cliResultMessage(const ModuleOperationOutcome& outcome,
                             std::optional<Generation> page = std::nullopt);

class CliSession;

// Ends a command around one module operation: a request the command refused after the
// identification (requestRefusedCode) exits 64 with refusal as the message; a write the module
// confirmed but that reads back otherwise (verifyMismatchCode) carries successCode and exits 65; any
// other code is the operation's closing message and its exit status.
int finishOperation(CliSession& session, const ModuleOperationOutcome& outcome, const std::string& refusal,
                    std::uint8_t successCode, std::optional<Generation> page = std::nullopt);

// Boxes raised midway print on standard error and go into the report. A question is answered "Ano"
// with --yes, asked on the terminal where there is one, and otherwise answered "Ne" and remembered,
// so that the command ends with exitQuestionUnanswered.
class StreamPrompter final : public Prompter {
public:
    StreamPrompter(CliReport& report, bool yes, std::istream* terminal)
        : report_(report)
        , yes_(yes)
        , terminal_(terminal) {}
    void showMessage(BoxKind kind, const std::string& text) override;
    bool askYesNo(BoxKind kind, const std::string& text) override;
    bool questionUnanswered() const { return unanswered_; }
    // Error boxes raised so far (a failed driver call, say).
    int errorsShown() const { return errorsShown_; }

private:
    CliReport& report_;
    bool yes_;
    std::istream* terminal_;
    bool unanswered_ = false;
    int errorsShown_ = 0;
};

// What one run of the command works with: the chosen driver, the clock, the prompter and trace.
class CliSession {
public:
    // terminal: where questions are answered, nullptr when standard input is no terminal.
    CliSession(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal = nullptr);

    // Runs the converter search; false (with the reason reported) when no converter is usable.
    bool findConverter();
    // Another program took the converter between the search and the operation's open: reported as the
    // search reports a converter in use, and true; the command then ends with exitUnavailable.
    bool reportTakenConverter(const ModuleOperationOutcome& outcome);
    const ConverterSearchOutcome& converter() const { return search_; }

    // Begins the next operation's entry in the wire log: its frames go there (and with --trace to
    // standard error as they go).
    OperationContext context();
    // Ends the operation's entry with its result.
    void operationFinished(const ModuleOperationOutcome& outcome);
    WireRecorder& recorder() { return *recorder_; }
    // The support report: the environment, the converter, the last module and the wire log.
    std::string supportReport() const;
    // Leaves the module's communication mode when an operation identified one, and saves the
    // virtual module's state. Returns status, or exitOutputFailed when the state could not be saved.
    // A failed run also names why the converter could not be opened, or that nothing at all came
    // back from it.
    int finish(bool moduleIdentified, int status);

    // The driver whose openings and closings go into the wire log.
    ConverterDriver& driver() { return *recordingDriver_; }
    Clock& clock() { return *clock_; }
    StreamPrompter& prompter() { return prompter_; }
    const CliOptions& options() const { return options_; }
    CliReport& report() { return report_; }
    bool ok() const { return setupError_.empty(); }
    const std::string& setupError() const { return setupError_; }
    // The virtual module's state file can take what a write changes; false with the reason reported.
    bool stateCanBeSaved();
    // What a read saved to --out needs before the module is touched: a folder that takes the file
    // and, when the name's extension already says the generation (extension gives each one's), a
    // file that may be replaced and the answer to the replace question (asked by question). Returns
    // the exit status of a refusal, else nullopt; replaceAsked tells whether the question was settled.
    std::optional<int> settleOutBeforeRead(const std::string& out,
                                           const std::function<std::string(Generation)>& extension,
                                           const std::function<std::string(const QString&)>& question,
                                           bool& replaceAsked);

private:
    const CliOptions& options_;
    CliReport& report_;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_;
    StreamPrompter prompter_;
    std::unique_ptr<DemoWorld> demo_;
    std::unique_ptr<ConverterDriver> ownDriver_;
    ConverterDriver* driver_ = nullptr;
    std::unique_ptr<WireRecorder> recorder_;
    std::unique_ptr<RecordingDriver> recordingDriver_;
    ConverterSearchOutcome search_;
    bool searched_ = false;
    std::string setupError_;
    bool openHintReported_ = false;
    bool anythingReceived_ = false; // a reply, or even the echo of a request
    bool moduleSpokeTo_ = false;    // an operation sent a request
};

} // namespace kolvex
