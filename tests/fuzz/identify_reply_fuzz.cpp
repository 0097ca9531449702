// The identification over a converter whose answers to ":" CR are the input, cut at NULs (one piece
// per try; an empty piece is no answer).
#include "FuzzSupport.h"

#include "emulator/VirtualClock.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"
#include "support/ReplyPort.h"

#include <algorithm>
#include <deque>

using namespace kolvex;

namespace {

class SilentPrompter final : public Prompter {
public:
    void showMessage(BoxKind, const std::string&) override { ++boxes; }
    bool askYesNo(BoxKind, const std::string&) override {
        ++boxes;
        return false;
    }
    int boxes = 0;
};

bool identifies(const std::string& reply) {
    return reply.find("HW") != std::string::npos && reply.find("FW") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> answers =
        fuzz::splitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), identifyAttempts);
    test::ReplyPort port({answers.begin(), answers.end()});
    VirtualClock clock;
    SilentPrompter prompter;
    FrameExchange link(port, clock, prompter);
    const IdentifyOutcome outcome = IdentifyModule(link);

    FUZZ_REQUIRE(prompter.boxes == 0);
    FUZZ_REQUIRE(outcome.attempts >= 1 && outcome.attempts <= identifyAttempts);
    FUZZ_REQUIRE(outcome.hwVersion.size() <= 3 && outcome.fwVersion.size() <= 3);
    const auto first = std::find_if(answers.begin(), answers.end(), identifies);
    if (first == answers.end()) {
        // No answer names both versions: nothing is taken for a module.
        FUZZ_REQUIRE(outcome.result == 4 && !outcome.inCommMode && outcome.resultCode == 0);
        FUZZ_REQUIRE(outcome.hwVersion.empty() && outcome.fwVersion.empty());
        FUZZ_REQUIRE(outcome.attempts == identifyAttempts);
        return 0;
    }
    FUZZ_REQUIRE(outcome.inCommMode);
    FUZZ_REQUIRE(outcome.attempts == static_cast<int>(first - answers.begin()) + 1);
    FUZZ_REQUIRE(outcome.result == 0 || outcome.result == 2);
    FUZZ_REQUIRE((outcome.result == 2) == (outcome.resultCode == 34));
    FUZZ_REQUIRE(outcome.hwVersion == first->substr(first->find("HW") + 2, 3));
    // Whatever the module claims, no firmware above the newest supported one passes as supported.
    const std::pair<const char*, const char*> newest[] = {{"3.0", "5.2"}, {"4.0", "2.5"}, {"5.0", "1.2"}};
    for (const auto& [hw, fw] : newest)
        if (outcome.hwVersion == hw && outcome.result == 0)
            FUZZ_REQUIRE(compareVersions(outcome.fwVersion, fw) <= 0);
    if (outcome.calibrationRestricted) FUZZ_REQUIRE(outcome.hwVersion == "3.0");
    return 0;
}
