#include "link/Identification.h"

#include "link/IdentificationAnswer.h"
#include "link/Protocol.h"
#include "link/ResultCode.h"

#include <array>
#include <optional>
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

constexpr std::size_t answerLength = identificationAnswerLength;

// The first whole answer in a reply, its CR not needed. A reply that a read time-out cut inside a late
// answer holds only its head or its tail; "HW" of one answer and "FW" of another are no answer.
std::optional<std::size_t> wholeAnswerAt(std::string_view reply) {
    for (std::size_t at = 0; at + answerLength <= reply.size(); ++at)
        if (identificationAnswerAt(reply, at, false)) return at;
    return std::nullopt;
}

// The head of an answer that the reply ends in: its rest is still on its way, and the next try, which
// keeps waiting input, reads it.
std::string_view answerHead(std::string_view reply) {
    const std::size_t from = reply.size() > answerLength ? reply.size() - answerLength + 1 : 0;
    for (std::size_t at = from; at < reply.size(); ++at)
        if (fitsIdentificationAnswer(reply, at)) return reply.substr(at);
    return {};
}

} // namespace

int compareVersions(const std::string& a, const std::string& b) {
    return cut3(a).compare(cut3(b));
}

IdentifyOutcome IdentifyModule(FrameExchange& link) {
    IdentifyOutcome outcome;
    bool answered = false;
    std::string head; // of an answer the last reply was cut in
    for (int attempt = 1; attempt <= identifyAttempts && !answered; ++attempt) {
        link.sendText(std::string(":") + CR,
                      attempt == 1 ? FrameExchange::Waiting::Drop : FrameExchange::Waiting::Keep);
        std::string reply = link.readReply();
        outcome.attempts = attempt;
        std::optional<std::size_t> at;
        // The head goes on in this reply only when the two make an answer with its CR.
        if (std::string joined = head + reply; !head.empty() && identificationAnswerAt(joined, 0, true)) {
            reply = std::move(joined);
            at = 0;
        } else {
            at = wholeAnswerAt(reply);
        }
        if (!at) {
            if (link.converterGone()) break; // no more tries at a converter that is not there
            head = answerHead(head + reply);
            link.delay(FrameExchange::framePauseMs);
            continue;
        }
        const std::string_view rest = std::string_view(reply).substr(*at + 2);
        outcome.hwVersion = cut3(rest);
        outcome.fwVersion = cut3(rest.substr(5));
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
    if (outcome.result == 2) outcome.resultCode = ResultCode::FirmwareTooNew;
    if (!answered) {
        outcome.result = 4;
        outcome.hwVersion.clear();
        outcome.fwVersion.clear();
    }
    return outcome;
}

} // namespace kolvex
