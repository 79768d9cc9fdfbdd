#include "model/RecentEventList.h"

#include <algorithm>
#include <cstring>

namespace torvane {

static_assert(RecentEventList::capacity <= 255, "slot indices are bytes");

namespace {

// Equal keys have equal fingerprints; no key has 0.
std::uint32_t fingerprint(const std::optional<CoalescingKey>& key) {
    if (!key) return 0;
    const std::uint64_t mixed = (static_cast<std::uint64_t>(key->type) << 56) ^
                                (static_cast<std::uint64_t>(key->channel) * 0x9E3779B97F4A7C15ull) ^
                                (static_cast<std::uint64_t>(key->number) * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::uint32_t>(mixed >> 32) | 1u;
}

} // namespace

void RecentEventList::insertCoalescing(const MIDIEvent& event) {
    const auto key = coalescingKey(event);
    if (key) {
        const std::uint32_t print = fingerprint(key);
        for (std::size_t position = 0; position < size(); ++position) {
            if (fingerprints_[position] != print) continue;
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
        fingerprints_[capacity - 1] = fingerprint(key);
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
    fingerprints_[last] = fingerprint(key);
    moveToFront(last);
}

void RecentEventList::moveToFront(std::size_t position) {
    const std::uint8_t slot = order_[position];
    const std::uint32_t print = fingerprints_[position];
    std::memmove(order_.data() + 1, order_.data(), position);
    std::memmove(fingerprints_.data() + 1, fingerprints_.data(), position * sizeof(std::uint32_t));
    order_[0] = slot;
    fingerprints_[0] = print;
}

void RecentEventList::clear() {
    slots_.clear();
    keys_.clear();
}

bool operator==(const RecentEventList& a, const RecentEventList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace torvane
