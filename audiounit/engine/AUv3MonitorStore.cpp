/*
 * Holds the state behind the plugin's monitor and answers what its view should show. A repeating
 * timer drains the bridge into the core and copies the queue's counters, while the unit's saved
 * state supplies the channel, the mode and the settings. The user's changes go into the state
 * first and then to the unit; a restore by the host is only read. The snapshot and status
 * functions change nothing: they derive texts and fractions from the state and the clock at the
 * time of the call.
 */
#include "audiounit/engine/AUv3MonitorStore.h"

#include <algorithm>

#include "audiounit/engine/MonitorSelectionRules.h"
#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"
#include "model/MIDIEventText.h"

namespace torvane {
namespace {

std::optional<std::uint8_t> firstByte(const MIDIEvent& event) {
    if (event.rawBytes.empty()) return std::nullopt;
    return event.rawBytes[0];
}

// Without the all-channels mode the inspector lists its channel's events and the channel-less
// messages worth seeing: transport, system exclusive and other system messages.
bool listedForChannel(const MIDIEvent& event, std::int64_t channel) {
    // An event with a channel is decided by that channel alone; the bytes matter only for the
    // rest.
    if (event.channel()) return *event.channel() == channel;
    const auto byte = firstByte(event);
    switch (event.type) {
    // Start, continue and stop. Timing clock (0xF8) and active sensing (0xFE) are realtime too,
    // but arrive so steadily that they would push everything else out of view. An event without
    // bytes has an empty byte, which equals none of these.
    case MIDIEventType::realtime: return byte == 0xFA || byte == 0xFB || byte == 0xFC;
    case MIDIEventType::sysex: return byte == 0xF0;
    case MIDIEventType::unknown: return byte && *byte >= 0xF0;
    default: return true;  // a channel kind without a channel
    }
}

// For example 64 gives about 0.504; values outside 0 to 127 are held at the ends.
double fractionOf127(std::int64_t value) { return std::clamp(static_cast<double>(value) / 127.0, 0.0, 1.0); }

MonitorEventDisplayFilters filtersOf(const AUv3MonitorSettings& settings) {
    // The flags are matched by position, so their order has to follow the members of
    // MonitorEventDisplayFilters.
    return {settings.showNoteEvents,     settings.showControlChangeEvents, settings.showProgramChangeEvents,
            settings.showPitchBendEvents, settings.showPressureEvents,     settings.showSystemEvents};
}

} // namespace

// alive_ is a token that holds the store's address. Posted work and the drain timer keep only weak
// references to it, which expire with the store. The state starts from normalised defaults, so it
// is fit for the variant before any unit is connected.
AUv3MonitorStore::AUv3MonitorStore(AUv3ProductVariant variant, Scheduler& scheduler, const WallClock& clock)
    : variant_(variant), scheduler_(scheduler), clock_(clock),
      state_(State{.monitorSettings = AUv3MonitorSettings::normalized(AUv3MonitorSettings::defaultSettings(), variant)}),
      alive_(std::make_shared<AUv3MonitorStore*>(this)) {}

AUv3MonitorStore::~AUv3MonitorStore() = default;

void AUv3MonitorStore::onSchedulerThread(std::function<void(AUv3MonitorStore&)> work) {
    // The lock keeps the token alive, not the store itself, so the store has to be destroyed on
    // the thread that runs the scheduler's work.
    scheduler_.post([alive = std::weak_ptr<AUv3MonitorStore*>(alive_), work = std::move(work)] {
        if (const auto store = alive.lock()) work(**store);
    });
}

void AUv3MonitorStore::connect(AUv3MonitorUnit& unit) {
    // A plain pointer, not ownership. Until connect is called it is null, and the setters below
    // then change the state alone.
    unit_ = &unit;
    // A restore by the host is followed, never written back: a write would tell the host of a
    // change it made itself. What is shown is what the unit holds when the store gets to it, which
    // may be a later restore or a change the user made since.
    const auto follow = [this] { onSchedulerThread([](AUv3MonitorStore& store) { store.showUnitsValues(); }); };
    // The three listeners drop the value they are handed and all lead to the same full reading of
    // the unit, so their order does not matter.
    unit.savedState().setListeners({
        [follow](std::int64_t) { follow(); },
        [follow](bool) { follow(); },
        [follow](const AUv3MonitorSettings&) { follow(); },
    });
    showUnitsValues();
}

// Needs unit_ to be set, which holds because it is reached only from connect and from the
// listeners connect installs.
void AUv3MonitorStore::showUnitsValues() {
    const AUv3SavedState& saved = unit_->savedState();
    const std::int64_t channel = saved.selectedMonitorChannel();
    // The mode needs the inspector on both sides: this store's variant and the unit's.
    const bool allChannels = variant_ == AUv3ProductVariant::inspector &&
                             unit_->productVariant() == AUv3ProductVariant::inspector && saved.allChannelsModeEnabled();
    // Normalised before the comparison, because the state holds normalised settings; raw ones
    // could differ on every call and announce a change that shows nothing new.
    const AUv3MonitorSettings settings = AUv3MonitorSettings::normalized(saved.monitorSettings(), variant_);
    const State& shown = state_.get();
    if (shown.core.selectedChannelNumber == channel && shown.isAllChannelsModeEnabled == allChannels &&
        shown.monitorSettings == settings) {
        return;
    }
    state_.modify([&](State& state) {
        state.core.selectedChannelNumber = channel;
        state.isAllChannelsModeEnabled = allChannels;
        state.monitorSettings = settings;
    });
}

void AUv3MonitorStore::startDraining(const std::shared_ptr<AUv3HostMIDIEventBridge>& bridge) {
    // The timer holds both the store and the bridge weakly, so it keeps neither alive, and a tick
    // after either is gone does nothing.
    drainTimer_ = scheduler_.repeatEvery(
        drainInterval, [alive = std::weak_ptr<AUv3MonitorStore*>(alive_),
                        weakBridge = std::weak_ptr<AUv3HostMIDIEventBridge>(bridge)] {
            const auto store = alive.lock();
            const auto source = weakBridge.lock();
            if (store && source) (*store)->drainHostMIDI(*source);
        });
}

void AUv3MonitorStore::drainHostMIDI(AUv3HostMIDIEventBridge& bridge) {
    const std::vector<MIDIEvent> events = bridge.drainEvents();
    const WallTime now = clock_.now();
    // Read after the drain, because drainEvents itself raises the decoded count; read earlier,
    // this batch would show up one tick late.
    const ZKWHostMIDIEventQueueStatistics statistics = ZKWHostMIDIEventQueueGetStatistics(bridge.queue());
    // A drain that brings nothing, counts nothing new and stops no clock changes nothing: nobody
    // is told of it.
    const State& current = state_.get();
    if (events.empty() && !current.core.isClockStale(now) && statistics.received == current.observedRawHostMIDIEventCount &&
        statistics.passedThrough == current.observedPassedThroughHostMIDIEventCount &&
        statistics.decoded == current.observedDecodedHostMIDIEventCount &&
        statistics.dropped == current.observedDroppedHostMIDIEventCount) {
        return;
    }
    state_.modify([&](State& state) {
        if (!events.empty()) {
            // Also while paused, so that the status reads "Receiving" at once on resuming.
            state.lastHostMIDIReceivedAt = now;
            // While paused the queue is still emptied, but its events do not reach the core. They
            // are gone for the monitor and are not replayed on resuming.
            if (!state.isPaused) {
                for (const MIDIEvent& event : events) state.core.apply(event, now);
            }
        }
        // Comes after the batch is applied, so clock messages that have just arrived are taken
        // into account first. It runs while paused too.
        state.core.expireStaleClock(now);
        state.observedRawHostMIDIEventCount = statistics.received;
        state.observedPassedThroughHostMIDIEventCount = statistics.passedThrough;
        state.observedDecodedHostMIDIEventCount = statistics.decoded;
        state.observedDroppedHostMIDIEventCount = statistics.dropped;
    });
}

void AUv3MonitorStore::setPaused(bool paused) {
    state_.modify([paused](State& state) { state.isPaused = paused; });
}

void AUv3MonitorStore::selectMonitorChannel(std::int64_t channel) {
    // Selecting the channel already shown stops here, so neither the observers nor the unit hear
    // of it.
    if (!isChannel(channel) || channel == state_->core.selectedChannelNumber) return;
    state_.modify([channel](State& state) { state.core.selectedChannelNumber = channel; });
    if (unit_) unit_->savedState().setSelectedMonitorChannel(channel);
}

void AUv3MonitorStore::toggleAllChannelsMode() {
    if (variant_ != AUv3ProductVariant::inspector) return;
    const bool enabled = !state_->isAllChannelsModeEnabled;
    // The state changes even when no unit is connected; only the write below depends on one.
    state_.modify([enabled](State& state) { state.isAllChannelsModeEnabled = enabled; });
    if (!unit_) return;
    // A unit of another build is given false, matching the condition under which showUnitsValues
    // would turn the mode on.
    unit_->savedState().setAllChannelsModeEnabled(unit_->productVariant() == AUv3ProductVariant::inspector && enabled);
}

void AUv3MonitorStore::updateMonitorSettings(const AUv3MonitorSettings& settings) {
    // Compared in normalised form, so a request that the build's limits reduce to the present
    // settings counts as no change.
    AUv3MonitorSettings normalized = AUv3MonitorSettings::normalized(settings, variant_);
    if (normalized == state_->monitorSettings) return;
    state_.modify([&](State& state) { state.monitorSettings = normalized; });
    // Normalised for the unit's build and stored only when different; no listener hears of it.
    if (unit_) unit_->savedState().applyMonitorSettings(normalized, false);
}

void AUv3MonitorStore::clearMonitorState() {
    // Clears the core only. The pause, the settings, the last receiving time and the counters
    // stay, so a "Warning" about dropped messages outlasts a clear.
    state_.modify([](State& state) { state.core.clear(); });
}

// The first match wins: pause hides a warning, and a warning hides the receiving state. By the
// third test the first two are ruled out, so waiting means no recent message and no held note.
std::string AUv3MonitorStore::statusText() const {
    if (state_->isPaused) return "Paused";
    if (state_->observedDroppedHostMIDIEventCount > 0) return "Warning";
    if (isWaitingForHostMIDI()) return "Waiting for Host MIDI";
    return "Receiving Host MIDI";
}

bool AUv3MonitorStore::isReceivingHostMIDI() const {
    const auto& last = state_->lastHostMIDIReceivedAt;
    if (!last) return false;
    const double since = clock_.now() - *last;
    // A negative difference means the clock was set back since the last message, which does not
    // count as receiving.
    return since >= 0.0 && since < receivingForSeconds;
}

// Gives the time at which isReceivingHostMIDI will next change its answer, if no more messages
// come. With the last message at 100, a clock at 98 gives 100, a clock at 100 gives 100 plus
// receivingForSeconds, and once that has passed there is nothing left to wait for.
std::optional<WallTime> AUv3MonitorStore::receivingChangesAt() const {
    const auto& last = state_->lastHostMIDIReceivedAt;
    if (!last) return std::nullopt;
    const double since = clock_.now() - *last;
    if (since < 0.0) return *last;  // the clock went back: receiving once it is there again
    if (since < receivingForSeconds) return *last + receivingForSeconds;
    return std::nullopt;
}

// A held note counts as activity: a long note sends nothing between its start and its end, and the
// status should not fall back to waiting meanwhile.
bool AUv3MonitorStore::isWaitingForHostMIDI() const {
    return !state_->isPaused && state_->observedDroppedHostMIDIEventCount == 0 && !isReceivingHostMIDI() &&
           !hasHeldNotes();
}

bool AUv3MonitorStore::hasHeldNotes() const {
    // Other variants report no held notes, so their status rests on the time of the last message
    // alone.
    if (variant_ != AUv3ProductVariant::inspector) return false;
    return ChannelState::hasHeldNotes(state_->core.channelStates, state_->core.selectedChannelNumber,
                                      state_->isAllChannelsModeEnabled);
}

std::vector<MIDIControllerDefinition> AUv3MonitorStore::watchedControllerDefinitions() const {
    std::vector<MIDIControllerDefinition> definitions;
    definitions.reserve(state_->monitorSettings.watchedCCNumbers.size());
    // The definitions keep the order of the settings' list.
    for (const std::int64_t number : state_->monitorSettings.watchedCCNumbers) {
        definitions.push_back(MIDIControllerDefinition::forNumber(number));
    }
    return definitions;
}

std::string AUv3MonitorStore::eventTypeLabel(const MIDIEvent& event, PitchBendDisplayRange sourceRange) {
    const auto byte = firstByte(event);
    switch (event.type) {
    case MIDIEventType::unknown: return byte && *byte >= 0xF0 ? "System" : "Unknown";
    case MIDIEventType::sysex:
        // An event of this type that does not begin with 0xF0 gets the general label; a complete
        // one of 12 bytes reads "SysEx 12 bytes".
        if (byte != 0xF0) return "System";
        return "SysEx " + std::to_string(event.rawBytes.size()) + " bytes";
    default: return compactText(event, sourceRange);
    }
}

std::optional<std::string> AUv3MonitorStore::programHistoryText(const ChannelState& state) {
    const auto& history = state.programChangeHistory;
    if (history.size() < 2) return std::nullopt;
    std::string text;
    // Entry 0 is skipped and at most the next two are shown: a history of 12, 7, 3, 1 gives "· 7 ·
    // 3".
    for (std::size_t i = 1; i < history.size() && i <= 2; ++i) {
        if (i > 1) text += ' ';
        text += "\u00B7 ";
        text += std::to_string(history[i]);
    }
    return text;
}

SelectedChannelMonitorSnapshot AUv3MonitorStore::selectedChannelSnapshot() const {
    const State& state = state_.get();
    const MonitorCore& core = state.core;
    const AUv3MonitorSettings& settings = state.monitorSettings;
    const bool allChannels = state.isAllChannelsModeEnabled;
    const std::int64_t channel = core.selectedChannelNumber;
    // Read once, so the whole snapshot describes a single moment.
    const WallTime now = clock_.now();

    SelectedChannelMonitorSnapshot snapshot;
    snapshot.selectedChannelNumber = channel;
    snapshot.channelLabel = lookupChannelLabel(channel, settings.channelLabels);
    snapshot.showsChannelIdentity = false;
    snapshot.showsPersistentChannelState = !allChannels;
    snapshot.channelState = core.selectedChannelState();
    // Refers to the snapshot's own copy, so the texts below are derived from the same channel
    // state that the snapshot carries.
    const ChannelState& s = snapshot.channelState;
    snapshot.isPaused = state.isPaused;
    snapshot.isFresh =
        s.activityTimestamp && now - *s.activityTimestamp < SelectedChannelMonitorSnapshot::freshForSeconds;
    snapshot.hasHeldNotes = !s.heldNotes.empty();
    snapshot.activityIntensity = s.activityIntensity;
    snapshot.noteStatusLabel = core.noteStatusLabel();
    // "--" stands for no note; noteValue then keeps its initial value.
    if (std::string note = s.displayNoteName(); note != "--") snapshot.noteValue = std::move(note);
    snapshot.heldSummary = core.heldNoteSummary();
    snapshot.programChangePrimaryText = s.programChange ? "PC " + std::to_string(*s.programChange) : "PC \u2014";
    snapshot.programChangeHistoryText = programHistoryText(s);

    // The first held note comes before the last played velocity, and the channel's plain velocity
    // is used only when both are absent. With none of them the velocity fields stay untouched.
    const std::optional<std::int64_t> velocity =
        !s.heldNotes.empty() ? std::optional<std::int64_t>(s.heldNotes.front().velocity)
                             : (s.lastPlayedVelocity ? s.lastPlayedVelocity : s.velocity);
    if (velocity) {
        snapshot.velocityValue = std::to_string(*velocity);
        snapshot.velocityFraction = fractionOf127(*velocity);
    }
    snapshot.pitchBendDisplayText = core.pitchBendDisplayText(settings.sourcePitchBendRange);
    snapshot.pitchBendFraction = meterFraction(s.pitchBend, settings.sourcePitchBendRange,
                                               settings.advancedPitchBendMeterScalingEnabled,
                                               settings.pitchBendMeterDisplayRange);
    if (s.pressure) {
        snapshot.pressureValue = std::to_string(*s.pressure);
        snapshot.pressureFraction = fractionOf127(*s.pressure);
    }

    for (auto& definition : core.watchedControllerRows(settings.watchedCCNumbers, true)) {
        const auto found = s.watchedCCValues.find(definition.number);
        // A controller with no value found still gets its row, with an empty value.
        const std::optional<std::int64_t> value =
            found == s.watchedCCValues.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
        std::string label = shortControllerLabel(definition.number, settings.watchedCCLabelStyle);
        // The definition is moved last, after its number has served the lookup and the label.
        snapshot.watchedControllerRows.push_back({std::move(definition), std::move(label), value});
    }

    snapshot.rollingEventRows.reserve(core.rollingEvents.size());
    for (const MIDIEvent& event : core.rollingEvents) {
        // Only the single-channel list is filtered, so the rows can be fewer than the space
        // reserved.
        if (!allChannels && !listedForChannel(event, channel)) continue;
        std::string text;
        // The channel is named only where several are mixed: an event on channel 3 starts with "Ch
        // 3", while one without a channel takes the plain label even in this mode.
        if (allChannels && event.channel()) {
            text = "Ch " + std::to_string(*event.channel()) + ' ' +
                   compactMonitorText(event, settings.sourcePitchBendRange);
        } else {
            text = eventTypeLabel(event, settings.sourcePitchBendRange);
        }
        snapshot.rollingEventRows.push_back({event, std::move(text)});
    }
    // The filters are handed over, not applied: the rows above also include kinds of event the
    // user has switched off.
    snapshot.eventDisplayFilters = filtersOf(settings);
    snapshot.emptyEventListText =
        allChannels ? "No MIDI events yet" : "No Ch. " + std::to_string(channel) + " events yet";
    return snapshot;
}

} // namespace torvane
