#pragma once

#include <cstdint>
#include <span>

#include "platform/midi/MIDIPacketList.h"
#include "platform/time/WallTime.h"

namespace torvane {

// The time stamp the JACK and ALSA backends give each delivered packet: the wall time at which its
// bytes arrived, in nanoseconds since the reference date of WallTime (0 for earlier times).
std::uint64_t packetTimestamp(WallTime time);
WallTime wallTimeOfPacket(std::uint64_t timestamp);

// Appends bytes to a list as consecutive packets of at most maxByteArraySize bytes, all with the
// same time stamp. Empty bytes add nothing.
void addPacketsAtMost256(MIDIPacketList& list, std::span<const std::uint8_t> bytes, std::uint64_t timestamp);

} // namespace torvane
