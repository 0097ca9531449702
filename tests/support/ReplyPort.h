#pragma once

#include "link/Port.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace kolvex::test {

// A port that answers each write with the next scripted reply (an empty one is no answer). What is not
// read stays queued behind the next reply.
class ReplyPort final : public Port {
public:
    explicit ReplyPort(std::deque<std::string> scripted = {})
        : replies(std::move(scripted)) {}

    std::deque<std::string> replies;
    std::vector<std::string> sent;
    int shortWriteAt = -1; // index of the write that comes up one byte short

    FtStatus setBaudRate(std::uint32_t) override { return FtOk; }
    FtStatus setTimeouts(std::uint32_t, std::uint32_t) override { return FtOk; }
    FtStatus setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override { return FtOk; }
    FtStatus setFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override { return FtOk; }
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        written = static_cast<int>(sent.size()) == shortWriteAt ? count - 1 : count;
        sent.emplace_back(reinterpret_cast<const char*>(data), written);
        if (!replies.empty()) {
            pending_ += replies.front();
            replies.pop_front();
        }
        return FtOk;
    }
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        rxBytes = static_cast<std::uint32_t>(pending_.size());
        return FtOk;
    }
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(pending_.size()));
        std::copy_n(pending_.begin(), got, buffer);
        pending_.erase(0, got);
        return FtOk;
    }
    FtStatus getDriverVersion(std::uint32_t& version) override {
        version = 0;
        return FtOk;
    }
    FtStatus close() override { return FtOk; }

private:
    std::string pending_;
};

} // namespace kolvex::test
