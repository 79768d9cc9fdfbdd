#pragma once

#include <cstddef>
#include <vector>

#include "model/MIDIEvent.h"
#include "model/PositionIterator.h"

namespace torvane {

// The newest events, newest first, at most `capacity` of them. A ring of slots: putting an event at
// the front overwrites the oldest once the list is full, so it moves no other event and, after the
// list has filled once, allocates nothing for events that fit inline.
class RollingEventList {
public:
    using const_iterator = PositionIterator<RollingEventList, MIDIEvent>;

    // A capacity of 0 is taken as 1.
    explicit RollingEventList(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    // 0 is the newest event.
    const MIDIEvent& operator[](std::size_t position) const {
        return slots_[(newest_ + capacity_ - position) % capacity_];
    }
    const MIDIEvent& front() const { return (*this)[0]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    std::vector<MIDIEvent> toVector() const { return {begin(), end()}; }

    // Puts the event at the front; a full list drops its oldest event.
    void insertFront(const MIDIEvent& event) {
        if (slots_.size() < capacity_) {
            slots_.push_back(event);
            newest_ = slots_.size() - 1;
        } else {
            newest_ = (newest_ + 1) % capacity_;
            slots_[newest_] = event;
        }
    }

    void clear() {
        slots_.clear();
        newest_ = 0;
    }

    friend bool operator==(const RollingEventList& a, const RollingEventList& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    std::size_t capacity_;
    std::vector<MIDIEvent> slots_;  // filled in order up to the capacity, then reused as a ring
    std::size_t newest_ = 0;        // slot of the newest event
};

} // namespace torvane
