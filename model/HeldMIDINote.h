#pragma once

#include <cstdint>

#include "platform/time/WallTime.h"

namespace torvane {

// A note that is sounding on a channel: its number, its Note On velocity (0 when the Note On
// carried none) and when the Note On was applied.
struct HeldMIDINote {
    std::int64_t noteNumber = 0;
    std::int64_t velocity = 0;
    WallTime startedAt;

    friend bool operator==(const HeldMIDINote&, const HeldMIDINote&) = default;
};

} // namespace torvane
