/*
 * Stands in for a converter driver and its port, replaying a scripted list of replies and
 * recording what the code under test does to the line. ScriptedLineDriver reports one device and,
 * on openByDescription, hands out a ScriptedLinePort that shares the driver's LineScript through a
 * shared_ptr, so the test can still inspect writes and calls after the code under test drops the
 * port. A write arms the script. The next getQueueStatus moves the front reply into pending, and
 * read drains pending. Every call except the queue query, read and the version queries goes
 * through call, which logs it and can make it fail.
 */
#pragma once

#include "link/Port.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kolvex::test {

// A converter line that answers each request with the next reply of a script, for answers the
// virtual module never gives. A reply becomes readable at the first queue query after a write (so a
// frame sent in two pieces gets one reply); an empty reply is silence.
struct LineScript {
    // Used front to back, one reply per armed queue query; once the deque is empty, later writes
    // get silence.
    std::deque<std::string> replies;
    // The bytes of each write exactly as passed, count bytes long, including any closing carriage
    // return.
    std::vector<std::string> writes;
    // Log of each call routed through call(); setTimeouts is logged with its arguments, e.g.
    // "setTimeouts(100,200)".
    std::vector<std::string> calls;
    // Keyed by bare method name, so "setTimeouts" fails that call whatever its arguments; a failed
    // call is still logged, and a failed write is still recorded in writes.
    std::map<std::string, FtStatus> failures;
    int shortWriteAt = -1; // the write with this index (from 0) reports one byte less written
    // Replaced, not appended to, at the next armed queue query, so bytes left unread from one
    // reply never reach the next request.
    std::string pending;
    // Set by write and cleared by the first queue query after it, so polling several times takes
    // one reply per write.
    bool armed = false;
};

class ScriptedLinePort final : public Port {
public:
    explicit ScriptedLinePort(std::shared_ptr<LineScript> script)
        : s_(std::move(script)) {}

    FtStatus setBaudRate(std::uint32_t) override { return call("setBaudRate"); }
    FtStatus setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return call("setTimeouts(" + std::to_string(readMs) + "," + std::to_string(writeMs) + ")",
                    "setTimeouts");
    }
    FtStatus setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override {
        return call("setDataCharacteristics");
    }
    FtStatus setFlowControl(std::uint16_t, std::uint8_t, std::uint8_t) override {
        return call("setFlowControl");
    }
    // The bytes are recorded before the status is chosen, so a short or failing write still
    // appears in writes. With shortWriteAt 1, a second write of 6 bytes reports 5 written; a
    // zero-byte write reports 0.
    FtStatus write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override {
        const int index = static_cast<int>(s_->writes.size());
        s_->writes.emplace_back(reinterpret_cast<const char*>(data), count);
        written = index == s_->shortWriteAt && count > 0 ? count - 1 : count;
        s_->armed = true;
        return call("write");
    }
    // Only the first query after a write takes a reply. Later queries report what is left in
    // pending. An empty scripted reply is still consumed and shows as 0 bytes.
    FtStatus getQueueStatus(std::uint32_t& rxBytes) override {
        if (s_->armed) {
            s_->armed = false;
            s_->pending.clear();
            if (!s_->replies.empty()) {
                s_->pending = s_->replies.front();
                s_->replies.pop_front();
            }
        }
        rxBytes = static_cast<std::uint32_t>(s_->pending.size());
        return FtOk;
    }
    // Hands out at most count bytes and keeps the rest for the next read; with nothing pending it
    // gives 0 bytes and still returns FtOk.
    FtStatus read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = static_cast<std::uint32_t>(std::min<std::size_t>(count, s_->pending.size()));
        std::copy_n(s_->pending.begin(), got, buffer);
        s_->pending.erase(0, got);
        return FtOk;
    }
    FtStatus getDriverVersion(std::uint32_t& version) override {
        version = 0x20812;
        return FtOk;
    }
    FtStatus close() override { return call("close"); }

private:
    // A non-empty name picks the failures key, so calls whose logged text carries arguments can be
    // failed by their bare name.
    FtStatus call(const std::string& text, const std::string& name = {}) {
        s_->calls.push_back(text);
        const auto failure = s_->failures.find(name.empty() ? text : name);
        return failure == s_->failures.end() ? FtOk : failure->second;
    }
    std::shared_ptr<LineScript> s_;
};

class ScriptedLineDriver final : public ConverterDriver {
public:
    std::string name() const override { return "scripted line"; }
    FtStatus deviceCount(std::uint32_t& count) override {
        count = 1;
        return FtOk;
    }
    FtStatus description(std::uint32_t, std::string& text) override {
        text = "KX_USBLNK v2.0";
        return FtOk;
    }
    FtStatus serialNumber(std::uint32_t, std::string& text) override {
        text = "KX000001";
        return FtOk;
    }
    FtStatus openByDescription(const std::string&, std::unique_ptr<Port>& port) override {
        port = std::make_unique<ScriptedLinePort>(script);
        return FtOk;
    }
    FtStatus libraryVersion(std::uint32_t& version) override {
        version = 0x30206;
        return FtOk;
    }

    // Each port opened by this driver gets this same script, so a second open carries on with the
    // same reply queue and logs.
    std::shared_ptr<LineScript> script = std::make_shared<LineScript>();
};

} // namespace kolvex::test
