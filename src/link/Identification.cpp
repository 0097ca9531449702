#include "link/Identification.h"

#include "link/Protocol.h"

#include <array>
#include <string_view>

namespace kolvex {

namespace {

struct SupportedVersions {
    std::string_view hardware;
    std::string_view lowestUnrestricted; // firmware below this is accepted with the restriction
    std::string_view highest;            // firmware above this is rejected
};

// Firmware ranges this configurator understands.
constexpr std::array<SupportedVersions, 3> supportedVersions{{
    {"3.0", "5.0", "5.2"},
    {"4.0", "", "2.5"},
    {"5.0", "", "1.2"},
}};

std::string cut3(std::string_view text) {
    return std::string(text.substr(0, 3));
}

} // namespace

int compareVersions(const std::string& a, const std::string& b) {
    return cut3(a).compare(cut3(b));
}

IdentifyOutcome IdentifyModule(FrameExchange& link) {
    IdentifyOutcome outcome;
    bool answered = false;
    for (int attempt = 1; attempt <= identifyAttempts && !answered; ++attempt) {
        link.sendText(std::string(":") + CR,
                      attempt == 1 ? FrameExchange::Waiting::Drop : FrameExchange::Waiting::Keep);
        const std::string reply = link.readReply();
        outcome.attempts = attempt;
        const auto hw = reply.find("HW");
        if (hw == std::string::npos || reply.find("FW") == std::string::npos) {
            if (link.converterGone()) break; // no more tries at a converter that is not there
            link.delay(FrameExchange::framePauseMs);
            continue;
        }
        const std::string rest = reply.substr(hw + 2);
        outcome.hwVersion = cut3(rest);
        outcome.fwVersion = rest.size() > 5 ? cut3(std::string_view(rest).substr(5)) : std::string();
        outcome.result = 0;
        for (const auto& supported : supportedVersions) {
            if (outcome.hwVersion != supported.hardware) continue;
            if (!supported.lowestUnrestricted.empty() &&
                compareVersions(outcome.fwVersion, std::string(supported.lowestUnrestricted)) < 0)
                outcome.calibrationRestricted = true;
            if (compareVersions(outcome.fwVersion, std::string(supported.highest)) > 0) outcome.result = 2;
        }
        outcome.inCommMode = true;
        answered = true;
    }
    // Each try before the answered one may still be answered, late.
    if (answered) link.expectLateIdentificationAnswers(outcome.attempts - 1);
    if (outcome.result == 2) outcome.resultCode = 34;
    if (!answered) {
        outcome.result = 4;
        outcome.hwVersion.clear();
        outcome.fwVersion.clear();
    }
    return outcome;
}

} // namespace kolvex
