#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/MIDIEventType.h"

namespace torvane {

// A set of event types, compared as a set.
class MIDIEventTypeSet {
public:
    constexpr MIDIEventTypeSet() = default;
    constexpr MIDIEventTypeSet(std::initializer_list<MIDIEventType> types) {
        for (const MIDIEventType type : types) insert(type);
    }
    static constexpr MIDIEventTypeSet all() {
        MIDIEventTypeSet set;
        for (const MIDIEventType type : allMIDIEventTypes) set.insert(type);
        return set;
    }

    constexpr bool contains(MIDIEventType type) const { return (bits_ & bit(type)) != 0; }
    constexpr void insert(MIDIEventType type) { bits_ = static_cast<std::uint16_t>(bits_ | bit(type)); }
    constexpr void erase(MIDIEventType type) { bits_ = static_cast<std::uint16_t>(bits_ & ~bit(type)); }
    constexpr bool empty() const { return bits_ == 0; }

    constexpr bool operator==(const MIDIEventTypeSet&) const = default;

private:
    static constexpr std::uint16_t bit(MIDIEventType type) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(type));
    }
    std::uint16_t bits_ = 0;
};

// Whether a channel is shown and which event types it allows. The factory filter is visible
// with all ten types.
struct ChannelFilter {
    bool isVisible = true;
    MIDIEventTypeSet allowedTypes = MIDIEventTypeSet::all();

    bool operator==(const ChannelFilter&) const = default;
};

} // namespace torvane
