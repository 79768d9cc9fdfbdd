/*
 * Converts between wall time in seconds and packet stamps in nanoseconds: 1.5 s becomes 1500000000
 * and back.
 */
#include "platform/midi/PacketTime.h"

#include <cmath>

namespace torvane {

std::uint64_t packetTimestamp(WallTime time) {
    const double nanoseconds = std::round(time.secondsSinceReferenceDate * 1e9);
    // A negative double has no defined conversion to an unsigned integer, so it becomes 0 first.
    return nanoseconds > 0 ? static_cast<std::uint64_t>(nanoseconds) : 0;
}

WallTime wallTimeOfPacket(std::uint64_t timestamp) {
    return WallTime{static_cast<double>(timestamp) / 1e9};
}

std::optional<WallTime> arrivalTimeOfPacket(std::uint64_t timestamp) {
    if (timestamp == 0) return std::nullopt;
    return wallTimeOfPacket(timestamp);
}

} // namespace torvane
