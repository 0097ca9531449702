// The identification over a converter whose answers to ":" CR are the input, cut at NULs (one piece
// per try; an empty piece is no answer).
#include "FuzzSupport.h"

#include "emulator/VirtualClock.h"
#include "link/FrameExchange.h"
#include "link/Identification.h"
#include "support/ReplyPort.h"

#include <algorithm>
#include <deque>
#include <regex>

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

// "HW", three characters, "FW", three characters, none of them a byte of the request's echo.
const std::regex wholeAnswer("HW[^:\r]{3}FW[^:\r]{3}");

bool identifies(const std::string& reply) {
    return std::regex_search(reply, wholeAnswer);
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
    if (!outcome.inCommMode) {
        // No answer whole in one reply: nothing is taken for a module.
        FUZZ_REQUIRE(first == answers.end());
        FUZZ_REQUIRE(outcome.result == 4 && outcome.resultCode == 0);
        FUZZ_REQUIRE(outcome.hwVersion.empty() && outcome.fwVersion.empty());
        FUZZ_REQUIRE(outcome.attempts == identifyAttempts);
        return 0;
    }
    // The first whole reply at the latest; earlier when a reply ended in an answer's head and the next
    // brought its rest. The versions are those of an answer the replies so far hold.
    FUZZ_REQUIRE(outcome.attempts <= static_cast<int>(first - answers.begin()) + 1);
    FUZZ_REQUIRE(outcome.result == 0 || outcome.result == 2);
    FUZZ_REQUIRE((outcome.result == 2) == (outcome.resultCode == 34));
    std::string received;
    for (int i = 0; i < outcome.attempts && i < static_cast<int>(answers.size()); ++i)
        received += answers[static_cast<std::size_t>(i)];
    FUZZ_REQUIRE(outcome.hwVersion.size() == 3 && outcome.fwVersion.size() == 3);
    FUZZ_REQUIRE(received.find("HW" + outcome.hwVersion + "FW" + outcome.fwVersion) != std::string::npos);
    // Whatever the module claims, no firmware above the newest supported one passes as supported.
    const std::pair<const char*, const char*> newest[] = {{"3.0", "5.2"}, {"4.0", "2.5"}, {"5.0", "1.2"}};
    for (const auto& [hw, fw] : newest)
        if (outcome.hwVersion == hw && outcome.result == 0)
            FUZZ_REQUIRE(compareVersions(outcome.fwVersion, fw) <= 0);
    if (outcome.calibrationRestricted) FUZZ_REQUIRE(outcome.hwVersion == "3.0");
    return 0;
}
