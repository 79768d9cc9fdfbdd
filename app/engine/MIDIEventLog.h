#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "model/MIDIEvent.h"
#include "model/PositionIterator.h"

namespace torvane {

// A run of logged events, oldest first, that never changes: what the stream log shows and what
// copying and export read. The events live in fixed chunks shared with the log's buffer and with
// other copies, so making or copying one copies no event.
class MIDIEventLog {
public:
    static constexpr std::size_t chunkCapacity = 64;
    using Chunk = std::array<MIDIEvent, chunkCapacity>;

    using const_iterator = PositionIterator<MIDIEventLog, MIDIEvent>;
    using value_type = MIDIEvent;
    using size_type = std::size_t;

    MIDIEventLog() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Event i, 0 being the oldest.
    const MIDIEvent& operator[](std::size_t i) const {
        const std::size_t at = first_ + i;
        return (*chunks_[at / chunkCapacity])[at % chunkCapacity];
    }
    const MIDIEvent& front() const { return (*this)[0]; }
    const MIDIEvent& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const;
    const_iterator end() const;

    std::vector<MIDIEvent> toVector() const;

private:
    friend class MIDIEventLogBuffer;
    MIDIEventLog(std::vector<std::shared_ptr<const Chunk>> chunks, std::size_t first, std::size_t size)
        : chunks_(std::move(chunks)), first_(first), size_(size) {}

    std::vector<std::shared_ptr<const Chunk>> chunks_;
    std::size_t first_ = 0;  // where the oldest event sits in the first chunk
    std::size_t size_ = 0;
};

inline MIDIEventLog::const_iterator MIDIEventLog::begin() const { return {this, 0}; }
inline MIDIEventLog::const_iterator MIDIEventLog::end() const { return {this, size_}; }
inline std::vector<MIDIEvent> MIDIEventLog::toVector() const { return {begin(), end()}; }

// The newest events up to a capacity, appended at full message rate: O(1) per event, and once
// warmed up no allocation. A snapshot shares the chunks; the buffer only ever writes behind every
// snapshot's end. A chunk that falls out waits among the retired ones until no snapshot holds it
// any more and is then written again, so a steady stream with a published snapshot or two alive
// reuses the same few chunks. One thread, the one its snapshots are taken and dropped on.
class MIDIEventLogBuffer {
public:
    // Keeps at most `capacity` (at least 1) events.
    explicit MIDIEventLogBuffer(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    void append(const MIDIEvent& event) { nextSlot() = event; }
    void append(MIDIEvent&& event) { nextSlot() = std::move(event); }
    void clear();
    MIDIEventLog snapshot() const;

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

private:
    using Chunk = MIDIEventLog::Chunk;
    static constexpr std::size_t chunkCapacity = MIDIEventLog::chunkCapacity;

    // At most this many retired chunks are kept: enough for every chunk of two snapshots.
    static constexpr std::size_t retiredLimit = 40;

    // The slot for a new newest event, after making room for it.
    MIDIEvent& nextSlot();
    void dropOldest();
    void retire(std::shared_ptr<Chunk>&& chunk);
    // A retired chunk that no snapshot holds any more, else a new one.
    std::shared_ptr<Chunk> freeChunk();

    std::vector<std::shared_ptr<Chunk>> chunks_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
    std::size_t capacity_;
    std::vector<std::shared_ptr<Chunk>> retired_;  // oldest first; snapshots may still hold them
};

} // namespace torvane
