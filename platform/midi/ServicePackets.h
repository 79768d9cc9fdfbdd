#pragma once

#include <cstdint>
#include <span>

#include "platform/midi/MIDIPacketList.h"
#include "platform/midi/PacketTime.h"

namespace torvane {

// Appends bytes to a list as consecutive packets of at most maxByteArraySize bytes, all with the
// same time stamp. Empty bytes add nothing.
void addPacketsAtMost256(MIDIPacketList& list, std::span<const std::uint8_t> bytes, std::uint64_t timestamp);

} // namespace torvane
