/*
 * Brings the engine up, keeps its periodic work running and takes it down. Construction loads
 * stored values, installs the steps that run on later assignments, applies the default settings,
 * and only then sets up MIDI, the endpoint lists and the timers. Parser work is posted to the
 * dispatch executor with a shared pipeline, while posted tasks and timers that call the engine
 * hold alive_ weakly and do nothing once it has expired.
 */
#include "app/engine/MIDIManager.h"

#include <algorithm>

#include "app/engine/MIDIManagerPipeline.h"

namespace torvane {

namespace {

// Channel numbers start at 1 while indices start at 0, so channel 1 sits at index 0 and channel 16
// at index 15.
std::vector<ChannelState> freshChannels() {
    std::vector<ChannelState> states;
    states.reserve(MIDIManager::channelCount);
    for (std::size_t channel = 1; channel <= MIDIManager::channelCount; ++channel) {
        states.emplace_back(static_cast<std::int64_t>(channel));
    }
    return states;
}

} // namespace

// Locking keeps alive only the cell that holds the engine's pointer, not the engine. That is
// enough because tasks and the destructor run on the same thread, so the engine cannot go away in
// the middle of a task.
template <typename Task>
void MIDIManager::postToMain(Task task) {
    services_.scheduler.post([weak = std::weak_ptr(alive_), task = std::move(task)]() mutable {
        if (auto engine = weak.lock()) task(**engine);
    });
}

// Members are built in declaration order, which puts channels before the batcher that refers to it
// and alive_ before the pipeline that takes it. Reordering the fields in the class would break
// this.
MIDIManager::MIDIManager(MIDIManagerServices services)
    : inputSelection(InputSelection::none()),
      channels(freshChannels()),
      services_(services),
      settingsStore_(services.defaults),
      setupStore_(services.defaults),
      alive_(std::make_shared<MIDIManager*>(this)),
      pipeline_(std::make_shared<Pipeline>(services.scheduler, services.midiDispatch, services.clock, alive_)),
      globalLog_(GlobalMIDIStreamStore::create(services.scheduler)),
      watchedCCDisplay_(WatchedCCDisplayStore::create(services.scheduler)),
      expressionDisplay_(ExpressionDisplayStore::create(services.scheduler)),
      batcher_(services.scheduler, services.clock, ChannelStatesAccess::of(channels)) {
    // 1. Initial values: the stored ones from their own keys.
    selectedPanicDestinationID.set(loadSelectedPanicDestinationID());
    // No assignment steps are installed yet, so setting these values does not write them straight
    // back to the store.
    channelFilters.set(settingsStore_.loadChannelVisibility());
    sourcePitchBendRange.set(settingsStore_.loadPitchBendDisplayRange());
    advancedPitchBendMeterScalingEnabled.set(settingsStore_.loadAdvancedPitchBendMeterScalingEnabled());
    pitchBendMeterDisplayRange.set(settingsStore_.loadPitchBendMeterDisplayRange());
    watchedCCNumbers.set(settingsStore_.loadWatchedCCNumbers());
    watchedCCLabelStyle.set(settingsStore_.loadWatchedCCLabelStyle());
    userMonitorSetups.set(setupStore_.loadUserSetups());
    channelLabels.set(settingsStore_.loadChannelLabels());
    // 2. Plain fields stand; from here on assignments run their steps.
    installAssignmentSteps();
    // 3. The startup state.
    applySettings(settingsStore_.loadDefaultSettings());
    // 4.
    activeMonitorSetupID.set(std::nullopt);
    // 5.-8.
    setupMIDI();
    refreshInputSources();
    refreshOutputDestinations();
    scheduleTimers();
    // 9.
    if (autoStartMonitoring.get() && !isMonitoring.get()) startMonitoring();
}

MIDIManager::~MIDIManager() {
    // Tasks already posted find the engine gone from here on.
    alive_.reset();
    refreshTimer_.cancel();
    inactivityTimer_.cancel();
    MidiService& midi = services_.midi;
    // The ports and the virtual destination go before the client. References still equal to
    // noMidiObject are skipped, and results are ignored because nothing could act on them here.
    if (inputPort_ != noMidiObject) (void)midi.dispose(inputPort_);
    if (outputPort_ != noMidiObject) (void)midi.dispose(outputPort_);
    if (virtualDestination_ != noMidiObject) (void)midi.dispose(virtualDestination_);
    if (client_ != noMidiObject) (void)midi.dispose(client_);
}

void MIDIManager::installAssignmentSteps() {
    // Failed writes change nothing the engine shows; the value in memory stands.
    selectedPanicDestinationID.setAfterAssign([this](const auto&) { persistSelectedPanicDestination(); });
    // Ticks from the former source must not count towards the new one's tempo, so the tracker is
    // reset before the connection changes.
    selectedClockSourcePreference.setAfterAssign([this](const auto&) {
        resetClockTempoTracker();
        updateClockSourceConnection();
    });
    globalFilters.setAfterAssign([this](const GlobalFilters& previous) { globalFiltersDidChange(previous); });
    sourcePitchBendRange.setAfterAssign(
        [this](const auto&) { (void)settingsStore_.savePitchBendDisplayRange(sourcePitchBendRange.get()); });
    pitchBendMeterDisplayRange.setAfterAssign(
        [this](const auto&) { (void)settingsStore_.savePitchBendMeterDisplayRange(pitchBendMeterDisplayRange.get()); });
    advancedPitchBendMeterScalingEnabled.setAfterAssign([this](const auto&) {
        (void)settingsStore_.saveAdvancedPitchBendMeterScalingEnabled(advancedPitchBendMeterScalingEnabled.get());
    });
    channelFilters.setAfterAssign(
        [this](const auto&) { (void)settingsStore_.saveChannelVisibility(channelFilters.get()); });
    channelLabels.setAfterAssign([this](const auto&) { (void)settingsStore_.saveChannelLabels(channelLabels.get()); });
}

void MIDIManager::scheduleTimers() {
    const std::weak_ptr<MIDIManager*> weak = alive_;
    refreshTimer_ = services_.scheduler.repeatEvery(refreshInterval, [weak] {
        if (auto engine = weak.lock()) (*engine)->handleRefreshTick();
    });
    inactivityTimer_ = services_.scheduler.repeatEvery(inactivityTickInterval, [weak] {
        if (auto engine = weak.lock()) (*engine)->handleInactivityTick();
    });
}

// A channel without an entry counts as visible: an empty map gives 16, and a map that only hides
// channel 3 gives 15.
int MIDIManager::visibleChannelCount() const {
    int count = 0;
    for (std::int64_t channel = 1; channel <= static_cast<std::int64_t>(channelCount); ++channel) {
        const auto found = channelFilters->find(channel);
        if (found == channelFilters->end() || found->second.isVisible) ++count;
    }
    return count;
}

void MIDIManager::noteMIDIActivity(bool force) {
    const WallTime now = services_.clock.now();
    // After a publication at 10.00 s, unforced events at 10.10 and 10.20 publish nothing and one
    // at 10.25 does. A forced call restarts this interval too.
    if (force || now - lastActivityPublishDate_ >= activityPublishInterval) {
        lastMIDIActivityAt.set(now);
        lastActivityPublishDate_ = now;
    }
    if (isWaitingForMIDIActivity.get()) isWaitingForMIDIActivity.set(false);
}

void MIDIManager::resetParsers() {
    // The parsers are used on the dispatch executor, so they are reset there. The task shares
    // ownership of the pipeline and can run even after the engine is gone.
    services_.midiDispatch.post([pipeline = pipeline_] { pipeline->inputPortParsers.reset(); });
}

void MIDIManager::forgetParsersOfVanishedSources() {
    std::unordered_set<std::uint32_t> listed;
    // The references are copied here because inputSources belongs to the main thread and the
    // posted task must not read it.
    for (const MIDIInputSource& source : inputSources.get()) listed.insert(source.endpoint);
    services_.midiDispatch.post(
        [pipeline = pipeline_, listed = std::move(listed)] { pipeline->inputPortParsers.retainOnly(listed); });
}

void MIDIManager::persistWatchedCCLabelStyle() {
    (void)settingsStore_.saveWatchedCCLabelStyle(watchedCCLabelStyle.get());
}

void MIDIManager::clearAllMIDIData() {
    channels.modify([](std::vector<ChannelState>& states) {
        for (ChannelState& state : states) state.clear();
    });
    globalLog_->clear();
    watchedCCDisplay_->clear();
    expressionDisplay_->clear();
    // Updates still waiting in a batch would otherwise be applied to the channels just emptied.
    batcher_.clear();
    resetClockTempoTracker();
    // Clearing counts as activity, so the ten seconds before the waiting state begin anew.
    noteMIDIActivity(true);
    resetParsers();
}

void MIDIManager::handleRefreshTick() {
    refreshInputSources();
    refreshOutputDestinations();
}

} // namespace torvane
