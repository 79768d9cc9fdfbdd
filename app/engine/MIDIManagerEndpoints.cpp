// The engine's side of the MIDI service: client, ports and virtual destination, the source and
// destination lists, and the refreshes after setup changes.
#include <algorithm>
#include <set>

#include "app/engine/EndpointListing.h"
#include "app/engine/MIDIManager.h"
#include "app/engine/MIDIManagerPipeline.h"
#include "platform/midi/MIDIPacketList.h"

namespace torvane {

namespace {
// Caps the up-front reservation, not the number of events. A list of 300 bytes reserves 300 slots
// and one of 10,000 bytes reserves 4096; the vector grows past that if it must.
constexpr std::size_t maxReservedEventsPerList = 4096;
} // namespace

// A read callback copies the bytes and queues their parsing, never blocking the service's thread;
// the parsed events reach the engine on the main thread. Events take their packets' arrival times
// (the parse time only where the service gives none): input is handed on in batches, so the parse
// time lags the arrival by up to a batch.
MidiReadCallback MIDIManager::makeReadCallback(std::shared_ptr<Pipeline> pipeline, bool isVirtualDestination) {
    // The bytes pass through three stages: copied here, parsed on the dispatch executor, and
    // handled by the engine on the scheduler. Each closure owns what it needs, because the
    // service's packet list is not used after this callback returns.
    return [pipeline = std::move(pipeline), isVirtualDestination](const MIDIPacketList& packets,
                                                                  MidiConnectionRef connection) {
        if (pipeline->engine.expired()) return;
        MIDIParserWorker::Packets packetBytes;
        std::size_t byteCount = 0;
        // Sizes are summed first so that each buffer is reserved once. The same sum later bounds
        // the event reservation.
        for (const MIDIPacket& packet : packets.packets) byteCount += packet.bytes.size();
        packetBytes.bytes.reserve(byteCount);
        packetBytes.ends.reserve(packets.packets.size());
        packetBytes.timestamps.reserve(packets.packets.size());
        for (const MIDIPacket& packet : packets.packets) packetBytes.add(packet.bytes, packet.timestamp);
        if (packetBytes.empty()) return;
        // Input to the virtual destination has no source connection. Clearing it before the
        // capture below means that the parsers and the later task both see the empty value.
        if (isVirtualDestination) connection.reset();
        pipeline->dispatch.post([pipeline, isVirtualDestination, packetBytes = std::move(packetBytes), connection,
                                 byteCount] {
            MIDIParserWorker& parsers =
                isVirtualDestination ? pipeline->virtualDestinationParsers : pipeline->inputPortParsers;
            // Room for every event of channel messages at once (a message is at least one byte;
            // long system-exclusive lists grow it instead).
            std::vector<MIDIEvent> events;
            events.reserve(std::min<std::size_t>(byteCount, maxReservedEventsPerList));
            // One parser set serves each kind of input, and the connection is handed along so that
            // the parsers can tell input port sources apart.
            parsers.parse(connection, packetBytes, pipeline->clock.now(), events);
            if (events.empty()) return;
            // Carries the weak engine reference rather than the pipeline, and owns the events. It
            // is mutable because the engine's methods tag the events in place.
            pipeline->scheduler.post([engine = pipeline->engine, isVirtualDestination, events = std::move(events),
                                      connection]() mutable {
                // The engine may have gone while the task was queued, so it is checked again here.
                // The lock holds the shared pointer cell, not the engine itself, so the engine
                // must not be destroyed while this task runs.
                auto alive = engine.lock();
                if (!alive) return;
                if (isVirtualDestination) {
                    (*alive)->processVirtualDestinationEvents(events);
                } else {
                    (*alive)->processInputPortEvents(events, connection);
                }
            });
        });
    };
}

// The client comes first because the virtual destination and both ports are created on it. If it
// fails, nothing else is attempted. pipeline_ must already exist, since the read callbacks take
// it. A port that cannot be created is stored as noMidiObject, which sendPanic tests before
// sending.
void MIDIManager::setupMIDI() {
    MidiService& midi = services_.midi;
    const std::weak_ptr<MIDIManager*> weak = alive_;
    // Notifications are passed to the scheduler instead of being handled in the service's
    // callback. The weak reference is tested now to avoid useless posts, and again when the task
    // runs.
    auto created = midi.createClient(clientName, [weak, &scheduler = services_.scheduler](MidiNotification message) {
        if (weak.expired()) return;
        scheduler.post([weak, message] {
            if (auto engine = weak.lock()) (*engine)->handleMIDINotification(message);
        });
    });
    if (!created) return;
    client_ = *created;

    createVirtualDestination();

    auto input = midi.createInputPort(client_, inputPortName, makeReadCallback(pipeline_, false));
    inputPort_ = input.valueOr(noMidiObject);

    auto output = midi.createOutputPort(client_, outputPortName);
    outputPort_ = output.valueOr(noMidiObject);
}

// Does nothing without a client or when the destination already exists, so it can be called
// repeatedly. A failed attempt leaves noMidiObject behind, and the next refreshInputSources tries
// again.
void MIDIManager::createVirtualDestination() {
    if (client_ == noMidiObject || virtualDestination_ != noMidiObject) return;
    auto created = services_.midi.createVirtualDestination(client_, virtualDestinationName,
                                                           makeReadCallback(pipeline_, true));
    virtualDestination_ = created.valueOr(noMidiObject);
}

void MIDIManager::handleMIDINotification(MidiNotification notification) {
    const auto identifier = static_cast<std::int32_t>(notification);
    // Values outside 1 to 7 are ignored; each one inside leads to the same full refresh.
    if (identifier >= 1 && identifier <= 7) handleMIDISetupChange();
}

void MIDIManager::handleMIDISetupChange() {
    refreshInputSources();
    refreshOutputDestinations();
    // Devices often settle in steps; look again a moment later. Every change gets its own look.
    const std::weak_ptr<MIDIManager*> weak = alive_;
    (void)services_.scheduler.postAfter(setupChangeSecondRefreshDelay, [weak] {
        if (auto engine = weak.lock()) {
            (*engine)->refreshInputSources();
            (*engine)->refreshOutputDestinations();
        }
    });
}

// Brings the source list, the selection and the connections back in line, in that order. Each
// later step reads what the earlier one wrote: the selection is matched against the new list, and
// the connections are compared with the possibly changed selection.
void MIDIManager::refreshInputSources() {
    createVirtualDestination();
    const std::int32_t noted = inputSelection->identifier();
    const bool wasMonitoring = isMonitoring.get();

    // Refreshed every few seconds: the views hear of it only when the list differs.
    inputSources.setIfChanged(listInputSources(services_.midi));
    // Must follow the list update, because it works from the sources that are now listed.
    forgetParsersOfVanishedSources();
    const std::vector<MIDIInputSource>& sources = inputSources.get();

    // Special identifiers do not name a listed source, so there is nothing to look up for them.
    if (!isSpecialInputIdentifier(noted)) {
        std::optional<MIDIInputSource> found;
        const auto byID = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.id == noted; });
        if (byID != sources.end()) {
            found = *byID;
        } else {
            // The identifier is gone, so the remembered identity or name is tried. If a source
            // saved under 5 comes back as 9 and matches, the selection moves to 9 and the
            // fallbacks are renewed from it.
            found = matchSavedInput(sources);
        }
        if (found) {
            if (found->id != noted) setInputSelection(found->id);
            rememberSelectedInput(*found);
        } else if (wasMonitoring) {
            // Keeping the state leaves isMonitoring on, which lets a later refresh reconnect the
            // source when it returns.
            disconnectAllSources(true);
        }
    }

    if (needsSelectedInputConnection() || connectionsNeedRefresh(sources)) {
        // Disconnecting first is required: connectSelectedInputs returns at once while
        // connectedEndpoints_ still holds anything.
        disconnectAllSources(true);
        connectSelectedInputs();
    }
    // Runs last because the clock source needs its own connection only if it is not among the
    // endpoints connected above.
    updateClockSourceConnection();
}

// A chosen destination that has left the list is reset to no value, which panicTargets reads as a
// wish for all suitable destinations. No value and -1 are kept without a lookup.
void MIDIManager::refreshOutputDestinations() {
    const std::optional<std::int32_t> noted = selectedPanicDestinationID.get();
    outputDestinations.setIfChanged(listOutputDestinations(services_.midi));
    if (noted && *noted != -1) {
        const auto& destinations = outputDestinations.get();
        const bool listed = std::any_of(destinations.begin(), destinations.end(),
                                        [&](const MIDIOutputDestination& d) { return d.id == *noted; });
        if (!listed) selectedPanicDestinationID.set(std::nullopt);
    }
}

// Covers a single selected source that is listed but not yet connected, such as one that has just
// come back. With all inputs selected, connectionsNeedRefresh finds the difference instead.
bool MIDIManager::needsSelectedInputConnection() const {
    return isMonitoring.get() && !isPaused.get() && connectedEndpoints_.empty() && inputSelection->isEndpoint() &&
           selectedInputSource().has_value();
}

// Compares what should be connected with what is. While monitoring is off or paused it reports
// false, so a refresh does not open connections then.
bool MIDIManager::connectionsNeedRefresh(const std::vector<MIDIInputSource>& sources) const {
    if (!isMonitoring.get() || isPaused.get()) return false;
    const InputSelection selection = inputSelection.get();
    if (selection.isAll()) {
        std::set<MidiObjectRef> online;
        for (const MIDIInputSource& source : sources) {
            // Known offline sources are left out because connectSource skips them. Counting them
            // would make the two sets differ at every refresh.
            if (!source.isKnownOffline()) online.insert(source.endpoint);
        }
        const std::set<MidiObjectRef> connected(connectedEndpoints_.begin(), connectedEndpoints_.end());
        // As sets, order and duplicates do not matter: sources A, B match connections B, A. If B
        // is missing from the connections, the result is true and everything is reconnected.
        return online != connected;
    }
    if (selection.isEndpoint()) {
        // The empty case belongs to needsSelectedInputConnection.
        if (connectedEndpoints_.empty()) return false;
        const auto listed = std::find_if(sources.begin(), sources.end(),
                                         [&](const auto& s) { return s.id == selection.identifier(); });
        if (listed == sources.end()) return false;
        // The same identifier can be listed with a new endpoint reference, so the endpoints are
        // compared and not only the identifiers.
        return !(connectedEndpoints_.size() == 1 && connectedEndpoints_.front() == listed->endpoint);
    }
    return false;
}

} // namespace torvane
