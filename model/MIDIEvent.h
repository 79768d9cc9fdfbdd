#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/MIDIBytes.h"
#include "model/MIDIEventType.h"
#include "model/InternedText.h"
#include "platform/time/Uuid.h"
#include "platform/time/WallTime.h"

namespace torvane {

namespace detail {
constexpr std::uint16_t midiEventTypeMask(MIDIEventType type) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(type));
}
} // namespace detail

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
    InternedText sourceDisplayName;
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
    static constexpr MIDIEventType typeOfMessage(std::uint8_t status, std::uint8_t data2) {
        switch (status & 0xF0) {
        case 0x80: return MIDIEventType::noteOff;
        case 0x90: return data2 == 0 ? MIDIEventType::noteOff : MIDIEventType::noteOn;
        case 0xA0: return MIDIEventType::polyAftertouch;
        case 0xB0: return MIDIEventType::controlChange;
        case 0xC0: return MIDIEventType::programChange;
        case 0xD0: return MIDIEventType::channelPressure;
        case 0xE0: return MIDIEventType::pitchBend;
        default: return MIDIEventType::unknown;
        }
    }

    // Read-only: a field is computed from the bytes, so assigning to one would change nothing.
    using Field = const std::optional<std::int64_t>;

    Field channel() const {
        if (!carries(channelTypes)) return std::nullopt;
        return (rawBytes[0] & 0x0F) + 1;
    }
    Field noteNumber() const { return carries(noteTypes) ? data(1) : std::nullopt; }
    Field velocity() const { return carries(velocityTypes) ? data(2) : std::nullopt; }
    Field controllerNumber() const { return carries(controllerTypes) ? data(1) : std::nullopt; }
    Field controllerValue() const { return carries(controllerTypes) ? data(2) : std::nullopt; }
    Field pitchBend() const {
        if (!carries(pitchBendTypes) || rawBytes.size() < 3) return std::nullopt;
        return rawBytes[2] * 128 + rawBytes[1] - 8192;
    }
    Field pressure() const {
        if (carries(typeMask(MIDIEventType::polyAftertouch))) return data(2);
        if (carries(typeMask(MIDIEventType::channelPressure))) return data(1);
        return std::nullopt;
    }
    Field programNumber() const { return carries(programTypes) ? data(1) : std::nullopt; }

    bool isNoteEvent() const { return type == MIDIEventType::noteOn || type == MIDIEventType::noteOff; }

    friend bool operator==(const MIDIEvent&, const MIDIEvent&) = default;

private:
    static constexpr auto typeMask = detail::midiEventTypeMask;
    static constexpr std::uint16_t noteTypes = typeMask(MIDIEventType::noteOn) | typeMask(MIDIEventType::noteOff) |
                                               typeMask(MIDIEventType::polyAftertouch);
    static constexpr std::uint16_t velocityTypes = typeMask(MIDIEventType::noteOn) | typeMask(MIDIEventType::noteOff);
    static constexpr std::uint16_t controllerTypes = typeMask(MIDIEventType::controlChange);
    static constexpr std::uint16_t pitchBendTypes = typeMask(MIDIEventType::pitchBend);
    static constexpr std::uint16_t programTypes = typeMask(MIDIEventType::programChange);
    static constexpr std::uint16_t channelTypes = noteTypes | controllerTypes | pitchBendTypes | programTypes |
                                                  typeMask(MIDIEventType::channelPressure);

    // The type is one of `types` and there are bytes to read.
    bool carries(std::uint16_t types) const { return (types & typeMask(type)) != 0 && !rawBytes.empty(); }
    std::optional<std::int64_t> data(std::size_t index) const {
        if (index >= rawBytes.size()) return std::nullopt;
        return rawBytes[index];
    }
};

static_assert(sizeof(MIDIEvent) <= 64, "an event stays small: views, stores and logs copy many of them");

} // namespace torvane
