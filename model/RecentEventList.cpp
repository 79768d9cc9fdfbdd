#include "model/RecentEventList.h"

#include <algorithm>
#include <cstring>

namespace torvane {

static_assert(RecentEventList::capacity <= 255, "slot indices are bytes");

void RecentEventList::insertCoalescing(const MIDIEvent& event) {
    const auto key = coalescingKey(event);
    if (key) {
        for (std::size_t position = 0; position < size(); ++position) {
            const std::uint8_t slot = order_[position];
            if (keys_[slot] != key) continue;
            const Uuid keptID = slots_[slot].id;
            slots_[slot] = event;
            slots_[slot].id = keptID;
            moveToFront(position);
            return;
        }
    }
    insertFront(event, key);
}

void RecentEventList::insertFront(const MIDIEvent& event, const std::optional<CoalescingKey>& key) {
    if (size() == capacity) {
        const std::uint8_t oldest = order_[capacity - 1];
        slots_[oldest] = event;
        keys_[oldest] = key;
        moveToFront(capacity - 1);
        return;
    }
    if (slots_.capacity() < capacity) {
        slots_.reserve(capacity);
        keys_.reserve(capacity);
    }
    slots_.push_back(event);
    keys_.push_back(key);
    const std::size_t last = size() - 1;
    order_[last] = static_cast<std::uint8_t>(last);
    moveToFront(last);
}

void RecentEventList::moveToFront(std::size_t position) {
    const std::uint8_t slot = order_[position];
    std::memmove(order_.data() + 1, order_.data(), position);
    order_[0] = slot;
}

void RecentEventList::clear() {
    slots_.clear();
    keys_.clear();
}

bool operator==(const RecentEventList& a, const RecentEventList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace torvane
