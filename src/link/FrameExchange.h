#pragma once

#include "link/Clock.h"
#include "link/Port.h"
#include "link/Prompter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kolvex {

// Dropped: input read but not taken as a reply; Event: the link itself (the converter opened, closed);
// Failed: a converter call that failed, with its status text as its error box shows it.
enum class TraceDirection { Sent, Received, Dropped, Event, Failed };
// Called for every frame piece sent and every reply collected, with the clock's time.
using TraceSink = std::function<void(TraceDirection, Clock::Duration, std::string_view bytes)>;

// The hot-plug notices that some USB device left, counted. Raised on any thread; an exchange under
// way then asks its port at the next step whether the converter is still there.
class RemovalNotices {
public:
    void notice() { count_.fetch_add(1); }
    unsigned count() const { return count_.load(); }

private:
    std::atomic<unsigned> count_{0};
};

// Sending request frames to the module and collecting its replies, with the module's proven pacing:
// 100 ms before every frame, 10 ms polls, a 500 ms budget for the first byte, then one read that
// ends with the device's read time-out.
class FrameExchange {
public:
    static constexpr std::uint32_t framePauseMs = 100;
    static constexpr std::uint32_t pollMs = 10;
    static constexpr std::uint32_t replyBudgetMs = 500;
    static constexpr std::uint32_t longFramePiece = 128;
    static constexpr std::uint32_t readChunk = 65536;

    FrameExchange(Port& port, Clock& clock, Prompter& prompter, TraceSink trace = {},
                  const RemovalNotices* removals = nullptr);

    static constexpr std::size_t maxFrameLength = 255;

    // Whether input already waiting is dropped before a request goes out. Only an identification
    // retry keeps it: the late answer to the first try may be the one it takes.
    enum class Waiting { Drop, Keep };

    // Set once the converter is gone: a failed call found it so, or a removal notice came and the port
    // no longer answers. Then nothing more is sent or read: sends fail and replies are empty, without
    // boxes, so an operation ends at its next step with only the first failure's boxes.
    bool converterGone() const { return gone_; }

    // Sends length bytes of source (1..255). A frame of 128 bytes or more goes as 128 bytes, a pause,
    // then length - 126 bytes: the two bytes after the frame in the caller's buffer go out too
    // (missing ones as 0). False after a short write, which has been reported.
    bool sendBytes(std::span<const std::uint8_t> source, std::uint8_t length,
                   Waiting waiting = Waiting::Drop);
    // A frame longer than maxFrameLength is refused with an error box, never cut.
    bool sendText(std::string_view frame, Waiting waiting = Waiting::Drop);

    // One reply, every received byte as one character; empty when none started within the budget
    // or the read failed.
    std::string readReply();

    void delay(std::uint32_t ms) { clock_.sleepMs(ms); }

    // Set after an identification that needed retries: answers to the earlier tries may still come
    // and are then dropped from the replies to the following requests instead of being taken for them.
    void expectLateIdentificationAnswers(int count) { lateIdentificationAnswers_ = count; }

    // A write frame went out whole but no answer judged it: the module may hold the data.
    void noteUnconfirmedWrite() { unconfirmedWrite_ = true; }
    bool unconfirmedWrite() const { return unconfirmedWrite_; }

    Port& port() { return port_; }
    Clock& clock() { return clock_; }
    Prompter& prompter() { return prompter_; }
    const std::string& replyText() const { return replyText_; }

private:
    bool stillThere();
    void checkAfterFailure(FtStatus status);
    bool writePiece(const std::uint8_t* data, std::uint32_t count, int pieceNumber);
    void dropWaitingInput();
    bool dropCallFailed(const char* callName, FtStatus status);
    std::string dropLateIdentificationAnswers(std::string& bytes); // returns what it dropped

    Port& port_;
    Clock& clock_;
    Prompter& prompter_;
    TraceSink trace_;
    const RemovalNotices* removals_;
    unsigned removalsSeen_ = 0;
    bool gone_ = false;
    std::string replyText_;
    bool unconfirmedWrite_ = false;
    int lateIdentificationAnswers_ = 0;
};

} // namespace kolvex
