#pragma once

#include "language/Generation.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"
#include "link/Port.h"
#include "link/WireRecorder.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kolvex {

// What every module operation needs: the driver to open the converter by its description, the
// clock for the pauses and the prompter for the boxes raised midway.
struct OperationContext {
    ConverterDriver& driver;
    Clock& clock;
    Prompter& prompter;
    std::string converterDescription;
    // Every frame and reply; the programs point it at their wire recorder.
    TraceSink trace;
    // The window's hot-plug notices; none on the command line.
    const RemovalNotices* removals = nullptr;
    // Where the operation names its entry in the wire log; none in most tests.
    WireRecorder* recorder = nullptr;
};

// The operation's name (and generation, where it is one generation's) in the wire log, in the run's
// language: name is a source text marked QT_TRANSLATE_NOOP("Messages", ...).
void nameOperation(OperationContext& context, const char* name,
                   std::optional<Generation> generation = std::nullopt);
// The identified module's versions in the wire log.
void noteIdentity(OperationContext& context, const IdentifyOutcome& identity);

struct ModuleOperationOutcome {
    std::uint8_t resultCode = 0;
    bool opened = false;
    std::optional<IdentifyOutcome> identity; // set when the identification ran
    // A write frame went out but its answer was lost: the module may already hold the new data, so
    // the result message says so and the settings file is not saved.
    bool writeUnconfirmed = false;
    // False when the operation ends without a result message (a firmware upload whose time-outs could
    // not be set, which the library's box reported, or one broken off because the window closes).
    bool showResult = true;
    // Why the converter could not be opened, where the driver knows it (shown with code 24).
    std::string openFailure;
};

// The operation's own exchanges; returns the result code.
using OperationBody = std::function<std::uint8_t(FrameExchange&, const IdentifyOutcome&)>;

// Opens the converter by the context's description; on failure port is empty and failure holds the
// driver's reason, where it knows one.
bool openConverter(OperationContext& context, std::unique_ptr<Port>& port, std::string& failure);

// The frame of every module operation: open the converter (openFailureCode when that fails),
// identify the module (20 unless the identification set its own code), check the hardware
// generation when one is required (30), run the body, and close the converter on every path.
ModuleOperationOutcome runModuleOperation(OperationContext& context, std::uint8_t openFailureCode,
                                          std::optional<Generation> requiredGeneration,
                                          const OperationBody& body);

// "Autodetekce": identification only; 10 on success, 24 when the converter cannot be opened.
ModuleOperationOutcome autodetect(OperationContext& context);

// The closing exchange: "END" CR and one reply, when the converter opens. The reply is not examined.
void sendEnd(OperationContext& context);

} // namespace kolvex
