#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/WallTime.h"

namespace torvane {

// The MIDI source a clock tracker follows.
struct MIDIClockSourceIdentity {
    std::uint32_t endpoint = 0;  // the source's MIDI object reference
    std::int32_t uniqueID = 0;
    std::string name;

    friend bool operator==(const MIDIClockSourceIdentity&, const MIDIClockSourceIdentity&) = default;
};

// The clock tempo as shown: a whole number of beats per minute (absent until one is known),
// whether the clock runs, and when the last quarter note began.
struct MIDIClockTempoState {
    std::optional<double> displayBPM;
    bool isActive = false;
    std::optional<WallTime> lastQuarterNotePulseAt;

    // No tempo, not running, no pulse.
    static const MIDIClockTempoState inactive;

    // Equal when what a reader shows is equal: the pulse time is not compared.
    friend bool operator==(const MIDIClockTempoState& a, const MIDIClockTempoState& b) {
        return a.displayBPM == b.displayBPM && a.isActive == b.isActive;
    }
};

inline constexpr MIDIClockTempoState MIDIClockTempoState::inactive{};

// What a clock message asks its owner to publish.
struct MIDIClockTempoUpdate {
    MIDIClockTempoState state;
    bool isQuarterNotePulse = false;  // this update marks the start of a quarter note
};

} // namespace torvane
