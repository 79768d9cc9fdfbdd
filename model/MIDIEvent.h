#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/MIDIBytes.h"
#include "model/MIDIEventType.h"
#include "platform/time/Uuid.h"
#include "platform/time/WallTime.h"

namespace torvane {

// One parsed MIDI message. Which optional fields are set depends on the type; the source fields
// are filled by the application's receiver, never by the parser.
struct MIDIEvent {
    Uuid id;
    MIDIEventType type = MIDIEventType::unknown;
    MIDIBytes rawBytes;
    WallTime timestamp;
    std::optional<std::int64_t> channel;  // 1...16
    std::optional<std::int64_t> noteNumber;
    std::optional<std::int64_t> velocity;
    std::optional<std::int64_t> controllerNumber;
    std::optional<std::int64_t> controllerValue;
    std::optional<std::int64_t> pitchBend;  // -8192...8191, centre 0
    std::optional<std::int64_t> pressure;
    std::optional<std::int64_t> programNumber;
    std::optional<std::int32_t> sourceID;
    std::optional<std::string> sourceDisplayName;

    // Decodes one complete message (status first) with a fresh identifier; nothing for no bytes.
    static std::optional<MIDIEvent> fromBytes(MIDIBytes bytes, WallTime timestamp);
    static std::optional<MIDIEvent> fromBytes(std::span<const std::uint8_t> bytes, WallTime timestamp) {
        return fromBytes(MIDIBytes(bytes), timestamp);
    }

    bool isNoteEvent() const { return type == MIDIEventType::noteOn || type == MIDIEventType::noteOff; }

    friend bool operator==(const MIDIEvent&, const MIDIEvent&) = default;
};

} // namespace torvane
