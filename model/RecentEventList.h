#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/CoalescingKey.h"
#include "model/MIDIEvent.h"
#include "model/PositionIterator.h"

namespace torvane {

// The newest events of a channel, newest first, at most `capacity`. Events stay in the slot they
// were written to; a small array of slot indices gives the order, so putting an event at the front
// moves a few bytes instead of fifty events. A full list reuses the oldest event's slot, so once
// the list has filled, adding an event of the usual kind allocates nothing. Beside the order sits
// a 32-bit fingerprint of each position's coalescing key, so that looking for a key scans one
// small array and compares full keys only where the fingerprints agree.
class RecentEventList {
public:
    static constexpr std::size_t capacity = 50;

    using const_iterator = PositionIterator<RecentEventList, MIDIEvent>;

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    // 0 is the newest event.
    const MIDIEvent& operator[](std::size_t position) const { return slots_[order_[position]]; }
    const MIDIEvent& front() const { return (*this)[0]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    std::vector<MIDIEvent> toVector() const { return {begin(), end()}; }

    // Puts the event at the front, dropping the oldest beyond the capacity.
    void insertFront(const MIDIEvent& event) { insertFront(event, coalescingKey(event)); }

    // Like insertFront, except that an event with a coalescing key replaces the newest stored event
    // with the same key: the new event moves to the front and keeps the replaced one's identifier,
    // and the size does not change.
    void insertCoalescing(const MIDIEvent& event) { insertCoalescing(event, coalescingKey(event)); }
    // The same with the event's key already known (coalescingKey(event)).
    void insertCoalescing(const MIDIEvent& event, const std::optional<CoalescingKey>& key);

    void clear();

    friend bool operator==(const RecentEventList& a, const RecentEventList& b);

private:
    void insertFront(const MIDIEvent& event, const std::optional<CoalescingKey>& key);
    // Makes the entry at `position` the front, keeping the order of the ones before it.
    void moveToFront(std::size_t position);

    std::vector<MIDIEvent> slots_;
    std::vector<std::optional<CoalescingKey>> keys_;  // the key of each slot
    std::array<std::uint8_t, capacity> order_{};      // slot index of each position
    std::array<std::uint32_t, capacity> fingerprints_{};  // key fingerprint of each position, 0 for none
};

} // namespace torvane
