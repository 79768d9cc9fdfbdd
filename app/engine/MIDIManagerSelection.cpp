// What the engine listens to: input selection, monitoring, standby and resume, and the clock
// source with its clock-only connection.
#include <algorithm>

#include "app/engine/MIDIManager.h"

namespace torvane {

namespace {

bool contains(const std::vector<MidiObjectRef>& endpoints, MidiObjectRef endpoint) {
    return std::find(endpoints.begin(), endpoints.end(), endpoint) != endpoints.end();
}

// The pointer refers into the given vector and is good only until that vector changes. The callers
// copy the source or merely test for null.
const MIDIInputSource* findByID(const std::vector<MIDIInputSource>& sources, std::int32_t id) {
    const auto found = std::find_if(sources.begin(), sources.end(), [id](const auto& s) { return s.id == id; });
    return found == sources.end() ? nullptr : &*found;
}

} // namespace

void MIDIManager::setInputSelection(std::optional<std::int32_t> identifier) {
    inputSelection.set(InputSelection::fromIdentifier(identifier));
}

// Keeps the name and identity of the chosen source. matchSavedInput uses them when the identifier
// no longer matches, and the labels use the name while the source is absent.
void MIDIManager::rememberSelectedInput(const MIDIInputSource& source) {
    selectedInputNameFallback_ = source.name;
    selectedInputIdentityFallback_ = source.identity();
}

void MIDIManager::clearInputFallbacks() {
    selectedInputNameFallback_.reset();
    selectedInputIdentityFallback_.reset();
}

// Puts the current selection into effect by dropping old connections and starting again. Each case
// must also leave monitoring, pause and the clock connection in agreement with it.
void MIDIManager::applyInputSelection() {
    isVirtualDestinationMonitoring.set(false);
    // The refresh may move the selection to a new identifier, so the selection is read only
    // afterwards.
    refreshInputSources();
    const InputSelection selection = inputSelection.get();
    switch (selection.kind()) {
    case InputSelection::Kind::virtualDestination:
        if (isMonitoring.get()) disconnectAllSources(false);
        // The remembered source no longer applies; keeping it would leave a stale name to match
        // against.
        clearInputFallbacks();
        startMonitoring();
        break;
    case InputSelection::Kind::all:
        // Needed even right after a refresh: startMonitoring returns at once when monitoring is on
        // and connections exist, so the old ones would stay.
        disconnectAllSources(true);
        startMonitoring();
        break;
    case InputSelection::Kind::endpoint:
        if (selectedInputSource()) {
            disconnectAllSources(true);
            startMonitoring();
        } else {
            if (isMonitoring.get()) disconnectAllSources(true);
            // The chosen source is absent, yet monitoring is switched on. That is what lets
            // needsSelectedInputConnection report true once the source is listed.
            isMonitoring.set(true);
            isPaused.set(false);
            isWaitingForMIDIActivity.setIfChanged(false);
            updateClockSourceConnection();
        }
        break;
    case InputSelection::Kind::none:
        if (isMonitoring.get()) disconnectAllSources(false);
        clearInputFallbacks();
        isPaused.set(false);
        updateClockSourceConnection();
        break;
    }
}

std::optional<MIDIInputSource> MIDIManager::selectedInputSource() const {
    const InputSelection selection = inputSelection.get();
    if (!selection.isEndpoint()) return std::nullopt;
    if (const MIDIInputSource* source = findByID(inputSources.get(), selection.identifier())) return *source;
    return std::nullopt;
}

bool MIDIManager::isSelectedInputUnavailable() const {
    return inputSelection->isEndpoint() && !selectedInputSource();
}

// An endpoint that is listed shows its current name, otherwise the remembered one. The result has
// no value if neither is known.
std::optional<std::string> MIDIManager::inputSelectionTitle() const {
    switch (inputSelection->kind()) {
    case InputSelection::Kind::none: return "No Input";
    case InputSelection::Kind::all: return "All Inputs";
    case InputSelection::Kind::virtualDestination: return virtualInputDisplayName;
    case InputSelection::Kind::endpoint: break;
    }
    if (auto source = selectedInputSource()) return source->name;
    return selectedInputNameFallback_;
}

// Gives a label only while a chosen endpoint is missing from the list. A remembered name "Keys"
// gives "Keys - Unavailable"; without a name the general text is used.
std::optional<std::string> MIDIManager::unavailableSavedInputLabel() const {
    if (!isSelectedInputUnavailable()) return std::nullopt;
    if (selectedInputNameFallback_ && !selectedInputNameFallback_->empty()) {
        return *selectedInputNameFallback_ + " - Unavailable";
    }
    return "Saved input - Unavailable";
}

// A saved identity settles the matter alone: if it matches no source or several, the name is not
// tried. The name counts only when no identity was saved, and two sources with the same name then
// give no match.
std::optional<MIDIInputSource> MIDIManager::matchSavedInput(const std::vector<MIDIInputSource>& sources) const {
    const auto unique = [&](auto&& matches) -> std::optional<MIDIInputSource> {
        const MIDIInputSource* match = nullptr;
        for (const MIDIInputSource& source : sources) {
            if (!matches(source)) continue;
            if (match) return std::nullopt;  // several: never guess
            match = &source;
        }
        if (match) return *match;
        return std::nullopt;
    };
    if (selectedInputIdentityFallback_) {
        const PersistedMIDIInputIdentity& saved = *selectedInputIdentityFallback_;
        return unique([&](const MIDIInputSource& source) { return source.identity() == saved; });
    }
    if (selectedInputNameFallback_ && !selectedInputNameFallback_->empty()) {
        return unique([&](const MIDIInputSource& source) { return source.name == *selectedInputNameFallback_; });
    }
    return std::nullopt;
}

void MIDIManager::startMonitoring() {
    // With monitoring on and a connection open there is nothing to start. This also leaves a
    // paused engine paused; resumeMonitoring ends a pause.
    if (isMonitoring.get() && !connectedEndpoints_.empty()) return;
    refreshInputSources();
    isMonitoring.set(true);
    isPaused.set(false);
    noteMIDIActivity(true);
    // If monitoring was already on, the refresh above may have connected the inputs, and this call
    // then returns at once.
    connectSelectedInputs();
    updateClockSourceConnection();
}

// Opens what the selection asks for and sets the state flags to match. It does nothing while any
// connection is open, so a caller that wants a change must disconnect first.
void MIDIManager::connectSelectedInputs() {
    if (!connectedEndpoints_.empty()) return;
    const InputSelection selection = inputSelection.get();
    switch (selection.kind()) {
    case InputSelection::Kind::none:
        // Nothing is selected, so monitoring is turned off even if the caller had just turned it
        // on.
        isVirtualDestinationMonitoring.set(false);
        isMonitoring.set(false);
        isPaused.set(false);
        isWaitingForMIDIActivity.setIfChanged(false);
        break;
    case InputSelection::Kind::virtualDestination:
        // Needs no connection to a source: this path leaves connectedEndpoints_ empty, and events
        // arrive through the virtual destination's own callback.
        isVirtualDestinationMonitoring.set(true);
        isMonitoring.set(true);
        isPaused.set(false);
        isWaitingForMIDIActivity.setIfChanged(true);
        break;
    case InputSelection::Kind::all: {
        isVirtualDestinationMonitoring.set(false);
        isMonitoring.set(true);
        isPaused.set(false);
        // Loops over a copy, so the loop does not depend on the published list staying unchanged
        // while connectSource updates state.
        const std::vector<MIDIInputSource> sources = inputSources.get();
        for (const MIDIInputSource& source : sources) connectSource(source);
        break;
    }
    case InputSelection::Kind::endpoint:
        isVirtualDestinationMonitoring.set(false);
        if (auto source = selectedInputSource()) {
            connectSource(*source);
        } else {
            isMonitoring.set(true);
            isPaused.set(false);
            isWaitingForMIDIActivity.setIfChanged(false);
        }
        break;
    }
}

void MIDIManager::connectSource(const MIDIInputSource& source) {
    if (source.isKnownOffline()) return;
    // The endpoint reference travels with every packet list of this connection, so the read
    // callback can tell the sources apart.
    if (!services_.midi.connectSource(inputPort_, source.endpoint, source.endpoint)) return;
    // Recorded only after the service accepted the connection, so disconnectAllSources closes just
    // what was opened. With all inputs selected, a failed source stays out of the list and the
    // next refresh tries again.
    connectedEndpoints_.push_back(source.endpoint);
    if (inputSelection->isEndpoint() && inputSelection->identifier() == source.id) rememberSelectedInput(source);
    isMonitoring.set(true);
    isPaused.set(false);
    noteMIDIActivity(true);
}

// Closes the input connections and the clock-only one and clears the tempo in either case.
// keepState decides only whether the monitoring flags survive, as needed before a reconnect. The
// pause flag is not touched.
void MIDIManager::disconnectAllSources(bool keepState) {
    for (const MidiObjectRef endpoint : connectedEndpoints_) (void)services_.midi.disconnectSource(inputPort_, endpoint);
    connectedEndpoints_.clear();
    disconnectClockEndpoint();
    resetClockTempoTracker();
    if (!keepState) {
        isVirtualDestinationMonitoring.set(false);
        isMonitoring.set(false);
        isWaitingForMIDIActivity.setIfChanged(false);
    }
}

void MIDIManager::disconnectClockEndpoint() {
    if (!connectedClockEndpoint_) return;
    (void)services_.midi.disconnectSource(inputPort_, *connectedClockEndpoint_);
    connectedClockEndpoint_.reset();
}

// A pause, not a stop: the input connections stay open and handleEvent drops what arrives. Only
// the clock-only connection is closed, and the tempo is marked as stopped.
void MIDIManager::enterStandby() {
    if (!isMonitoring.get()) return;
    isPaused.set(true);
    isWaitingForMIDIActivity.setIfChanged(false);
    disconnectClockEndpoint();
    markClockStopped();
}

void MIDIManager::resumeMonitoring() {
    if (!isMonitoring.get()) {
        startMonitoring();
        return;
    }
    // Must come before the refresh, because the connection checks and the clock connection both
    // hold back while isPaused is set.
    isPaused.set(false);
    noteMIDIActivity(true);
    refreshInputSources();
    connectSelectedInputs();
    updateClockSourceConnection();
}

void MIDIManager::stopMonitoring() {
    if (!isMonitoring.get()) return;
    disconnectAllSources(false);
    isWaitingForMIDIActivity.setIfChanged(false);
}

// The name is compared along with the identifier, so choosing a renamed source again updates the
// saved name. Choosing the same source unchanged publishes nothing.
void MIDIManager::selectClockSource(const MIDIInputSource& source) {
    const MIDIClockSourcePreference& current = selectedClockSourcePreference.get();
    if (current.sourceID == source.id && current.sourceName == source.name) return;
    selectedClockSourcePreference.set({source.id, source.name});
}

void MIDIManager::selectAnyClockSource() {
    if (!selectedClockSourcePreference->isEmpty()) selectedClockSourcePreference.set({});
}

std::optional<MIDIInputSource> MIDIManager::clockSourceInput() const {
    const auto& id = selectedClockSourcePreference->sourceID;
    if (!id) return std::nullopt;
    if (const MIDIInputSource* source = findByID(inputSources.get(), *id)) return *source;
    return std::nullopt;
}

// No label is given when no particular source is chosen or when the chosen one is listed.
std::optional<std::string> MIDIManager::unavailableClockSourceLabel() const {
    const MIDIClockSourcePreference& preference = selectedClockSourcePreference.get();
    if (!preference.sourceID || findByID(inputSources.get(), *preference.sourceID)) return std::nullopt;
    if (preference.sourceName && !preference.sourceName->empty()) return *preference.sourceName + " - Unavailable";
    return "Saved clock source - Unavailable";
}

// Keeps at most one extra connection, for a clock source that is not already an input. With A
// connected and B chosen for the clock, B gets its own connection; if the clock source is cleared,
// that connection is closed.
void MIDIManager::updateClockSourceConnection() {
    // No clock source is wanted without an input selection, during a pause, or with realtime
    // events filtered out.
    const std::optional<MIDIInputSource> clockSource =
        (!inputSelection->isNone() && !isPaused.get() && globalFilters->realtime) ? clockSourceInput() : std::nullopt;
    if (clockSource && !contains(connectedEndpoints_, clockSource->endpoint)) {
        // Already connected for the clock, so repeated refreshes do not interrupt it.
        if (connectedClockEndpoint_ == clockSource->endpoint) return;
        disconnectClockEndpoint();
        if (services_.midi.connectSource(inputPort_, clockSource->endpoint, clockSource->endpoint)) {
            // Stored only on success; after a failure it stays empty and the next call tries
            // again.
            connectedClockEndpoint_ = clockSource->endpoint;
        }
        return;
    }
    disconnectClockEndpoint();
}

// Starts over with a new tracker and publishes the inactive state, whereas markClockStopped keeps
// the tracker and publishes the state its reset returns.
void MIDIManager::resetClockTempoTracker() {
    midiClockTempoTracker_ = MIDIClockTempoTracker();
    publishClockTempoState(MIDIClockTempoState::inactive);
}

void MIDIManager::markClockStopped() {
    publishClockTempoState(midiClockTempoTracker_.reset());
}

void MIDIManager::publishClockTempoState(const MIDIClockTempoState& state) {
    // Equal states are not set again, so repeated resets do not notify observers.
    if (state == midiClockTempoState.get()) return;
    midiClockTempoState.set(state);
}

// Expects globalFilters to hold the new values already, since it compares them with the previous
// ones and updateClockSourceConnection reads them too. Only a change of the realtime filter has an
// effect.
void MIDIManager::globalFiltersDidChange(const GlobalFilters& previous) {
    const bool realtime = globalFilters->realtime;
    if (previous.realtime == realtime) return;
    if (realtime) {
        // The tempo is cleared before the clock source is connected, so that timing from before
        // the filter change does not mix with new clock messages.
        resetClockTempoTracker();
        updateClockSourceConnection();
    } else {
        disconnectClockEndpoint();
        markClockStopped();
    }
}

} // namespace torvane
