#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/MIDIDisplayMode.h"
#include "model/MIDIEvent.h"
#include "model/PitchBendDisplayRange.h"

// The texts of an event, as the stream log, the exports and the channel lists show them. Every
// text is built without streams or printf, so the process locale never changes it.
namespace torvane {

// The note name with sharps and octave (60 -> "C4", 0 -> "C-1", 127 -> "G9").
std::string noteName(std::int64_t noteNumber);

// "Clock", "Start", "Continue", "Stop", "Active Sense" or "Reset" by the first byte; nothing for
// other bytes (F9 and FD included) and for an event without bytes.
std::optional<std::string_view> realtimeName(const MIDIEvent& event);

// Every byte as two upper-case hex digits, joined by single spaces ("90 3C 64").
std::string rawHexText(const MIDIEvent& event);

// The long readable text ("Note On C4 Vel 100", "CC64 Sustain On", "Pitch Bend +2.0 st").
std::string humanReadableText(const MIDIEvent& event, PitchBendDisplayRange sourceRange);

// The text of the channel event lists ("CC07 100", "Ch Pressure 40", "PC 12").
std::string compactText(const MIDIEvent& event, PitchBendDisplayRange sourceRange);

// The text of the channel note lists ("On C4 V100", "Off C4 V64"); other events read as their long
// text with a two-semitone bend range.
std::string compactNoteText(const MIDIEvent& event);

// The text of the plugin's monitor lists ("On C4 V100", "CC64 On", "Bend +2.0 st", "Pressure 40",
// "SysEx 12b"); a real-time byte without a name reads "Clock".
std::string compactMonitorText(const MIDIEvent& event, PitchBendDisplayRange sourceRange);

// The text the given display mode shows: long, hex, or long followed by "    [hex]".
std::string displayText(const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange sourceRange);

// Parts of the texts above, for views that assemble their own lines.

// "CC07 Volume 100", "CC64 Sustain On".
std::string controllerText(const MIDIEvent& event);
// "CC07 100", "CC64 Off".
std::string compactControllerText(const MIDIEvent& event);
// "+2.0 st", "-50 ct", "PB 0" for a source without bends, "--" without a bend value.
std::string pitchBendValueText(const MIDIEvent& event, PitchBendDisplayRange sourceRange);
// The same from the values, for views that hold values rather than events (any number, even one no
// message can carry, prints as it is; the name comes from the number clamped to the table).
std::string controllerText(std::int64_t number, std::int64_t value);
std::string compactControllerText(std::int64_t number, std::int64_t value);
std::string pitchBendValueText(std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange);
// The prefix and the velocity of a note-off sent as 8n; empty otherwise.
std::string noteOffVelocitySuffix(const MIDIEvent& event, std::string_view prefix);

} // namespace torvane
