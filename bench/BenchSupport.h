#pragma once

#include "emulator/VirtualConverter.h"
#include "emulator/VirtualModule.h"
#include "link/ModuleOperation.h"
#include "link/Prompter.h"
#include "link/RecordingDriver.h"
#include "link/WireRecorder.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace kolvex::bench {

// Boxes go to standard error; questions are answered "Ne".
class SilentPrompter final : public Prompter {
public:
    void showMessage(BoxKind, const std::string& text) override {
        std::fprintf(stderr, "box: %s\n", text.c_str());
    }
    bool askYesNo(BoxKind, const std::string&) override { return false; }
};

// The process's CPU time so far.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A module and its converter as the converter search leaves them, on the given clock. Every
// operation is recorded in a wire log, as in both programs, where recording is always on.
struct Rig {
    Rig(Clock& clock, const std::string& hw, const std::string& fw)
        : clock(clock)
        , module(std::make_shared<VirtualModule>(hw, fw))
        , driver(clock)
        , converter(driver.addConverter(module))
        , recorder(clock)
        , recording(driver, recorder) {
        setUpLineAsSearched(driver, *converter);
    }
    // Begins the operation's entry in the wire log.
    OperationContext context() {
        recorder.begin("bench");
        OperationContext context{recording, clock, prompter, converter->identity().description,
                                 recorder.sink()};
        context.recorder = &recorder;
        return context;
    }

    Clock& clock;
    SilentPrompter prompter;
    std::shared_ptr<VirtualModule> module;
    VirtualDriver driver;
    std::shared_ptr<VirtualConverter> converter;
    WireRecorder recorder;
    RecordingDriver recording;
};

} // namespace kolvex::bench
