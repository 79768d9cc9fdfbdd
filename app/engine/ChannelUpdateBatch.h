#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/ChannelState.h"
#include "model/MIDIEvent.h"

namespace torvane {

// What a batch keeps one event of: a channel and the kind of value an event sets there.
struct MIDIVisualEventKey {
    enum class Kind { polyAftertouch, controlChange, pitchBend, channelPressure };

    std::int64_t channel = 1;  // 1...16
    Kind kind = Kind::controlChange;
    // The note of polyphonic pressure or the controller of a control change, -1 when the event has
    // none; -1 for the other kinds.
    std::int64_t number = -1;

    // Nothing for other event types, for an event without a channel or outside channels 1...16,
    // and for a note or controller number outside 0...127 (which MIDI bytes cannot carry).
    static std::optional<MIDIVisualEventKey> of(const MIDIEvent& event);

    friend bool operator==(const MIDIVisualEventKey&, const MIDIVisualEventKey&) = default;
};

// Whether two events set the same value: both polyphonic pressure, control change, pitch bend or
// channel pressure of the same note or controller with the same value (two absent values are
// equal, an absent and a present one are not).
bool setsSameValue(const MIDIEvent& a, const MIDIEvent& b);

// Whether the channel's state already shows what the event would set, so queueing it would change
// nothing there. Polyphonic pressure never counts as shown.
bool channelStateShows(const std::vector<ChannelState>& channels, const MIDIEvent& event);

// Channel events waiting to be applied together: the newest one per key. Lookup and storing are
// O(1) and, once warmed up, allocate nothing. Main thread only.
class ChannelUpdateBatch {
public:
    ChannelUpdateBatch() { positionOfSlot_.fill(none); }

    const MIDIEvent* find(const MIDIVisualEventKey& key) const {
        const std::int16_t at = positionOfSlot_[slotOf(key)];
        return at == none ? nullptr : &events_[static_cast<std::size_t>(at)];
    }
    // Stores the event under the key, replacing the one there.
    void put(const MIDIVisualEventKey& key, const MIDIEvent& event);
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    // Empties the batch and returns its events earliest first; events with equal times keep the
    // order in which their keys were first queued. The events stay valid until the next put.
    std::span<const MIDIEvent* const> takeInTimeOrder();
    void clear();

private:
    static constexpr std::int16_t none = -1;
    // Per channel: polyphonic pressure of notes 0...127 and "no note", controllers 0...127 and
    // "no controller", pitch bend, channel pressure.
    static constexpr std::size_t slotsPerChannel = 129 + 129 + 2;
    static constexpr std::size_t slotCount = 16 * slotsPerChannel;
    static std::size_t slotOf(const MIDIVisualEventKey& key);

    std::array<std::int16_t, slotCount> positionOfSlot_;  // index into events_, or none
    std::vector<MIDIEvent> events_;                        // the first count_ are queued
    std::vector<std::uint16_t> slots_;                     // the slot of each queued event
    std::size_t count_ = 0;
    std::vector<const MIDIEvent*> order_;
};

} // namespace torvane
