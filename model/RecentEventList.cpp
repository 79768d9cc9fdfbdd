/*
 * Keeps a bounded list of events, newest first, in which an event with a key replaces the earlier
 * entry of that key. Events and keys stay in their slots; order_ maps each position to a slot, and
 * fingerprints_ runs parallel to order_. Bringing an entry to the front therefore shifts two small
 * arrays and no events. An insertion searches the fingerprints, confirms a hit by the full key,
 * and otherwise takes a new slot or the oldest one.
 */
#include "model/RecentEventList.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvane {

static_assert(RecentEventList::capacity <= 255, "slot indices are bytes");

namespace {

// Equal keys have equal fingerprints; no key has 0.
std::uint32_t fingerprint(const std::optional<CoalescingKey>& key) {
    if (!key) return 0;
    const std::uint64_t mixed = (static_cast<std::uint64_t>(key->type) << 56) ^
                                (static_cast<std::uint64_t>(key->channel) * 0x9E3779B97F4A7C15ull) ^
                                (static_cast<std::uint64_t>(key->number) * 0xC2B2AE3D27D4EB4Full);
    // The lowest bit is set so that no key yields the 0 of a missing key. Different keys can still
    // share a fingerprint.
    return static_cast<std::uint32_t>(mixed >> 32) | 1u;
}

// The first position at or after `from` (below `count`) whose fingerprint is `print`; `count` when none.
// Four fingerprints are compared at a time where the processor has SSE2.
std::size_t findFingerprint(const std::uint32_t* prints, std::size_t from, std::size_t count, std::uint32_t print) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(print));
    for (; i + 4 <= count; i += 4) {
        // The unaligned load is needed because a search may resume at any position.
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prints + i));
        // Gives one bit per fingerprint, the lowest for the first: hits at the second and fourth
        // make 0b1010, whose one trailing zero yields i + 1.
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, wanted)));
        if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < count; ++i) {
        if (prints[i] == print) return i;
    }
    return count;
}

} // namespace

void RecentEventList::insertCoalescing(const MIDIEvent& event, const std::optional<CoalescingKey>& key) {
    if (key) {
        const std::uint32_t print = fingerprint(key);
        for (std::size_t position = findFingerprint(fingerprints_.data(), 0, size(), print); position < size();
             position = findFingerprint(fingerprints_.data(), position + 1, size(), print)) {
            const std::uint8_t slot = order_[position];
            // Same fingerprint but another key: the search goes on behind this position.
            if (keys_[slot] != key) continue;
            // The assignment overwrites the id too, so it is saved first; the entry keeps its
            // identity while its content changes.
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
        // Fingerprints are indexed by position, events and keys by slot.
        fingerprints_[capacity - 1] = fingerprint(key);
        moveToFront(capacity - 1);
        return;
    }
    // Reserving everything at once spares later insertions a reallocation; clear() leaves that
    // capacity in place.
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
    // The ranges overlap, hence memmove. With order 2 0 1 and position 2, slot 1 is saved above, 2
    // 0 moves up by one, and the result is 1 2 0.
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
    // Compares events in list order, so two lists can be equal although their slots are filled
    // differently. Keys take no part.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace torvane
