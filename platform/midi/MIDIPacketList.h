#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace torvane {

// One packet as a MIDI service delivers it: a time stamp and the bytes that arrived together. The
// time stamp is the packet's arrival time (PacketTime.h), 0 where the service tells none.
struct MIDIPacket {
    std::uint64_t timestamp = 0;
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const MIDIPacket&, const MIDIPacket&) = default;
};

// A list of packets, in arrival order. Packets may have any length here; the wire layout
// (serialise/parse) is "32-bit count, then per packet a 64-bit time stamp, a 16-bit length and the
// data", packed without alignment, little-endian.
struct MIDIPacketList {
    std::vector<MIDIPacket> packets;

    // A list of one packet holding `bytes`.
    static MIDIPacketList fromBytes(std::span<const std::uint8_t> bytes, std::uint64_t timestamp = 0);

    void add(std::span<const std::uint8_t> bytes, std::uint64_t timestamp = 0);

    // The wire layout. A packet longer than a 16-bit length can describe is written as consecutive
    // packets with the same time stamp, so no byte is lost.
    std::vector<std::uint8_t> serialise() const;

    // Reads the wire layout; nothing when the data ends before the packets it announces.
    // Bytes after the last packet are ignored (buffers are often larger than their list).
    static std::optional<MIDIPacketList> parse(std::span<const std::uint8_t> layout);

    friend bool operator==(const MIDIPacketList&, const MIDIPacketList&) = default;
};

// The most bytes handed to the parser in one array.
inline constexpr std::size_t maxByteArraySize = 256;

// Cuts a packet list into byte arrays for the parser, in packet order: an empty packet gives none,
// a longer one gives consecutive arrays of at most maxByteArraySize bytes, so no byte is dropped.
std::vector<std::vector<std::uint8_t>> byteArrays(const MIDIPacketList& list);

} // namespace torvane
