#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/MIDIEvent.h"
#include "platform/time/WallTime.h"

namespace torvane {

// Turns a stream of MIDI 1.0 bytes, delivered in arbitrary chunks, into events. One parser per
// stream: it keeps the running status and an unfinished system-exclusive message between chunks.
// Malformed input never fails; it becomes `unknown` events or dropped bytes.
//
// A real-time byte (F8-FF) inside an unfinished channel or system-common message is emitted at
// once as its own event and the message goes on with the next data byte; a status byte where a
// data byte was expected abandons the unfinished message and is read as a status. A fixed-length
// message still unfinished when its packet ends becomes an `unknown` event (a running-status one is
// dropped). An open system-exclusive message holds at most maxSysExSize bytes; the message is
// discarded when it would grow past that.
//
// A long packet may be handed over in several chunks: every chunk but its last is marked
// `continuesPacket`, and whatever is unfinished at such a chunk's end goes on in the next chunk.
class MIDIParser {
public:
    static constexpr std::size_t maxSysExSize = 1'048'576;

    enum class ChunkEnd : bool { endsPacket, continuesPacket };

    // The events of one chunk, in the order of their bytes, each with a fresh id and `now`.
    std::vector<MIDIEvent> parse(std::span<const std::uint8_t> chunk, WallTime now);
    // The same, appended to `events` (so a caller can reuse one vector across chunks).
    void parse(std::span<const std::uint8_t> chunk, WallTime now, std::vector<MIDIEvent>& events,
               ChunkEnd end = ChunkEnd::endsPacket);

    // Back to the state of a new parser: no running status, no open system-exclusive message.
    void reset();

    std::size_t openSysExSize() const { return sysExBuffer_.size(); }
    std::optional<std::uint8_t> runningStatus() const { return runningStatus_; }

private:
    class ChunkReader;

    // A fixed-length message whose packet goes on in the next chunk.
    struct UnfinishedMessage {
        std::uint8_t bytes[3] = {};
        std::uint8_t taken = 0;  // 0: none
        bool fromRunningStatus = false;
    };

    std::vector<std::uint8_t> sysExBuffer_;  // empty when no system-exclusive message is open
    std::vector<std::uint8_t> unparseableRest_;  // an unparseable packet tail that goes on in the next chunk
    UnfinishedMessage unfinished_;
    std::optional<std::uint8_t> runningStatus_;
};

} // namespace torvane
