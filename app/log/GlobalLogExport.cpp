/*
 * Renders the event log as tab-separated lines or as CSV, in one pass over the events in their
 * stored order. Both forms take the time from the shared formatter and differ in how they separate
 * lines, escape fields and show a missing channel.
 */
#include "app/log/GlobalLogExport.h"

#include "model/EventTimeFormatter.h"
#include "model/MIDIEventText.h"

namespace torvane::GlobalLogExport {

// The views point at string literals, so they stay valid after the call.
std::string_view typeName(MIDIEventType type) {
    switch (type) {
    case MIDIEventType::noteOn: return "Note On";
    case MIDIEventType::noteOff: return "Note Off";
    case MIDIEventType::controlChange: return "CC";
    case MIDIEventType::pitchBend: return "Pitch Bend";
    case MIDIEventType::polyAftertouch: return "Poly Pressure";
    case MIDIEventType::channelPressure: return "Channel Pressure";
    case MIDIEventType::programChange: return "Program Change";
    case MIDIEventType::realtime: return "Realtime";
    case MIDIEventType::sysex: return "SysEx";
    case MIDIEventType::unknown: return "Unknown";
    }
    // Reached only by a value outside the named enumerators; with no default case, compilers can
    // warn when a new one is not handled.
    return "Unknown";
}

// For example, say "hi" becomes "say ""hi""", so commas and line feeds inside a field do not split
// it.
std::string quoted(std::string_view field) {
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string textLog(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range) {
    const auto& formatter = EventTimeFormatter::shared();
    std::string out;
    // A guess at the size that saves reallocations, not a limit.
    out.reserve(events.size() * 48);
    bool first = true;
    for (const MIDIEvent& event : events) {
        // The separator goes before each line but the first, so an empty log gives an empty
        // string.
        if (!first) out += '\n';
        first = false;
        out += formatter.format(event.timestamp);
        out += '\t';
        const auto channel = event.channel();
        out += channel ? "Ch " + std::to_string(*channel) : std::string("--");
        out += '\t';
        out += displayText(event, mode, range);
    }
    return out;
}

std::string csvLog(const MIDIEventLog& events, PitchBendDisplayRange range) {
    const auto& formatter = EventTimeFormatter::shared();
    std::string out = "timestamp,channel,type,human,raw_hex";
    out.reserve(out.size() + events.size() * 80);
    for (const MIDIEvent& event : events) {
        // The header is already there, so each row starts with its line feed and an empty log
        // gives the header alone.
        out += '\n';
        // The qualifier keeps argument-dependent lookup from considering std::quoted for standard
        // string arguments.
        out += GlobalLogExport::quoted(formatter.format(event.timestamp));
        out += ',';
        // Without a channel the field stays empty, leaving two commas in a row.
        if (const auto channel = event.channel()) out += std::to_string(*channel);
        out += ',';
        out += GlobalLogExport::quoted(typeName(event.type));
        out += ',';
        out += GlobalLogExport::quoted(humanReadableText(event, range));
        out += ',';
        out += GlobalLogExport::quoted(rawHexText(event));
    }
    return out;
}

} // namespace torvane::GlobalLogExport
