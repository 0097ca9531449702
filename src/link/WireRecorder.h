#pragma once

#include "link/Clock.h"
#include "link/FrameExchange.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// One piece that went over the wire (or an event of the link, such as opening the converter).
struct WireLine {
    TraceDirection direction = TraceDirection::Sent;
    Clock::Duration at{};    // from the operation's start
    std::int64_t wallMs = 0; // wall-clock time, ms since the epoch
    std::string bytes;       // as they went, unescaped
};

// One operation: what it was, how it ended and every line it put on the wire.
struct WireEntry {
    std::uint64_t id = 0;
    std::string name;
    std::string generation; // "v4.0" where the operation is one generation's
    std::string hwVersion;  // the module's, once identified
    std::string fwVersion;
    std::int64_t startWallMs = 0;
    Clock::Duration start{};
    Clock::Duration duration{};
    bool running = true;
    std::optional<int> resultCode;
    std::string message;
    std::deque<WireLine> lines;
    std::uint64_t firstLine = 0;    // index of lines.front() among every line the entry ever had
    std::uint64_t omittedBytes = 0; // bytes of the lines dropped to keep within the bound
    std::size_t storedBytes = 0;

    std::uint64_t lineCount() const { return firstLine + lines.size(); }
};

// What the list of operations shows, without the lines.
struct WireEntrySummary {
    std::uint64_t id = 0;
    std::string name;
    std::string generation;
    std::string hwVersion;
    std::string fwVersion;
    std::int64_t startWallMs = 0;
    Clock::Duration duration{};
    bool running = true;
    std::optional<int> resultCode;
    std::string message;
    std::uint64_t firstLine = 0;
    std::uint64_t lineCount = 0;
    std::uint64_t omittedBytes = 0;
};

WireEntrySummary summarize(const WireEntry& entry);

// Every byte every operation sends or receives, kept in memory: the last maxOperations operations or
// maxBytes, whichever is less; the oldest go first, and an operation that alone outgrows the bound
// loses its oldest lines. Thread-safe: the link thread records while the window reads.
class WireRecorder {
public:
    static constexpr std::size_t defaultMaxOperations = 200;
    static constexpr std::size_t defaultMaxBytes = 4u << 20;
    // A longer piece is kept as several lines with the same time, so that no line grows without end.
    static constexpr std::size_t maxLineBytes = 1024;
    // What a line costs beside its bytes (its fields and the deque's share), counted against maxBytes.
    static constexpr std::size_t lineOverhead = 64;

    // Called with the recorder's lock held, after every change: the entry changed and the line added
    // (nullptr when only the entry changed). It must not call the recorder back.
    using Listener = std::function<void(const WireEntry&, const WireLine*)>;

    explicit WireRecorder(Clock& clock, std::size_t maxOperations = defaultMaxOperations,
                          std::size_t maxBytes = defaultMaxBytes);

    // Starts an operation's entry; an entry still open is finished first, without a result.
    void begin(std::string name, std::string generation = {});
    // The operation names itself once it knows what it is.
    void setName(std::string name, std::string generation);
    void setVersions(std::string hw, std::string fw);
    void record(TraceDirection direction, std::string_view bytes);
    void record(TraceDirection direction, Clock::Duration at, std::string_view bytes);
    // Ends the open entry (nothing happens without one).
    void finish(std::optional<int> resultCode, std::string message);

    // A sink for FrameExchange that records what it traces.
    TraceSink sink();

    void setListener(Listener listener);

    // Removes every entry but a running one.
    void clear();

    std::vector<WireEntrySummary> summaries() const;
    std::optional<WireEntry> entry(std::uint64_t id) const;
    std::vector<WireEntry> entries() const;
    // The lines of an entry from index from (counted as firstLine counts them); empty when gone.
    std::vector<WireLine> lines(std::uint64_t id, std::uint64_t from) const;
    // Counts every change, for readers that look whether anything is new.
    std::uint64_t revision() const;
    std::size_t storedBytes() const;
    // The last identified module's versions (kept when their entry goes).
    std::pair<std::string, std::string> lastVersions() const;

private:
    WireEntry* open();
    void finishLocked(std::optional<int> resultCode, std::string message);
    void addLine(WireEntry& entry, TraceDirection direction, Clock::Duration at, std::string_view bytes);
    void trim();
    void changed(const WireEntry& entry, const WireLine* line);

    Clock& clock_;
    const std::size_t maxOperations_;
    const std::size_t maxBytes_;
    mutable std::mutex mutex_;
    std::deque<WireEntry> entries_;
    std::size_t storedBytes_ = 0;
    std::uint64_t nextId_ = 1;
    std::uint64_t revision_ = 0;
    std::string lastHw_;
    std::string lastFw_;
    Listener listener_;
};

// Begins an entry on construction and finishes it (without a result, unless given one) when it goes,
// so that an operation that fails in any way keeps its entry.
class WireOperationScope {
public:
    WireOperationScope(WireRecorder* recorder, std::string name, std::string generation = {});
    ~WireOperationScope();
    void finish(std::optional<int> resultCode, std::string message);
    WireOperationScope(const WireOperationScope&) = delete;
    WireOperationScope& operator=(const WireOperationScope&) = delete;

private:
    WireRecorder* recorder_;
    bool finished_ = false;
};

} // namespace kolvex
