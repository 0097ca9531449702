/*
 * Sends request frames and collects replies over a port, keeping the module's pauses and timing.
 * Text goes through sendText to sendBytes, which writes one or two pieces. readReply polls the
 * queue, then reads once. Every step checks the shared gone flag, which is set once a failed call
 * or a removal notice finds the port absent. After that, sends fail and replies are empty. Late
 * identification answers are counted down and cut out of both dropped input and replies.
 */
#include "link/FrameExchange.h"

#include "language/Language.h"

#include "link/D2xxStatus.h"
#include "link/IdentificationAnswer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kolvex {

// removalsSeen_ starts at the current count, so removals noticed before construction trigger no
// presence check.
FrameExchange::FrameExchange(Port& port, Clock& clock, Prompter& prompter, TraceSink trace,
                             const RemovalNotices* removals)
    : port_(port)
    , clock_(clock)
    , prompter_(prompter)
    , trace_(std::move(trace))
    , removals_(removals)
    , removalsSeen_(removals ? removals->count() : 0) {}

bool FrameExchange::stillThere() {
    if (gone_) return false;
    // The port is only asked about presence when the count has moved since the last check.
    if (removals_ && removals_->count() != removalsSeen_) {
        // Any USB device may have left; only the port can tell whether it was the converter.
        removalsSeen_ = removals_->count();
        gone_ = !port_.present();
    }
    return !gone_;
}

// A successful status never asks the port. Once the flag is set, it stays set.
void FrameExchange::checkAfterFailure(FtStatus status) {
    if (status != FtOk && !gone_) gone_ = !port_.present();
}

// pieceNumber shows up in the error box: 1 for a short frame, 2 and 3 for the halves of a long
// one.
bool FrameExchange::writePiece(const std::uint8_t* data, std::uint32_t count, int pieceNumber) {
    std::uint32_t written = 0;
    const FtStatus status = port_.write(data, count, written);
    // A failed status gets its box even when every byte went out. The trace receives only the
    // bytes actually written.
    D2xxReportStatus(prompter_, "FT_Write", status);
    if (trace_) trace_(TraceDirection::Sent, clock_.now(), {reinterpret_cast<const char*>(data), written});
    if ((written & 0xFF) == (count & 0xFF)) {
        checkAfterFailure(status);
        return true;
    }
    // A plain box with the written count comes first, then the error box.
    prompter_.showMessage(BoxKind::Plain, std::to_string(written));
    prompter_.showMessage(
        BoxKind::Error,
        messageText(QT_TRANSLATE_NOOP("Messages", "Zapisovaná data se nepodařilo úspěšně přenést #%1!!!"),
                    {QString::number(pieceNumber)}));
    // A short write is a failure whatever the status said: the converter may have gone meanwhile.
    checkAfterFailure(status == FtOk ? FtIoError : status);
    return false;
}

// Scans byte by byte while answers are still expected. For example, with one answer expected,
// "HW3.0FW5.2\rOK" becomes "OK" and "HW3.0FW5.2\r" is returned.
std::string FrameExchange::dropLateIdentificationAnswers(std::string& bytes) {
    std::string dropped;
    for (std::size_t at = 0; lateIdentificationAnswers_ > 0 && at < bytes.size();) {
        if (!identificationAnswerAt(bytes, at, true)) {
            ++at;
            continue;
        }
        // the answer with its CR
        dropped += bytes.substr(at, identificationAnswerLength + 1);
        // at stays in place after the erase, so an answer that follows directly is checked too.
        bytes.erase(at, identificationAnswerLength + 1);
        --lateIdentificationAnswers_;
    }
    return dropped;
}

// Silent on a converter that is there; the call that finds it gone shows its box, as the first
// failure of the operation.
bool FrameExchange::dropCallFailed(const char* callName, FtStatus status) {
    // A failure while the port is still present returns true without a box. The caller then
    // abandons the drop.
    if (status == FtOk) return false;
    if (!gone_ && !port_.present()) {
        gone_ = true;
        D2xxReportStatus(prompter_, callName, status);
    }
    return true;
}

void FrameExchange::dropWaitingInput() {
    std::uint32_t queued = 0;
    if (dropCallFailed("FT_GetQueueStatus", port_.getQueueStatus(queued)) || queued == 0) return;
    std::vector<std::uint8_t> stale(queued);
    std::uint32_t got = 0;
    // Any failed read abandons the drop, and nothing is traced.
    if (dropCallFailed("FT_Read", port_.read(stale.data(), queued, got))) return;
    // got is capped at the buffer's size.
    std::string bytes(reinterpret_cast<const char*>(stale.data()), std::min(got, queued));
    if (trace_) trace_(TraceDirection::Dropped, clock_.now(), bytes);
    // Late answers found in the discarded input still count down, so later replies are not
    // searched for them.
    dropLateIdentificationAnswers(bytes);
}

bool FrameExchange::sendBytes(std::span<const std::uint8_t> source, std::uint8_t length, Waiting waiting) {
    // The second piece of a long frame reaches two bytes past its end.
    std::array<std::uint8_t, maxFrameLength + 2> copy{};
    // A source longer than 257 bytes is cut to the copy's size.
    std::copy_n(source.begin(), std::min<std::size_t>(source.size(), copy.size()), copy.begin());

    // Presence is rechecked around the pause because a removal notice can arrive during it.
    if (!stillThere()) return false;
    delay(framePauseMs);
    if (!stillThere()) return false;
    // An answer that came too late for its own request must not pass for the answer to this one.
    if (waiting == Waiting::Drop) dropWaitingInput();
    if (!stillThere()) return false;
    // Frames of up to 127 bytes go as a single piece.
    if (length < longFramePiece) return writePiece(copy.data(), length, 1);

    if (!writePiece(copy.data(), longFramePiece, 2)) return false;
    delay(framePauseMs);
    if (!stillThere()) return false;
    // For example, a 200-byte frame goes as 128 bytes, then 74 bytes covering indexes 128..201. A
    // 255-byte frame ends exactly at the copy's last index, 256.
    return writePiece(copy.data() + longFramePiece, length - 126u, 3);
}

bool FrameExchange::sendText(std::string_view frame, Waiting waiting) {
    // An empty frame is refused with the same box.
    if (frame.size() > maxFrameLength || frame.empty()) {
        prompter_.showMessage(
            BoxKind::Error,
            messageText(
                QT_TRANSLATE_NOOP("Messages", "Rámec o délce %1 bajtů nelze odeslat (nejvýše %2) !!!"),
                {QString::number(frame.size()), QString::number(maxFrameLength)}));
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
    // The size cast cannot overflow because it was checked to be at most 255.
    return sendBytes({bytes, frame.size()}, static_cast<std::uint8_t>(frame.size()), waiting);
}

// Polls every 10 ms for up to 50 polls. The first queued byte, a failed call or the spent budget
// ends the wait.
std::string FrameExchange::readReply() {
    replyText_.clear();
    if (gone_) return replyText_;
    std::uint32_t budget = replyBudgetMs;
    std::uint32_t queued = 0;
    FtStatus status = FtOk;
    for (;;) {
        delay(pollMs);
        if (!stillThere()) return replyText_;
        queued = 0;
        status = port_.getQueueStatus(queued);
        D2xxReportStatus(prompter_, "FT_GetQueueStatus", status);
        checkAfterFailure(status);
        // The budget of 500 is a multiple of 10, so it reaches exactly 0 instead of wrapping.
        budget -= pollMs;
        if (queued > 0 || status != FtOk || budget == 0) break;
    }
    // No read happens after a failed queue call or once the budget is spent, and the reply stays
    // empty.
    if (status == FtOk && budget != 0 && stillThere()) {
        std::vector<std::uint8_t> buffer(readChunk);
        std::uint32_t got = 0;
        // A single read of up to 65536 bytes takes whatever has arrived by then.
        const FtStatus readStatus = port_.read(buffer.data(), readChunk, got);
        D2xxReportStatus(prompter_, "FT_Read", readStatus);
        checkAfterFailure(readStatus);
        // What came before a failed read (a converter pulled out mid-reply, say) is no reply.
        got = readStatus == FtOk ? std::min(got, readChunk) : 0;
        replyText_.assign(reinterpret_cast<const char*>(buffer.data()), got);
    }
    // The trace receives the whole reply before late answers are cut out. The cut part is traced
    // again as Dropped.
    if (trace_) trace_(TraceDirection::Received, clock_.now(), replyText_);
    if (const std::string dropped = dropLateIdentificationAnswers(replyText_); !dropped.empty() && trace_)
        trace_(TraceDirection::Dropped, clock_.now(), dropped);
    return replyText_;
}

} // namespace kolvex
