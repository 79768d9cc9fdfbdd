#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/MIDIEvent.h"

namespace torvane {

// Identifies the stream an event belongs to in the coalesced recent-event lists: a newer event
// with the same key replaces the older one. Compared as a structure, never as text.
struct CoalescingKey {
    MIDIEventType type = MIDIEventType::unknown;
    std::int64_t channel = 0;
    std::int64_t number = 0;  // controller or note number; 0 where the type has none

    friend bool operator==(const CoalescingKey&, const CoalescingKey&) = default;

    // The key as text ("cc_1_7", "pitchBend_1", "polyPressure_1_60", "channelPressure_1").
    std::string text() const;
};

// The key of a control change (with a controller number), pitch bend, polyphonic pressure (with a
// note number) or channel pressure that carries a channel; nothing for every other event.
std::optional<CoalescingKey> coalescingKey(const MIDIEvent& event);

} // namespace torvane
