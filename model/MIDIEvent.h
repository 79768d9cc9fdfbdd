#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/MIDIBytes.h"
#include "model/MIDIEventType.h"
#include "model/SharedText.h"
#include "platform/time/Uuid.h"
#include "platform/time/WallTime.h"

namespace torvane {

// One parsed MIDI message. It stores what cannot be derived (identifier, type, bytes, time and
// source); the channel-message fields are read from the bytes, and each is present only for the
// types that carry it:
//   noteOn, noteOff          channel, noteNumber, velocity
//   polyAftertouch           channel, noteNumber, pressure
//   controlChange            channel, controllerNumber, controllerValue
//   programChange            channel, programNumber
//   channelPressure          channel, pressure
//   pitchBend                channel, pitchBend (-8192...8191, centre 0)
// A field whose data byte is missing (an event without bytes, a cut-off message) is absent. The
// source fields are filled by the application's receiver, never by the parser.
struct MIDIEvent {
    Uuid id;
    WallTime timestamp;
    MIDIBytes rawBytes;
    SharedText sourceDisplayName;
    std::optional<std::int32_t> sourceID;
    MIDIEventType type = MIDIEventType::unknown;

    MIDIEvent() = default;
    MIDIEvent(Uuid id, MIDIEventType type, MIDIBytes bytes, WallTime timestamp)
        : id(id), timestamp(timestamp), rawBytes(std::move(bytes)), type(type) {}

    // Decodes one complete message (status first) with a fresh identifier; nothing for no bytes.
    static std::optional<MIDIEvent> fromBytes(MIDIBytes bytes, WallTime timestamp);
    static std::optional<MIDIEvent> fromBytes(std::span<const std::uint8_t> bytes, WallTime timestamp) {
        return fromBytes(MIDIBytes(bytes), timestamp);
    }
    // The type decoding gives a message with this status (and second data byte, which tells a
    // note-on of velocity 0 as a note-off); unknown for statuses of no channel message.
    static MIDIEventType typeOfMessage(std::uint8_t status, std::uint8_t data2);

    // Read-only: a field is computed from the bytes, so assigning to one would change nothing.
    using Field = const std::optional<std::int64_t>;

    Field channel() const;  // 1...16
    Field noteNumber() const;
    Field velocity() const;
    Field controllerNumber() const;
    Field controllerValue() const;
    Field pitchBend() const;
    Field pressure() const;
    Field programNumber() const;

    bool isNoteEvent() const { return type == MIDIEventType::noteOn || type == MIDIEventType::noteOff; }

    friend bool operator==(const MIDIEvent&, const MIDIEvent&) = default;

private:
    bool carries(std::initializer_list<MIDIEventType> types) const;
    std::optional<std::int64_t> data(std::size_t index) const {
        if (index >= rawBytes.size()) return std::nullopt;
        return rawBytes[index];
    }
};

static_assert(sizeof(MIDIEvent) <= 64, "an event stays small: views, stores and logs copy many of them");

} // namespace torvane
