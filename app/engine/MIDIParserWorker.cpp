#include "app/engine/MIDIParserWorker.h"

#include <iterator>

namespace torvane {

MIDIParser& MIDIParserWorker::parserFor(Stream stream) {
    return stream ? parsers_[*stream] : unconnected_;
}

void MIDIParserWorker::parse(Stream stream, std::span<const std::vector<std::uint8_t>> arrays, WallTime now,
                             std::vector<MIDIEvent>& events) {
    MIDIParser& parser = parserFor(stream);
    for (const auto& bytes : arrays) parser.parse(bytes, now, events);
}

void MIDIParserWorker::reset() {
    for (auto& [stream, parser] : parsers_) parser.reset();
    unconnected_.reset();
}

void MIDIParserWorker::retainOnly(const std::unordered_set<std::uint32_t>& streams) {
    std::erase_if(parsers_, [&](const auto& entry) { return !streams.contains(entry.first); });
}

} // namespace torvane
