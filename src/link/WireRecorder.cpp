/*
 * Keeps an in-memory log of link operations. Each operation is an entry of timed lines, bounded by
 * a number of operations and a byte total. begin opens an entry, record adds lines to the open
 * entry (or to a new "?" entry when none is open), and finish closes it; setName and setVersions
 * update the entry meanwhile. Every change happens under one mutex, raises the revision and calls
 * the listener. Readers get copies of summaries, entries or lines. WireOperationScope pairs begin
 * with finish over a C++ scope.
 */
#include "link/WireRecorder.h"

#include <algorithm>
#include <chrono>

namespace kolvex {

namespace {

std::int64_t wallNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// maxOperations is raised to at least 1. maxBytes is taken as given, so 0 keeps just the newest
// entry, trimmed to its last line.
WireRecorder::WireRecorder(Clock& clock, std::size_t maxOperations, std::size_t maxBytes)
    : clock_(clock)
    , maxOperations_(std::max<std::size_t>(1, maxOperations))
    , maxBytes_(maxBytes) {}

// The caller holds the lock. Only the last entry can be open; this returns null once that entry
// has finished.
WireEntry* WireRecorder::open() {
    if (entries_.empty() || !entries_.back().running) return nullptr;
    return &entries_.back();
}

void WireRecorder::begin(std::string name, std::string generation) {
    std::lock_guard lock(mutex_);
    // Calls finishLocked and not finish, because the lock is already held and the mutex is not
    // recursive.
    if (open()) finishLocked(std::nullopt, {});
    WireEntry entry;
    entry.id = nextId_++;
    entry.name = std::move(name);
    entry.generation = std::move(generation);
    // The wall time is for display; start comes from clock_, and every line's offset is measured
    // from it.
    entry.startWallMs = wallNowMs();
    entry.start = clock_.now();
    entries_.push_back(std::move(entry));
    // Trimming pops from the front while more than one entry remains, so the entry just pushed is
    // always kept.
    trim();
    changed(entries_.back(), nullptr);
}

void WireRecorder::setName(std::string name, std::string generation) {
    std::lock_guard lock(mutex_);
    WireEntry* entry = open();
    if (!entry) return;
    entry->name = std::move(name);
    // An empty generation keeps the one that begin set.
    if (!generation.empty()) entry->generation = std::move(generation);
    changed(*entry, nullptr);
}

void WireRecorder::setVersions(std::string hw, std::string fw) {
    std::lock_guard lock(mutex_);
    // Stored outside any entry, so lastVersions still answers after its entry is trimmed, and even
    // when no entry is open.
    lastHw_ = hw;
    lastFw_ = fw;
    WireEntry* entry = open();
    if (!entry) return;
    entry->hwVersion = std::move(hw);
    entry->fwVersion = std::move(fw);
    changed(*entry, nullptr);
}

void WireRecorder::record(TraceDirection direction, std::string_view bytes) {
    record(direction, clock_.now(), bytes);
}

void WireRecorder::record(TraceDirection direction, Clock::Duration at, std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (!open()) {
        // Bytes outside any operation still go into the log, in an entry of their own.
        WireEntry entry;
        entry.id = nextId_++;
        entry.name = "?";
        entry.startWallMs = wallNowMs();
        // The entry starts at the first line's own time, so that line's offset is zero. It stays
        // running until the next begin or finish.
        entry.start = at;
        entries_.push_back(std::move(entry));
    }
    WireEntry& entry = entries_.back();
    // An empty reply is a line too: it says that nothing came.
    std::size_t offset = 0;
    // The do-while makes an empty reply one empty line. 2500 bytes become lines of 1024, 1024 and
    // 452 bytes, all with the same time.
    do {
        const std::string_view piece = bytes.substr(offset, maxLineBytes);
        addLine(entry, direction, at, piece);
        offset += maxLineBytes;
    } while (offset < bytes.size());
    trim();
}

void WireRecorder::addLine(WireEntry& entry, TraceDirection direction, Clock::Duration at,
                           std::string_view bytes) {
    // The time is relative to the entry's start; the wall time is taken when the line is stored.
    WireLine line{direction, at - entry.start, wallNowMs(), std::string(bytes)};
    // Each line counts its bytes plus lineOverhead: a 1024-byte line counts 1088 against maxBytes.
    const std::size_t cost = line.bytes.size() + lineOverhead;
    entry.lines.push_back(std::move(line));
    entry.storedBytes += cost;
    // While an entry runs, its duration reaches its latest line; finishLocked later sets it from
    // the clock.
    entry.duration = at - entry.start;
    storedBytes_ += cost;
    changed(entry, &entry.lines.back());
}

void WireRecorder::finish(std::optional<int> resultCode, std::string message) {
    std::lock_guard lock(mutex_);
    finishLocked(resultCode, std::move(message));
}

void WireRecorder::finishLocked(std::optional<int> resultCode, std::string message) {
    WireEntry* entry = open();
    if (!entry) return;
    entry->running = false;
    entry->resultCode = resultCode;
    entry->message = std::move(message);
    entry->duration = clock_.now() - entry->start;
    changed(*entry, nullptr);
}

void WireRecorder::trim() {
    // Drops the oldest entries while either bound is exceeded, but never the last one. With
    // maxOperations 200, a 201st entry drops the first.
    while (entries_.size() > 1 && (entries_.size() > maxOperations_ || storedBytes_ > maxBytes_)) {
        storedBytes_ -= entries_.front().storedBytes;
        entries_.pop_front();
    }
    if (entries_.empty()) return;
    // One operation alone beyond the bound keeps its latest lines.
    WireEntry& only = entries_.front();
    // Only a lone entry can still be over the byte bound. It loses its oldest lines but keeps at
    // least one. firstLine counts the dropped lines, so line indices seen by lines() stay the
    // same; omittedBytes adds the payload only, without the overhead.
    while (storedBytes_ > maxBytes_ && only.lines.size() > 1) {
        const std::size_t cost = only.lines.front().bytes.size() + lineOverhead;
        only.omittedBytes += only.lines.front().bytes.size();
        only.lines.pop_front();
        ++only.firstLine;
        only.storedBytes -= cost;
        storedBytes_ -= cost;
    }
}

void WireRecorder::changed(const WireEntry& entry, const WireLine* line) {
    // The revision rises on every change, each stored line included.
    ++revision_;
    if (listener_) listener_(entry, line);
}

TraceSink WireRecorder::sink() {
    // The sink captures this pointer, so the recorder must outlive whatever holds the sink.
    return [this](TraceDirection direction, Clock::Duration at, std::string_view bytes) {
        record(direction, at, bytes);
    };
}

void WireRecorder::setListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void WireRecorder::clear() {
    std::lock_guard lock(mutex_);
    std::deque<WireEntry> kept;
    // A running entry can only be the last one, so at most one entry survives, and storedBytes_
    // becomes its count.
    if (WireEntry* running = open()) kept.push_back(std::move(*running));
    entries_ = std::move(kept);
    storedBytes_ = entries_.empty() ? 0 : entries_.front().storedBytes;
    ++revision_;
    // The revision rises even when the log ends up empty, but the listener is told only about a
    // surviving running entry.
    if (listener_ && !entries_.empty()) listener_(entries_.front(), nullptr);
}

WireEntrySummary summarize(const WireEntry& entry) {
    WireEntrySummary s;
    s.id = entry.id;
    s.name = entry.name;
    s.generation = entry.generation;
    s.hwVersion = entry.hwVersion;
    s.fwVersion = entry.fwVersion;
    s.startWallMs = entry.startWallMs;
    s.duration = entry.duration;
    s.running = entry.running;
    s.resultCode = entry.resultCode;
    s.message = entry.message;
    s.firstLine = entry.firstLine;
    // lineCount includes the dropped lines: it is one past the index of the newest line.
    s.lineCount = entry.lineCount();
    s.omittedBytes = entry.omittedBytes;
    return s;
}

std::vector<WireEntrySummary> WireRecorder::summaries() const {
    std::lock_guard lock(mutex_);
    std::vector<WireEntrySummary> result;
    result.reserve(entries_.size());
    for (const WireEntry& entry : entries_)
        result.push_back(summarize(entry));
    return result;
}

std::optional<WireEntry> WireRecorder::entry(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    for (const WireEntry& entry : entries_)
        if (entry.id == id) return entry;
    return std::nullopt;
}

std::vector<WireEntry> WireRecorder::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<WireLine> WireRecorder::lines(std::uint64_t id, std::uint64_t from) const {
    std::lock_guard lock(mutex_);
    for (const WireEntry& entry : entries_) {
        if (entry.id != id) continue;
        const std::uint64_t start = std::max(from, entry.firstLine) - entry.firstLine;
        // A from past the end gives an empty result, as an unknown id does.
        if (start >= entry.lines.size()) return {};
        return {entry.lines.begin() + static_cast<std::ptrdiff_t>(start), entry.lines.end()};
    }
    return {};
}

std::uint64_t WireRecorder::revision() const {
    std::lock_guard lock(mutex_);
    return revision_;
}

std::size_t WireRecorder::storedBytes() const {
    std::lock_guard lock(mutex_);
    return storedBytes_;
}

std::pair<std::string, std::string> WireRecorder::lastVersions() const {
    std::lock_guard lock(mutex_);
    return {lastHw_, lastFw_};
}

WireOperationScope::WireOperationScope(WireRecorder* recorder, std::string name, std::string generation)
    : recorder_(recorder) {
    // With a null recorder the scope does nothing at all.
    if (recorder_) recorder_->begin(std::move(name), std::move(generation));
}

WireOperationScope::~WireOperationScope() {
    // Also runs during stack unwinding, so an operation that throws still has its entry closed.
    if (recorder_ && !finished_) recorder_->finish(std::nullopt, {});
}

void WireOperationScope::finish(std::optional<int> resultCode, std::string message) {
    // Only the first finish reaches the recorder; later calls are ignored.
    if (!recorder_ || finished_) return;
    finished_ = true;
    recorder_->finish(resultCode, std::move(message));
}

} // namespace kolvex
