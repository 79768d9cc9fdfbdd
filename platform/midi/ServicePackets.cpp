/*
 * Cuts the bytes before adding them: were maxByteArraySize 256, 600 bytes would become packets of
 * 256, 256 and 88.
 */
#include "platform/midi/ServicePackets.h"

#include <algorithm>

namespace torvane {

void addPacketsAtMost256(MIDIPacketList& list, std::span<const std::uint8_t> bytes, std::uint64_t timestamp) {
    for (std::size_t at = 0; at < bytes.size(); at += maxByteArraySize) {
        list.add(bytes.subspan(at, std::min(maxByteArraySize, bytes.size() - at)), timestamp);
    }
}

} // namespace torvane
