/*
 * Splits the joined bytes of a packet list back into packets and feeds them, in bounded pieces, to
 * the parser of their stream. Parsers keep their state between calls, so a stream's packets have
 * to be passed in the order they arrived.
 */
#include "app/engine/MIDIParserWorker.h"

#include <algorithm>

#include "platform/midi/MIDIPacketList.h"
#include "platform/midi/PacketTime.h"

namespace torvane {

MIDIParser& MIDIParserWorker::parserFor(Stream stream) {
    // The index operator creates a parser the first time a stream is seen.
    return stream ? parsers_[*stream] : unconnected_;
}

void MIDIParserWorker::parse(Stream stream, const Packets& packets, WallTime now, std::vector<MIDIEvent>& events) {
    MIDIParser& parser = parserFor(stream);
    std::size_t start = 0;
    for (std::size_t packet = 0; packet < packets.ends.size(); ++packet) {
        // The ends are running totals: with ends 3 and 8, the packets are bytes 0 to 2 and 3 to 7.
        const std::size_t end = packets.ends[packet];
        const auto bytes = std::span<const std::uint8_t>(packets.bytes).subspan(start, end - start);
        start = end;
        const WallTime arrivedAt = arrivalTimeOfPacket(packets.timestamps[packet]).value_or(now);
        // Packets::add drops empty packets, so this loop runs at least once for each packet added
        // and marks exactly one piece as its end.
        for (std::size_t at = 0; at < bytes.size(); at += maxByteArraySize) {
            const std::size_t length = std::min(maxByteArraySize, bytes.size() - at);
            const bool last = at + length == bytes.size();
            parser.parse(bytes.subspan(at, length), arrivedAt, events,
                         last ? MIDIParser::ChunkEnd::endsPacket : MIDIParser::ChunkEnd::continuesPacket);
        }
    }
}

// The parsers stay in the map, so streamCount() does not change.
void MIDIParserWorker::reset() {
    for (auto& [stream, parser] : parsers_) parser.reset();
    unconnected_.reset();
}

void MIDIParserWorker::retainOnly(const std::unordered_set<std::uint32_t>& streams) {
    std::erase_if(parsers_, [&](const auto& entry) { return !streams.contains(entry.first); });
}

} // namespace torvane
