#include "platform/midi/ServicePackets.h"

#include <algorithm>
#include <cmath>

namespace torvane {

std::uint64_t packetTimestamp(WallTime time) {
    const double nanoseconds = std::round(time.secondsSinceReferenceDate * 1e9);
    return nanoseconds > 0 ? static_cast<std::uint64_t>(nanoseconds) : 0;
}

WallTime wallTimeOfPacket(std::uint64_t timestamp) {
    return WallTime{static_cast<double>(timestamp) / 1e9};
}

void addPacketsAtMost256(MIDIPacketList& list, std::span<const std::uint8_t> bytes, std::uint64_t timestamp) {
    for (std::size_t at = 0; at < bytes.size(); at += maxByteArraySize) {
        list.add(bytes.subspan(at, std::min(maxByteArraySize, bytes.size() - at)), timestamp);
    }
}

} // namespace torvane
