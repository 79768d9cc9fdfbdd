#pragma once

#include <cstdint>
#include <optional>

#include "platform/time/WallTime.h"

namespace torvane {

// A packet's time stamp as the MIDI services give it: the wall time at which its bytes arrived, in
// nanoseconds since the reference date of WallTime (0 for earlier times). 0 also stands for a
// service that tells no arrival time.
std::uint64_t packetTimestamp(WallTime time);
WallTime wallTimeOfPacket(std::uint64_t timestamp);
// The wall time a packet arrived; nothing for a packet stamped 0.
std::optional<WallTime> arrivalTimeOfPacket(std::uint64_t timestamp);

} // namespace torvane
