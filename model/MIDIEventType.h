/*
 * Defines the kinds an event can have, the list of them that lookups walk, and the conversions to
 * and from stored names.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torvane {

enum class MIDIEventType : std::uint8_t {
    noteOn,
    noteOff,
    controlChange,
    pitchBend,
    polyAftertouch,
    channelPressure,
    programChange,
    realtime,
    sysex,
    unknown,
};

// Every case, in declaration order.
inline constexpr std::array<MIDIEventType, 10> allMIDIEventTypes = {
    MIDIEventType::noteOn,          MIDIEventType::noteOff,        MIDIEventType::controlChange,
    MIDIEventType::pitchBend,       MIDIEventType::polyAftertouch, MIDIEventType::channelPressure,
    MIDIEventType::programChange,   MIDIEventType::realtime,       MIDIEventType::sysex,
    MIDIEventType::unknown,
};

// The stored form of a type: its case name.
std::string_view rawValue(MIDIEventType type);
// The match is exact: "noteOn" gives noteOn, while "NoteOn" or an empty text gives nothing.
std::optional<MIDIEventType> midiEventTypeFromRawValue(std::string_view raw);

} // namespace torvane
