#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/MIDIEvent.h"
#include "model/MIDIParser.h"
#include "platform/time/WallTime.h"

namespace torvane {

// The parsers of one receiving port, used only on the MIDI dispatch executor. Every stream (a
// connected source, told apart by its connection value) has a parser of its own, so running
// status and an open system-exclusive message never mix across sources; bytes that arrive
// without a connection value share one more parser.
class MIDIParserWorker {
public:
    using Stream = std::optional<std::uint32_t>;

    // The bytes of a packet list, packet after packet, where each packet ends and its time stamp
    // (a MIDIPacket's): three buffers for a whole list, however many packets it holds.
    struct Packets {
        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> ends;
        std::vector<std::uint64_t> timestamps;

        void add(std::span<const std::uint8_t> packet, std::uint64_t timestamp) {
            if (packet.empty()) return;
            bytes.insert(bytes.end(), packet.begin(), packet.end());
            ends.push_back(bytes.size());
            timestamps.push_back(timestamp);
        }
        bool empty() const { return ends.empty(); }
    };

    // The events of the packets' bytes, in byte order, appended to `events`. Each event takes the
    // arrival time of the packet it ends in, or `now` where the packet has none. Each packet is one
    // stream to the parser, handed over in arrays of at most maxByteArraySize bytes; only its last
    // array ends it.
    void parse(Stream stream, const Packets& packets, WallTime now, std::vector<MIDIEvent>& events);

    // Every parser starts over: no running status, no open system-exclusive message.
    void reset();

    // Drops the parsers of streams not in `streams` (sources that are gone for good).
    void retainOnly(const std::unordered_set<std::uint32_t>& streams);

    std::size_t streamCount() const { return parsers_.size(); }

private:
    MIDIParser& parserFor(Stream stream);

    std::unordered_map<std::uint32_t, MIDIParser> parsers_;
    MIDIParser unconnected_;
};

} // namespace torvane
