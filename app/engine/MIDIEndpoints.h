#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/persistence/PersistedMIDIInputIdentity.h"
#include "platform/midi/MidiService.h"

namespace torvane {

// One listed MIDI source with the properties the views show and the texts by which a saved input
// is found again.
struct MIDIInputSource {
    // The endpoint's unique id, or a substitute made from the endpoint reference when it has none.
    std::int32_t id = 0;
    MidiObjectRef endpoint = noMidiObject;
    std::string name;
    std::string endpointName;
    std::string manufacturer;
    std::string model;
    MidiObjectRef entity = noMidiObject;
    std::string entityName;
    MidiObjectRef device = noMidiObject;
    std::string deviceName;
    std::optional<std::int32_t> protocolID;
    std::optional<bool> isOffline;
    std::optional<bool> isPrivate;
    bool hasStableUniqueID = false;

    // The six texts that identify the source when its id has changed.
    PersistedMIDIInputIdentity identity() const {
        return {name, endpointName, manufacturer, model, entityName, deviceName};
    }
    bool isKnownOffline() const { return isOffline.value_or(false); }

    friend bool operator==(const MIDIInputSource&, const MIDIInputSource&) = default;
};

// One listed destination, a possible panic target.
struct MIDIOutputDestination {
    std::int32_t id = 0;  // 0 when the endpoint has no readable unique id
    MidiObjectRef endpoint = noMidiObject;
    std::string name;

    friend bool operator==(const MIDIOutputDestination&, const MIDIOutputDestination&) = default;
};

// The source whose MIDI clock drives the tempo; no id means clock from any source.
struct MIDIClockSourcePreference {
    std::optional<std::int32_t> sourceID;
    std::optional<std::string> sourceName;

    bool isEmpty() const { return !sourceID && !sourceName; }
    friend bool operator==(const MIDIClockSourcePreference&, const MIDIClockSourcePreference&) = default;
};

} // namespace torvane
