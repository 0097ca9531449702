/*
 * Tests module identification, the result messages, and the wrapper that opens the link,
 * identifies the module and checks its generation before a task runs. Most cases run autodetect on
 * a VirtualRig, whose emulated module can be given versions and faults such as silence, garbage or
 * a delayed or postponed answer. CannedPort replaces the wire with fixed replies, one loaded per
 * write, to pin down exactly which part of a reply the versions are taken from. The expected times
 * follow from the virtual clock: a 100 ms pause before each request, the reply wait, and 100 ms
 * before the next try, for at most five tries.
 */
#include "link/Identification.h"
#include "link/ModuleOperation.h"
#include "link/ResultMessages.h"

#include "support/VirtualRig.h"

#include <gtest/gtest.h>

using namespace kolvex;

namespace {

// Builds an operation context from the rig and runs autodetect. The outcome carries a result code
// and, where identification ran, the identity.
ModuleOperationOutcome identifyOn(test::VirtualRig& rig) {
    OperationContext context = rig.context();
    return autodetect(context);
}

} // namespace

TEST(IdentifyModule, JudgesVersionsAgainstTheSupportedTable) {
    struct Case {
        const char* hw;
        const char* fw;
        std::uint8_t result;
        bool restricted;
        std::uint8_t resultCode; // of autodetect
    };
    // Result 0 with code 10 means a supported pair. Result 2 with code 34 means firmware newer
    // than the table allows. 3.0/4.9 is still accepted (code 10) but sets calibrationRestricted. A
    // hardware version of 6.0 falls outside the listed ranges and still gives 0.
    const std::vector<Case> cases{
        {"4.0", "2.3", 0, false, 10}, {"4.0", "2.5", 0, false, 10}, {"4.0", "2.6", 2, false, 34},
        {"4.0", "1.0", 0, false, 10}, {"3.0", "5.0", 0, false, 10}, {"3.0", "5.2", 0, false, 10},
        {"3.0", "4.9", 0, true, 10},  {"3.0", "5.3", 2, false, 34}, {"5.0", "1.2", 0, false, 10},
        {"5.0", "1.3", 2, false, 34}, {"6.0", "9.9", 0, false, 10}, {"4.0", "2.55", 0, false, 10},
    };
    for (const auto& c : cases) {
        test::VirtualRig rig(c.hw, c.fw);
        const auto outcome = identifyOn(rig);
        ASSERT_TRUE(outcome.identity) << c.hw << "/" << c.fw;
        EXPECT_EQ(outcome.identity->result, c.result) << c.hw << "/" << c.fw;
        EXPECT_EQ(outcome.identity->calibrationRestricted, c.restricted) << c.hw << "/" << c.fw;
        EXPECT_EQ(outcome.resultCode, c.resultCode) << c.hw << "/" << c.fw;
        // Versions keep only their first three characters, so a firmware of "2.55" is reported as
        // "2.5".
        EXPECT_EQ(outcome.identity->hwVersion, std::string(c.hw).substr(0, 3));
        EXPECT_EQ(outcome.identity->fwVersion, std::string(c.fw).substr(0, 3));
        EXPECT_TRUE(outcome.identity->inCommMode);
    }
}

TEST(IdentifyModule, AModuleAnsweringOnlyTheFifthRequestIsIdentified) {
    test::VirtualRig rig;
    // The module stays silent until the fifth request. The last allowed try still identifies it,
    // with attempts equal to 5.
    rig.module->faults().answerFromRequest = 5;
    const auto outcome = identifyOn(rig);
    EXPECT_EQ(outcome.resultCode, 10);
    EXPECT_EQ(outcome.identity->attempts, 5);
    EXPECT_EQ(outcome.identity->hwVersion, "4.0");
}

TEST(IdentifyModule, FiveUnansweredRequestsGiveResult4AndCode20) {
    struct Case {
        bool echo;
        bool garbage;
        std::int64_t totalMs; // per try: 100 ms pause, the reply wait, 100 ms before the next try
    };
    // With echo the reply wait ends after 360 ms, giving 5 × 560 = 2800 ms. Without echo it runs
    // the full 500 ms, giving 3500 ms. Garbage answers time like the echo case and still count as
    // unanswered.
    for (const auto& c : std::vector<Case>{{true, false, 5 * (100 + 360 + 100)},
                                           {false, false, 5 * (100 + 500 + 100)},
                                           {true, true, 5 * (100 + 360 + 100)}}) {
        test::VirtualRig rig;
        rig.converter->setEcho(c.echo);
        rig.module->faults().silent = !c.garbage;
        rig.module->faults().garbage = c.garbage;
        const auto outcome = identifyOn(rig);
        EXPECT_EQ(outcome.identity->result, 4);
        EXPECT_EQ(outcome.identity->attempts, 5);
        EXPECT_FALSE(outcome.identity->inCommMode);
        EXPECT_EQ(outcome.identity->hwVersion, "");
        EXPECT_EQ(outcome.resultCode, 20);
        // Exactly five request frames reach the module, so no try is added after the fifth
        // failure.
        EXPECT_EQ(rig.module->receivedFrames().size(), 5u);
        EXPECT_EQ(rig.clock.nowMs(), c.totalMs) << c.echo << c.garbage;
    }
}

namespace {

// A port that answers each identification request with the next canned reply.
class CannedPort final : public Port {
public:
    explicit CannedPort(std::vector<std::string> replies)
        : replies_(std::move(replies)) {}
    FtStatus setBaudRate(std::uint32_t) override { return FtOk; }
    FtStatus setTimeouts(std::uint32_t, std::uint32_t) override { return FtOk; }
    FtStatus setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override { return FtOk; }
    FtStatus setFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override { return FtOk; }
    FtStatus write(const std::uint8_t*, std::uint32_t count, std::uint32_t& written) override {
        written = count;
        // Each write loads the next reply, replacing anything left over. Once the list is used up,
        // pending keeps whatever a read left, which is nothing.
        if (next_ < replies_.size()) pending_ = replies_[next_++];
        return FtOk;
    }
    FtStatus getQueueStatus(std::uint32_t& rx) override {
        rx = static_cast<std::uint32_t>(pending_.size());
        return FtOk;
    }
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = static_cast<std::uint32_t>(std::min<std::size_t>(count, pending_.size()));
        std::copy_n(pending_.begin(), got, buffer);
        // The whole pending reply is dropped even when count is smaller than it, and no virtual
        // time passes.
        pending_.clear();
        return FtOk;
    }
    FtStatus getDriverVersion(std::uint32_t&) override { return FtOk; }
    FtStatus close() override { return FtOk; }

private:
    std::vector<std::string> replies_;
    std::size_t next_ = 0;
    std::string pending_;
};

} // namespace

TEST(IdentifyModule, TakesVersionsAtFixedPositionsOfTheFirstWholeAnswer) {
    struct Case {
        std::vector<std::string> replies; // one per try, the last one repeated
        std::string hw, fw;
        int attempts;
    };
    // HW and FW must be back to back, three characters each, and any byte values count as
    // versions. Replies that are cut off, or where the markers fall in different answers, fail all
    // five tries. Answers split across replies are joined, and attempts shows which reply
    // completed them.
    const std::vector<Case> cases{
        {{":\rxxHW4.0FW2.3\r"}, "4.0", "2.3", 1},
        {{"FW1HW5.0FW1.2"}, "5.0", "1.2", 1},
        {{"xHWyHW4.0FW2.5\r"}, "4.0", "2.5", 1},
        {{std::string("HW\0\0\0FW\xFF\xFE\xFD", 11)}, std::string(3, '\0'), "\xFF\xFE\xFD", 1},
        // Cut answers, and "HW" and "FW" that belong to no one answer, are no answer.
        {{"HW4.0"}, "", "", 5},
        {{"HW4.0FW"}, "", "", 5},
        {{"HW4.0FW2"}, "", "", 5},
        {{"HWFW"}, "", "", 5},
        {{"HW4.0xFW2.3"}, "", "", 5},
        {{"0FW2.5\rHW4"}, "", "", 5},
        // A reply cut inside a late answer: the next one brings its rest.
        {{":\rHW4", ".0FW2.5\r:\rHW4"}, "4.0", "2.5", 2},
        {{":\rH", "", "W4.0FW2.5\r"}, "4.0", "2.5", 3},
        {{":\rHW4.0F", "HW4.0FW2.5\r"}, "4.0", "2.5", 2},
    };
    for (const auto& c : cases) {
        VirtualClock clock;
        test::RecordingPrompter prompter;
        std::vector<std::string> replies = c.replies;
        // Pads the list to identifyAttempts by repeating the last reply, so that every try gets a
        // reply.
        replies.resize(identifyAttempts, c.replies.back());
        CannedPort port(replies);
        FrameExchange link(port, clock, prompter);
        const IdentifyOutcome outcome = IdentifyModule(link);
        EXPECT_EQ(outcome.hwVersion, c.hw) << c.replies.front();
        EXPECT_EQ(outcome.fwVersion, c.fw) << c.replies.front();
        EXPECT_EQ(outcome.attempts, c.attempts) << c.replies.front();
        EXPECT_EQ(outcome.inCommMode, !c.hw.empty()) << c.replies.front();
    }
}

// However late the module answers, a read that ends inside one of its answers never makes another
// version of it: every answer delay either identifies the module as it is or finds no answer (where
// each answer meets the echo of the next request on the one wire).
TEST(IdentifyModule, ALateModuleIsIdentifiedAsItIsWhereverAReadCutsItsAnswers) {
    // On the virtual clock exactly these delays find no answer, ten of them 560 ms apart; any change
    // to a pause, a poll or a time-out moves them.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expectedSilent{
        {548, 557}, {1108, 1117}, {1668, 1677}};
    // Collects the failing delays as [first, last] runs of consecutive values.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> silent;
    // A fresh rig for each delay from 0 to 2000 ms, so that no queued bytes carry over.
    for (std::uint32_t delayMs = 0; delayMs <= 2000; ++delayMs) {
        test::VirtualRig rig;
        rig.module->faults().answerDelayMs = delayMs;
        const auto outcome = identifyOn(rig);
        ASSERT_TRUE(outcome.identity);
        if (outcome.resultCode == 10) {
            EXPECT_EQ(outcome.identity->hwVersion, "4.0") << delayMs << " ms";
            EXPECT_EQ(outcome.identity->fwVersion, "2.5") << delayMs << " ms";
        } else {
            EXPECT_EQ(outcome.resultCode, 20) << delayMs << " ms";
            EXPECT_EQ(outcome.identity->hwVersion, "") << delayMs << " ms";
            // A delay that follows the current run's end extends the run. For example, 548 through
            // 557 become the single pair {548, 557}.
            if (!silent.empty() && silent.back().second + 1 == delayMs)
                silent.back().second = delayMs;
            else
                silent.emplace_back(delayMs, delayMs);
        }
    }
    EXPECT_EQ(silent, expectedSilent);
    // Each try's read ends three bytes into the answer to the try before it ("HW4"), and the next
    // read begins with that answer's rest.
    test::VirtualRig rig;
    // At 914 ms the module is still identified, on the third attempt, with its true versions.
    rig.module->faults().answerDelayMs = 914;
    const auto outcome = identifyOn(rig);
    EXPECT_EQ(outcome.resultCode, 10);
    EXPECT_EQ(outcome.identity->attempts, 3);
    EXPECT_EQ(outcome.identity->hwVersion, "4.0");
}

TEST(ResultMessages, TextsKindsAndTails) {
    // The texts are compared byte for byte, including their "\n\r\n\r" or "\r\r" breaks and the
    // exact runs of padding spaces.
    EXPECT_EQ(resultMessage(10, Generation::V40).text, "Detekce RC Kolvex proběhla úspěšně.");
    EXPECT_EQ(resultMessage(10, Generation::V40).kind, BoxKind::Information);
    // Code 0 with no generation selected gives an error box.
    EXPECT_EQ(resultMessage(0, std::nullopt).kind, BoxKind::Error);
    EXPECT_EQ(resultMessage(21, Generation::V40).text,
              "ERROR#21 - chyba kontrolního součtu CRC !!!\n\r\n\r         Prosím, zkuste akci opakovat.");
    EXPECT_EQ(resultMessage(20, Generation::V40).text,
              "ERROR#20 - RC Kolvex nepotvrdil přechod do komunikačního módu !!!\n\r\n\r" +
                  std::string(26, ' ') + "Prosím, zkuste akci opakovat.");
    EXPECT_EQ(
        resultMessage(34, Generation::V40).text,
        "ERROR#34 - je detekována vyšší, nepodporovaná verze firmware RC Kolvex !!!\r\rProsím, použijte ke "
        "konfiguraci novější verzi aplikace Kolvex_Suite v2.2.x.x");
    EXPECT_EQ(resultMessage(31, Generation::V30).text,
              "ERROR#31 - pro vybranou funkci nepodporovaná verze firmware RC Kolvex !!!\r\r" +
                  std::string(11, ' ') + "Prosím, připojte RC Kolvex s verzí firmware v5.0 nebo novější.");
    EXPECT_EQ(resultMessage(33, Generation::V30).text,
              "ERROR#33 - je detekována nižší, nepodporovaná verze firmware RC Kolvex !!!");
}

TEST(ResultMessages, Code30NamesTheSelectedGeneration) {
    const std::string head =
        "ERROR#30 - nepodporovaná HW verze RC Kolvex !!!\n\r\n\r          Prosím, připojte HW verzi v";
    // Code 30 ends with the selected generation's hardware version. Without a generation, only the
    // head is shown.
    EXPECT_EQ(resultMessage(30, Generation::V50).text, head + "5.0");
    EXPECT_EQ(resultMessage(30, Generation::V30).text, head + "3.0");
    EXPECT_EQ(resultMessage(30, std::nullopt).text, head);
}

TEST(ResultMessages, UnknownCodesGiveAnEmptyPlainBox) {
    // Codes between and above the known ones map to a plain box with no text.
    for (int code : {11, 19, 26, 29, 32, 35, 255}) {
        const auto message = resultMessage(static_cast<std::uint8_t>(code), Generation::V40);
        EXPECT_EQ(message.kind, BoxKind::Plain) << code;
        EXPECT_EQ(message.text, "") << code;
    }
}

TEST(ModuleOperation, OpenFailureIdentificationAndGenerationGate) {
    test::VirtualRig rig("4.1", "2.0");
    OperationContext context = rig.context();
    bool bodyRan = false;
    auto body = [&](FrameExchange&, const IdentifyOutcome&) -> std::uint8_t {
        bodyRan = true;
        return 1;
    };
    // Module 4.1/2.0 does not belong to generation V40, so the gate returns 30 without running the
    // body and leaves the converter closed.
    EXPECT_EQ(runModuleOperation(context, 24, Generation::V40, body).resultCode, 30);
    EXPECT_FALSE(bodyRan);
    EXPECT_FALSE(rig.converter->isOpen());

    rig.converter->unplug();
    // When the converter is missing, the code passed as the second argument comes back unchanged,
    // and there is no identity.
    const auto unplugged = runModuleOperation(context, 24, Generation::V40, body);
    EXPECT_EQ(unplugged.resultCode, 24);
    EXPECT_FALSE(unplugged.identity);
}

TEST(ModuleOperation, EndIsSentAndTheModuleLeavesCommunicationMode) {
    test::VirtualRig rig;
    OperationContext context = rig.context();
    autodetect(context);
    EXPECT_TRUE(rig.module->inCommMode());
    // sendEnd sends "END", takes the module out of communication mode and leaves the converter
    // closed.
    sendEnd(context);
    EXPECT_FALSE(rig.module->inCommMode());
    EXPECT_EQ(rig.module->receivedFrames().back(), "END");
    EXPECT_FALSE(rig.converter->isOpen());
}
