#pragma once

#include "app/persistence/PersistedGlobalFilters.h"
#include "model/MIDIEventType.h"

namespace torvane {

// Which kinds of events pass into the application; all on by default.
struct GlobalFilters {
    bool notes = true;
    bool controlChange = true;
    bool pitchBend = true;
    bool pressure = true;
    bool programChange = true;
    bool realtime = true;
    bool sysex = true;

    bool operator==(const GlobalFilters&) const = default;

    // Whether events of the type pass: notes covers note on and off, pressure both kinds of
    // aftertouch; unknown events always pass.
    constexpr bool allows(MIDIEventType type) const {
        switch (type) {
        case MIDIEventType::noteOn:
        case MIDIEventType::noteOff: return notes;
        case MIDIEventType::controlChange: return controlChange;
        case MIDIEventType::pitchBend: return pitchBend;
        case MIDIEventType::polyAftertouch:
        case MIDIEventType::channelPressure: return pressure;
        case MIDIEventType::programChange: return programChange;
        case MIDIEventType::realtime: return realtime;
        case MIDIEventType::sysex: return sysex;
        case MIDIEventType::unknown: return true;
        }
        return true;
    }

    static constexpr GlobalFilters fromPersisted(const PersistedGlobalFilters& stored) {
        return {stored.notes,         stored.controlChange, stored.pitchBend, stored.pressure,
                stored.programChange, stored.realtime,      stored.sysex};
    }
    constexpr PersistedGlobalFilters persisted() const {
        return {notes, controlChange, pitchBend, pressure, programChange, realtime, sysex};
    }
};

} // namespace torvane
