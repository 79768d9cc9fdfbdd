/*
 * Converts event types to their stored names and back; the way back compares against the names the
 * switch gives, so each spelling is written once.
 */
#include "model/MIDIEventType.h"

#include "model/RawValueLookup.h"

namespace torvane {

std::string_view rawValue(MIDIEventType type) {
    switch (type) {
    case MIDIEventType::noteOn: return "noteOn";
    case MIDIEventType::noteOff: return "noteOff";
    case MIDIEventType::controlChange: return "controlChange";
    case MIDIEventType::pitchBend: return "pitchBend";
    case MIDIEventType::polyAftertouch: return "polyAftertouch";
    case MIDIEventType::channelPressure: return "channelPressure";
    case MIDIEventType::programChange: return "programChange";
    case MIDIEventType::realtime: return "realtime";
    case MIDIEventType::sysex: return "sysex";
    case MIDIEventType::unknown: return "unknown";
    }
    // Reached only by a value outside the listed cases, such as one cast from a stray number.
    return "unknown";
}

std::optional<MIDIEventType> midiEventTypeFromRawValue(std::string_view raw) {
    return caseWithRawValue(allMIDIEventTypes, raw);
}

} // namespace torvane
