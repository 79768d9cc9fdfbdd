// The main-thread end of the input pipeline: tagging events with their source and routing them.
#include <algorithm>

#include "app/engine/EndpointListing.h"
#include "app/engine/MIDIManager.h"

namespace torvane {

// Remembers the last listed source, since consecutive batches often share one. The entry holds
// only while the list's change count is the same, so a rename or a new identifier in the list is
// picked up on the next call.
MIDIManager::SourceInfo MIDIManager::sourceInfo(MidiObjectRef endpoint) const {
    const std::uint64_t listRevision = inputSources.changeCount();
    if (lastListedSource_ && lastListedSource_->info.endpoint == endpoint && lastListedSource_->listRevision == listRevision) {
        return lastListedSource_->info;
    }
    for (const MIDIInputSource& source : inputSources.get()) {
        if (source.endpoint == endpoint) {
            lastListedSource_ = ListedSource{listRevision, {endpoint, source.id, internedSourceName(endpoint, source.name)}};
            return lastListedSource_->info;
        }
    }
    // The endpoint is not in the list, for example because it vanished while its events were
    // queued. The service is asked directly and the answer is not cached; a missing identifier
    // becomes 0.
    const MidiService& midi = services_.midi;
    return {endpoint, midi.integerProperty(endpoint, MidiProperty::uniqueId).value_or(0),
            internedSourceName(endpoint, endpointDisplayName(midi, endpoint, "MIDI Source"))};
}

// Keeps one interned text per endpoint and makes a new one only when the name differs. The first
// use of an endpoint creates an empty entry, which the test below then fills.
InternedText MIDIManager::internedSourceName(MidiObjectRef endpoint, std::string_view name) const {
    InternedText& interned = sourceNames_[endpoint];
    if (!interned || interned.view() != name) interned = InternedText(name);
    return interned;
}

void MIDIManager::processInputPortEvents(std::vector<MIDIEvent>& events, MidiConnectionRef connection) {
    std::optional<SourceInfo> source;
    // A batch comes from one connection, so the source is looked up once for all its events.
    if (connection) source = sourceInfo(*connection);
    for (MIDIEvent& event : events) {
        if (source) {
            event.sourceID = source->uniqueID;
            event.sourceDisplayName = source->displayName;
        } else {
            // Without a connection the source fields are cleared, and the null source passed below
            // skips the connection test in handleEvent.
            event.sourceID.reset();
            event.sourceDisplayName.reset();
        }
        handleEvent(event, source ? &*source : nullptr);
    }
}

void MIDIManager::processVirtualDestinationEvents(std::vector<MIDIEvent>& events) {
    // The virtual destination can receive data whatever is selected, so the whole batch is dropped
    // here unless the selection includes it.
    if (!inputSelection->isVirtualDestination() && !inputSelection->isAll()) return;
    for (MIDIEvent& event : events) {
        event.sourceID = InputSelection::virtualDestinationID;
        event.sourceDisplayName = virtualInputName_;
        handleEvent(event, nullptr);
    }
}

// The gates run in a fixed order: selection and pause, then clock handling, connection, global
// filters and channel range. Only events that pass them all reach routeChannelEvent.
void MIDIManager::handleEvent(const MIDIEvent& event, const SourceInfo* source) {
    if (inputSelection->isNone() || isPaused.get()) return;
    const auto isConnected = [&] {
        // A null source counts as connected. For a real one this test rejects events still queued
        // from an endpoint that has since been disconnected.
        return !source || std::find(connectedEndpoints_.begin(), connectedEndpoints_.end(), source->endpoint) !=
                              connectedEndpoints_.end();
    };
    if (event.type == MIDIEventType::realtime) {
        // Before the connection test: a source connected for its clock alone still drives the tempo.
        handleClockMessage(event, source);
        if (!isConnected() || !globalFilters->realtime) return;
        noteMIDIActivity(false);
        routeToLog(event);
        return;
    }
    if (!isConnected() || !globalFilters->allows(event.type)) return;
    noteMIDIActivity(event.isNoteEvent());
    // System-exclusive events carry no channel, so they are logged before the channel test below
    // would drop them.
    if (event.type == MIDIEventType::sysex) {
        routeToLog(event);
        return;
    }
    // Guards both the dereference in routeChannelEvent and the index: channels count from 1 and
    // indexes from 0, so channel 16 becomes index 15.
    if (!event.channel() || *event.channel() < 1 || *event.channel() > static_cast<std::int64_t>(channels->size())) return;
    routeChannelEvent(event, static_cast<std::size_t>(*event.channel() - 1));
}

void MIDIManager::routeToLog(const MIDIEvent& event) { globalLog_->append(event); }

// Notes, program changes and controller 64 are applied at once, then logged. The remaining types
// are logged and queued in the batcher, with their latest values sent to the display stores first.
// The caller must have checked that the event has a valid channel.
void MIDIManager::routeChannelEvent(const MIDIEvent& event, std::size_t channelIndex) {
    const std::int64_t channel = *event.channel();
    // Each control change with a number and a value is passed on here, controller 64 included,
    // because this comes before the early returns below.
    if (event.type == MIDIEventType::controlChange && event.controllerNumber() && event.controllerValue()) {
        watchedCCDisplay_->update(*event.controllerValue(), *event.controllerNumber(), channel);
    }
    switch (event.type) {
    case MIDIEventType::noteOn:
    case MIDIEventType::noteOff:
    case MIDIEventType::programChange:
        applyEventNow(event, channelIndex);
        routeToLog(event);
        return;
    case MIDIEventType::controlChange:
        if (event.controllerNumber() == 64) {
            applyEventNow(event, channelIndex);
            routeToLog(event);
            return;
        }
        // Other controllers leave the switch and take the batched path.
        break;
    case MIDIEventType::pitchBend:
        if (event.pitchBend()) expressionDisplay_->update(*event.pitchBend(), channel, ExpressionDisplayStore::Field::pitchBend);
        break;
    case MIDIEventType::polyAftertouch:
    case MIDIEventType::channelPressure:
        if (event.pressure()) expressionDisplay_->update(*event.pressure(), channel, ExpressionDisplayStore::Field::pressure);
        break;
    default: break;
    }
    // Picks just one of the two queues, so an event is not queued twice. The log receives it
    // either way.
    const bool backfill = usesDisplayBackfill(event);
    routeToLog(event);
    if (backfill) {
        batcher_.enqueueDisplayBackfill(event);
    } else {
        batcher_.enqueueVisualEvent(event);
    }
}

// Reads the watched list for each event, so a changed list applies from the next event on.
bool MIDIManager::usesDisplayBackfill(const MIDIEvent& event) const {
    return ChannelUpdateBatcher::usesDisplayBackfill(event, watchedCCNumbers.get());
}

void MIDIManager::applyEventNow(const MIDIEvent& event, std::size_t channelIndex) {
    batcher_.applyEventNow(event, channelIndex);
}

} // namespace torvane
