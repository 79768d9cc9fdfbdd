// The main-thread end of the input pipeline: tagging events with their source and routing them.
#include <algorithm>

#include "app/engine/EndpointListing.h"
#include "app/engine/MIDIManager.h"

namespace torvane {

MIDIManager::SourceInfo MIDIManager::sourceInfo(MidiObjectRef endpoint) const {
    for (const MIDIInputSource& source : inputSources.get()) {
        if (source.endpoint == endpoint) return {endpoint, source.id, source.name};
    }
    const MidiService& midi = services_.midi;
    return {endpoint, midi.integerProperty(endpoint, MidiProperty::uniqueId).value_or(0),
            endpointDisplayName(midi, endpoint, "MIDI Source")};
}

void MIDIManager::processInputPortEvents(std::vector<MIDIEvent>& events, MidiConnectionRef connection) {
    std::optional<SourceInfo> source;
    if (connection) source = sourceInfo(*connection);
    for (MIDIEvent& event : events) {
        if (source) {
            event.sourceID = source->uniqueID;
            event.sourceDisplayName = source->displayName;
        } else {
            event.sourceID.reset();
            event.sourceDisplayName.reset();
        }
        handleEvent(event, source ? &*source : nullptr);
    }
}

void MIDIManager::processVirtualDestinationEvents(std::vector<MIDIEvent>& events) {
    if (!inputSelection->isVirtualDestination() && !inputSelection->isAll()) return;
    for (MIDIEvent& event : events) {
        event.sourceID = InputSelection::virtualDestinationID;
        event.sourceDisplayName = virtualInputDisplayName;
        handleEvent(event, nullptr);
    }
}

void MIDIManager::handleEvent(const MIDIEvent& event, const SourceInfo* source) {
    if (inputSelection->isNone() || isPaused.get()) return;
    const auto isConnected = [&] {
        return !source || std::find(connectedEndpoints_.begin(), connectedEndpoints_.end(), source->endpoint) !=
                              connectedEndpoints_.end();
    };
    if (event.type == MIDIEventType::realtime) {
        // Before the connection test: a source connected for its clock alone still drives the tempo.
        handleClockMessage(event, source);
        if (!isConnected() || !globalFilters->realtime) return;
        noteMIDIActivity(false);
        return;
    }
    if (!isConnected() || !globalFilters->allows(event.type)) return;
    noteMIDIActivity(event.isNoteEvent());
}

} // namespace torvane
