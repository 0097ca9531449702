#pragma once

#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "emulator/VirtualModule.h"
#include "link/FrameExchange.h"
#include "link/ModuleOperation.h"
#include "support/RecordingPrompter.h"

#include <memory>
#include <string>

namespace kolvex::test {

// A virtual converter with one module on a virtual clock, opened and set up as the search leaves it.
struct VirtualRig {
    explicit VirtualRig(std::string hw = "4.0", std::string fw = "2.5")
        : module(std::make_shared<VirtualModule>(std::move(hw), std::move(fw)))
        , driver(clock)
        , converter(driver.addConverter(module)) {
        setUpLineAsSearched(driver, *converter);
    }

    OperationContext context() {
        return OperationContext{driver, clock, prompter, converter->identity().description, trace};
    }

    VirtualClock clock;
    RecordingPrompter prompter;
    std::shared_ptr<VirtualModule> module;
    VirtualDriver driver;
    std::shared_ptr<VirtualConverter> converter;
    TraceSink trace; // every frame and reply of the operations, when set
};

} // namespace kolvex::test
