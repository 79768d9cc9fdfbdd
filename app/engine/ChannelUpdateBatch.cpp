/*
 * Coalesces channel messages so that a burst on one controller, bend or pressure leaves a single
 * event per key. MIDIVisualEventKey::of derives the key, slotOf maps it to an index in a fixed
 * table, and put uses that table to overwrite a queued event or append a new one. takeInTimeOrder
 * hands out pointers into the event storage and resets the table. setsSameValue and
 * channelStateShows touch no batch; a caller can use them to drop an event before storing it.
 */
#include "app/engine/ChannelUpdateBatch.h"

#include <algorithm>

namespace torvane {

std::optional<MIDIVisualEventKey> MIDIVisualEventKey::of(const MIDIEvent& event) {
    if (!event.channel() || *event.channel() < 1 || *event.channel() > 16) return std::nullopt;
    // A missing number passes and becomes -1, which has a slot of its own. A number such as 128
    // gives no key, because slotOf relies on the range and would otherwise land in a neighbouring
    // slot.
    const auto numbered = [&](Kind kind,
                              const std::optional<std::int64_t>& number) -> std::optional<MIDIVisualEventKey> {
        if (number && (*number < 0 || *number > 127)) return std::nullopt;
        return MIDIVisualEventKey{*event.channel(), kind, number.value_or(-1)};
    };
    switch (event.type) {
    case MIDIEventType::polyAftertouch: return numbered(Kind::polyAftertouch, event.noteNumber());
    case MIDIEventType::controlChange: return numbered(Kind::controlChange, event.controllerNumber());
    case MIDIEventType::pitchBend: return MIDIVisualEventKey{*event.channel(), Kind::pitchBend, -1};
    case MIDIEventType::channelPressure: return MIDIVisualEventKey{*event.channel(), Kind::channelPressure, -1};
    default: return std::nullopt;
    }
}

bool setsSameValue(const MIDIEvent& a, const MIDIEvent& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case MIDIEventType::controlChange:
        return a.controllerNumber() == b.controllerNumber() && a.controllerValue() == b.controllerValue();
    case MIDIEventType::pitchBend: return a.pitchBend() == b.pitchBend();
    case MIDIEventType::polyAftertouch: return a.noteNumber() == b.noteNumber() && a.pressure() == b.pressure();
    case MIDIEventType::channelPressure: return a.pressure() == b.pressure();
    default: return false;
    }
}

bool channelStateShows(const std::vector<ChannelState>& channels, const MIDIEvent& event) {
    if (!event.channel() || *event.channel() < 1 || *event.channel() > static_cast<std::int64_t>(channels.size())) {
        return false;
    }
    const ChannelState& state = channels[static_cast<std::size_t>(*event.channel() - 1)];
    switch (event.type) {
    case MIDIEventType::controlChange: {
        if (!event.controllerNumber() || !event.controllerValue()) return false;
        const auto entry = state.watchedCCValues.find(*event.controllerNumber());
        if (entry != state.watchedCCValues.end() && entry->second == *event.controllerValue()) return true;
        // Also reached when the watched entry holds another value, so a match with the latest
        // controller pair is enough.
        return state.latestCCNumber == event.controllerNumber() && state.latestCCValue == event.controllerValue();
    }
    case MIDIEventType::pitchBend: return state.pitchBend == event.pitchBend();
    case MIDIEventType::channelPressure: return state.pressure == event.pressure();
    default: return false;
    }
}

std::size_t ChannelUpdateBatch::slotOf(const MIDIVisualEventKey& key) {
    using Kind = MIDIVisualEventKey::Kind;
    const auto numbered = [&key] { return static_cast<std::size_t>(key.number < 0 ? 128 : key.number); };
    std::size_t withinChannel = 0;
    switch (key.kind) {
    case Kind::polyAftertouch: withinChannel = numbered(); break;
    case Kind::controlChange: withinChannel = 129 + numbered(); break;
    case Kind::pitchBend: withinChannel = 258; break;
    case Kind::channelPressure: withinChannel = 259; break;
    }
    // Channel 2, controller 7 gives 1 * 260 + 129 + 7 = 396. The highest slot, channel 16 with
    // channel pressure, is 15 * 260 + 259 = 4159, the last entry of the table.
    return static_cast<std::size_t>(key.channel - 1) * slotsPerChannel + withinChannel;
}

void ChannelUpdateBatch::put(const MIDIVisualEventKey& key, const MIDIEvent& event) {
    const std::size_t slot = slotOf(key);
    // A replacement keeps the position of the first event queued under the key, which decides the
    // order at equal times.
    if (const std::int16_t at = positionOfSlot_[slot]; at != none) {
        events_[static_cast<std::size_t>(at)] = event;
        return;
    }
    // The vectors keep their elements after a take or clear, so count_ can be below their size and
    // old elements are assigned over. Both grow together, so one index serves both.
    if (count_ < events_.size()) {
        events_[count_] = event;
        slots_[count_] = static_cast<std::uint16_t>(slot);
    } else {
        events_.push_back(event);
        slots_.push_back(static_cast<std::uint16_t>(slot));
    }
    positionOfSlot_[slot] = static_cast<std::int16_t>(count_++);
}

std::span<const MIDIEvent* const> ChannelUpdateBatch::takeInTimeOrder() {
    order_.clear();
    for (std::size_t i = 0; i < count_; ++i) {
        order_.push_back(&events_[i]);
        // Resetting just the used slots costs count_ steps instead of 4160. A slot left set would
        // make the next put of that key overwrite an old position without counting it.
        positionOfSlot_[slots_[i]] = none;
    }
    // events_ itself is not cleared, since order_ points into it.
    count_ = 0;
    // Events sit in queue order, so a stable sort by time keeps that order at equal times. Most
    // batches arrive in time order already (only a replaced event can be out of place).
    const auto earlier = [](const MIDIEvent* a, const MIDIEvent* b) { return a->timestamp < b->timestamp; };
    // If A is queued at time 10, B at 20, and A is then replaced by one at 30, the positions hold
    // 30, 20 and need sorting.
    if (!std::is_sorted(order_.begin(), order_.end(), earlier)) std::stable_sort(order_.begin(), order_.end(), earlier);
    return order_;
}

void ChannelUpdateBatch::clear() {
    for (std::size_t i = 0; i < count_; ++i) positionOfSlot_[slots_[i]] = none;
    count_ = 0;
}

} // namespace torvane
