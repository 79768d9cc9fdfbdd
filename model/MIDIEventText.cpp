/*
 * Writes MIDI events as text in several lengths, from the long readable form to the short monitor
 * form. The append helpers add to a string they are given; the public functions create that
 * string, choose the wording by event type and return it, so nested pieces need no temporary
 * strings of their own. compactText and compactNoteText word only some types themselves and leave
 * the rest to appendHumanReadable, so a change there shows in them too. Missing data does not stop
 * the output: a missing note or bend prints as "--", and other missing numbers print as 0 or are
 * left out.
 */
#include "model/MIDIEventText.h"

#include <algorithm>
#include <array>

#include "model/MIDIControllerDefinition.h"
#include "model/TextAppend.h"

namespace torvane {
namespace {

using text::appendDecimal;

void appendNoteName(std::string& out, std::int64_t noteNumber) {
    static constexpr std::array<std::string_view, 12> names = {"C",  "C#", "D",  "D#", "E",  "F",
                                                               "F#", "G",  "G#", "A",  "A#", "B"};
    const std::int64_t octave = noteNumber / 12;
    std::int64_t pitchClass = noteNumber - 12 * octave;
    // Division truncates toward zero, so a negative number leaves a negative remainder. Adding 12
    // brings it back into the table: -1 becomes 11.
    if (pitchClass < 0) pitchClass += 12;
    out += names[static_cast<std::size_t>(pitchClass)];
    // Numbering starts at octave -1: note 60 is 60 / 12 = 5, less 1, so "C4", and note 0 is "C-1".
    appendDecimal(out, octave - 1);
}

void appendNote(std::string& out, const MIDIEvent& event) {
    if (event.noteNumber()) {
        appendNoteName(out, *event.noteNumber());
    } else {
        out += "--";
    }
}

void appendHex(std::string& out, const MIDIBytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The space goes before each byte but the first, so the text never ends in one.
        if (i > 0) out += ' ';
        text::appendHexByte(out, bytes[i]);
    }
}

void appendNoteOffVelocitySuffix(std::string& out, const MIDIEvent& event, std::string_view prefix) {
    // A note-on of velocity 0 also has the type noteOff, but its velocity is only a way of saying
    // "off" and is not printed. The status byte tells them apart: 80 3C 40 adds the prefix and 64,
    // while 90 3C 00 adds nothing. The mask drops the channel, so 83 counts as 80.
    const bool sentAsNoteOff = !event.rawBytes.empty() && (event.rawBytes[0] & 0xF0) == 0x80;
    if (event.type == MIDIEventType::noteOff && sentAsNoteOff && event.velocity()) {
        out += prefix;
        appendDecimal(out, *event.velocity());
    }
}

// "CC" and the number as "%02d", then either the switch state or the value. The name, when wanted,
// comes from the number clamped to the table; the printed number is the event's own.
void appendController(std::string& out, std::int64_t number, std::int64_t value, bool withName) {
    out += "CC";
    text::appendTwoDigits(out, number);
    out += ' ';
    if (withName) {
        out += MIDIControllerDefinition::name(number);
        out += ' ';
    }
    // Clamped as the name lookup does, so name and style belong to the same controller. Controller
    // 64 with value 127 reads "CC64 Sustain On"; controller 7 with value 100 reads "CC07 Volume
    // 100".
    if (MIDIControllerDefinition::isSwitchController(std::clamp<std::int64_t>(number, 0, 127))) {
        out += value >= 64 ? "On" : "Off";
    } else {
        appendDecimal(out, value);
    }
}

void appendController(std::string& out, const MIDIEvent& event, bool withName) {
    // A cut-off message still gives a full text: B0 07 without its value byte reads as value 0.
    appendController(out, event.controllerNumber().value_or(0), event.controllerValue().value_or(0), withName);
}

void appendPitchBendValue(std::string& out, std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange) {
    if (!bend) {
        out += "--";
    } else if (sourceRange == PitchBendDisplayRange::noBends) {
        out += "PB 0";
    } else {
        // The result is dereferenced without a check, so this line relies on both tests above: a
        // bend is present and the range is not noBends.
        out += semitoneText(*semitones(bend, sourceRange));
    }
}

void appendPitchBendValue(std::string& out, const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    appendPitchBendValue(out, event.pitchBend(), sourceRange);
}

// The label, then the value (0 when absent).
void appendLabelled(std::string& out, std::string_view label, std::optional<std::int64_t> value) {
    out += label;
    appendDecimal(out, value.value_or(0));
}

void appendPolyAftertouch(std::string& out, const MIDIEvent& event) {
    out += "Poly AT ";
    appendNote(out, event);
    out += ' ';
    appendDecimal(out, event.pressure().value_or(0));
}

void appendPitchBend(std::string& out, std::string_view label, const MIDIEvent& event,
                     PitchBendDisplayRange sourceRange) {
    out += label;
    appendPitchBendValue(out, event, sourceRange);
}

void appendRealtime(std::string& out, const MIDIEvent& event) {
    // The fallback covers a status byte that realtimeName does not know, or an event without
    // bytes.
    out += realtimeName(event).value_or("Realtime");
}

// "SysEx", the byte count and the unit.
void appendSysex(std::string& out, const MIDIEvent& event, std::string_view unit) {
    // Counts all stored bytes, including any framing bytes among them.
    appendLabelled(out, "SysEx ", static_cast<std::int64_t>(event.rawBytes.size()));
    out += unit;
}

void appendHumanReadable(std::string& out, const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    // Follows the stored type, not the status byte. With no default, a compiler that checks
    // switches can point out a new type that has no text yet.
    switch (event.type) {
    case MIDIEventType::noteOn:
        out += "Note On ";
        appendNote(out, event);
        out += " Vel ";
        appendDecimal(out, event.velocity().value_or(0));
        return;
    case MIDIEventType::noteOff:
        out += "Note Off ";
        appendNote(out, event);
        appendNoteOffVelocitySuffix(out, event, " Vel ");
        return;
    case MIDIEventType::controlChange: appendController(out, event, true); return;
    case MIDIEventType::pitchBend: appendPitchBend(out, "Pitch Bend ", event, sourceRange); return;
    case MIDIEventType::polyAftertouch: appendPolyAftertouch(out, event); return;
    case MIDIEventType::channelPressure: appendLabelled(out, "Channel Pressure ", event.pressure()); return;
    case MIDIEventType::programChange: appendLabelled(out, "Program Change ", event.programNumber()); return;
    case MIDIEventType::realtime: appendRealtime(out, event); return;
    case MIDIEventType::sysex: appendSysex(out, event, " bytes"); return;
    case MIDIEventType::unknown:
        out += "Unknown";
        // The separating space is added only when hex follows it.
        if (!event.rawBytes.empty()) {
            out += ' ';
            appendHex(out, event.rawBytes);
        }
        return;
    }
}

// Enough for the text of any channel message with plausible values, so building one allocates once.
constexpr std::size_t typicalTextCapacity = 64;

std::string startText(const MIDIEvent& event, bool withHex) {
    // Three characters a byte: two digits and a space.
    const std::size_t hexLength = 3 * event.rawBytes.size();
    std::string out;
    // An unknown event already has its hex in the readable text, so the hybrid form holds it twice
    // and both terms apply: three bytes reserve 64 + 9 + 9 = 82.
    out.reserve(typicalTextCapacity + (event.type == MIDIEventType::unknown ? hexLength : 0) +
                (withHex ? hexLength : 0));
    return out;
}

} // namespace

std::string noteName(std::int64_t noteNumber) {
    std::string out;
    appendNoteName(out, noteNumber);
    return out;
}

// Looks at the first byte alone and ignores the event's type. Returning nothing for other bytes
// lets each caller pick its own fallback word.
std::optional<std::string_view> realtimeName(const MIDIEvent& event) {
    if (event.rawBytes.empty()) return std::nullopt;
    switch (event.rawBytes[0]) {
    case 0xF8: return "Clock";
    case 0xFA: return "Start";
    case 0xFB: return "Continue";
    case 0xFC: return "Stop";
    case 0xFE: return "Active Sense";
    case 0xFF: return "Reset";
    default: return std::nullopt;
    }
}

std::string rawHexText(const MIDIEvent& event) {
    std::string out;
    out.reserve(3 * event.rawBytes.size());
    appendHex(out, event.rawBytes);
    return out;
}

std::string humanReadableText(const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    std::string out = startText(event, false);
    appendHumanReadable(out, event, sourceRange);
    return out;
}

std::string compactText(const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    std::string out = startText(event, false);
    switch (event.type) {
    case MIDIEventType::controlChange: appendController(out, event, false); break;
    case MIDIEventType::channelPressure: appendLabelled(out, "Ch Pressure ", event.pressure()); break;
    case MIDIEventType::programChange: appendLabelled(out, "PC ", event.programNumber()); break;
    case MIDIEventType::unknown:
        // The hex stands in for the word "Unknown" here; the word appears only when there are no
        // bytes to show.
        if (event.rawBytes.empty()) {
            out += "Unknown";
        } else {
            appendHex(out, event.rawBytes);
        }
        break;
    // Notes, bends, poly aftertouch, realtime and SysEx keep their long text.
    default: appendHumanReadable(out, event, sourceRange); break;
    }
    return out;
}

std::string compactNoteText(const MIDIEvent& event) {
    std::string out = startText(event, false);
    switch (event.type) {
    case MIDIEventType::noteOn:
        out += "On ";
        appendNote(out, event);
        out += " V";
        appendDecimal(out, event.velocity().value_or(0));
        break;
    case MIDIEventType::noteOff:
        out += "Off ";
        appendNote(out, event);
        appendNoteOffVelocitySuffix(out, event, " V");
        break;
    // This function takes no bend range, so a pitch bend that gets here is shown for a range of
    // semitones2. compactMonitorText sends only notes this way and words bends itself.
    default: appendHumanReadable(out, event, PitchBendDisplayRange::semitones2); break;
    }
    return out;
}

std::string compactMonitorText(const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    std::string out = startText(event, false);
    switch (event.type) {
    case MIDIEventType::noteOn:
    case MIDIEventType::noteOff: return compactNoteText(event);
    case MIDIEventType::controlChange: appendController(out, event, false); break;
    case MIDIEventType::pitchBend: appendPitchBend(out, "Bend ", event, sourceRange); break;
    case MIDIEventType::polyAftertouch: appendPolyAftertouch(out, event); break;
    case MIDIEventType::channelPressure: appendLabelled(out, "Pressure ", event.pressure()); break;
    case MIDIEventType::programChange: appendLabelled(out, "PC ", event.programNumber()); break;
    // The fallback differs from the long text, which says "Realtime".
    case MIDIEventType::realtime: out += realtimeName(event).value_or("Clock"); break;
    case MIDIEventType::sysex: appendSysex(out, event, "b"); break;
    // An unknown event without bytes gives an empty string, unlike in compactText.
    case MIDIEventType::unknown: appendHex(out, event.rawBytes); break;
    }
    return out;
}

std::string displayText(const MIDIEvent& event, MIDIDisplayMode mode, PitchBendDisplayRange sourceRange) {
    switch (mode) {
    case MIDIDisplayMode::rawHex: return rawHexText(event);
    case MIDIDisplayMode::hybrid: {
        // Passing true reserves room for the bracketed hex as well.
        std::string out = startText(event, true);
        appendHumanReadable(out, event, sourceRange);
        out += "    [";
        appendHex(out, event.rawBytes);
        out += ']';
        return out;
    }
    // Leaves the switch for the return below, which also serves a mode value outside the
    // enumeration.
    case MIDIDisplayMode::humanReadable: break;
    }
    return humanReadableText(event, sourceRange);
}

// The type is not checked: an event that is no control change has neither field, so both read as 0
// and the text is "CC00 Bank Select 0".
std::string controllerText(const MIDIEvent& event) {
    std::string out;
    appendController(out, event, true);
    return out;
}

std::string compactControllerText(const MIDIEvent& event) {
    std::string out;
    appendController(out, event, false);
    return out;
}

std::string pitchBendValueText(const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    return pitchBendValueText(event.pitchBend(), sourceRange);
}

// For values held without an event. A number above 127 is printed as it is but named as 127: 200
// with value 5 reads "CC200 Poly On 5".
std::string controllerText(std::int64_t number, std::int64_t value) {
    std::string out;
    appendController(out, number, value, true);
    return out;
}

std::string compactControllerText(std::int64_t number, std::int64_t value) {
    std::string out;
    appendController(out, number, value, false);
    return out;
}

// An absent bend gives "--", so callers need not test for it first.
std::string pitchBendValueText(std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange) {
    std::string out;
    appendPitchBendValue(out, bend, sourceRange);
    return out;
}

// Empty unless the event was sent as a real note-off with a velocity byte, so the result can be
// appended without a test.
std::string noteOffVelocitySuffix(const MIDIEvent& event, std::string_view prefix) {
    std::string out;
    appendNoteOffVelocitySuffix(out, event, prefix);
    return out;
}

} // namespace torvane
