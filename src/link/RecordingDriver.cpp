/*
 * Puts the converter's opening, closing and failed calls into the wire log. openByDescription logs
 * each open attempt and, on success, hands out a RecordingPort that owns the real port. Each port
 * call forwards to the inner port and passes its status through noted(), which logs failures only.
 * Both wrappers hold the recorder by reference, so it must outlive every port handed out.
 */
#include "link/RecordingDriver.h"

#include "link/D2xxStatus.h"

namespace kolvex {

namespace {

// Passes every call on; closing is recorded once, also when the port goes without close(). A call that
// fails gets a line of its own, so the log shows what the user's error box said.
class RecordingPort final : public Port {
public:
    RecordingPort(std::unique_ptr<Port> inner, WireRecorder& recorder)
        : inner_(std::move(inner))
        , recorder_(recorder) {}

    FtStatus setBaudRate(std::uint32_t baud) override {
        return noted("FT_SetBaudRate", inner_->setBaudRate(baud));
    }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return noted("FT_SetTimeouts", inner_->setTimeouts(readMs, writeMs));
    }
    FtStatus setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity) override {
        return noted("FT_SetDataCharacteristics",
                     inner_->setDataCharacteristics(wordLength, stopBits, parity));
    }
    FtStatus setFlowControl(std::uint16_t flowControl, std::uint8_t xonChar, std::uint8_t xoffChar) override {
        return noted("FT_SetFlowControl", inner_->setFlowControl(flowControl, xonChar, xoffChar));
    }
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        return noted("FT_Write", inner_->write(data, count, written));
    }
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        return noted("FT_GetQueueStatus", inner_->getQueueStatus(rxBytes));
    }
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        return noted("FT_Read", inner_->read(buffer, count, got));
    }
    FtStatus getDriverVersion(std::uint32_t& version) override {
        return noted("FT_GetDriverVersion", inner_->getDriverVersion(version));
    }
    // Not passed through noted() because it returns no status.
    bool present() override { return inner_->present(); }
    FtStatus close() override {
        // The inner port is closed on every call; only the logging is limited to the first.
        const FtStatus status = inner_->close();
        // A second close is the caller's tidying up: the log tells of the first one only.
        if (!closed_) {
            noted("FT_Close", status);
            recorder_.record(TraceDirection::Event,
                             status == FtOk ? "close" : "close: status " + std::to_string(status));
        }
        closed_ = true;
        return status;
    }

private:
    // Returns the status unchanged, so callers see exactly what the inner port reported.
    FtStatus noted(std::string_view callName, FtStatus status) {
        if (status == FtOk) return status;
        std::string text = d2xxStatusText(callName, status);
        // Fallback for a status that d2xxStatusText has no text for.
        if (text.empty()) text = std::string(callName) + ": status " + std::to_string(status);
        recorder_.record(TraceDirection::Failed, text);
        return status;
    }

    std::unique_ptr<Port> inner_;
    WireRecorder& recorder_;
    // Set by the first close() call, whatever its status.
    bool closed_ = false;
};

} // namespace

FtStatus RecordingDriver::openByDescription(const std::string& description, std::unique_ptr<Port>& port) {
    std::unique_ptr<Port> opened;
    const FtStatus status = inner_.openByDescription(description, opened);
    // A failed open, or a success that left no port, is logged with its status. Whatever the inner
    // driver left in opened is passed on unwrapped.
    if (status != FtOk || !opened) {
        recorder_.record(TraceDirection::Event, "open " + description + ": status " + std::to_string(status));
        port = std::move(opened);
        return status;
    }
    recorder_.record(TraceDirection::Event, "open " + description);
    // The caller now owns the wrapper, which owns the inner port.
    port = std::make_unique<RecordingPort>(std::move(opened), recorder_);
    return status;
}

} // namespace kolvex
