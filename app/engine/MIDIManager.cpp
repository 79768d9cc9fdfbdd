#include "app/engine/MIDIManager.h"

#include <algorithm>

#include "app/engine/MIDIManagerPipeline.h"
#include "app/persistence/SettingsStore.h"
#include "app/persistence/SetupStore.h"
#include "platform/defaults/UserDefaults.h"

namespace torvane {

namespace {

constexpr std::string_view advancedMeterScalingKey = "Torvane.advancedPitchBendMeterScalingEnabled";

std::vector<ChannelState> freshChannels() {
    std::vector<ChannelState> states;
    states.reserve(MIDIManager::channelCount);
    for (std::size_t channel = 1; channel <= MIDIManager::channelCount; ++channel) {
        states.emplace_back(static_cast<std::int64_t>(channel));
    }
    return states;
}

bool storedBoolean(const UserDefaults& defaults, std::string_view key) {
    const DefaultsValue* value = defaults.find(key);
    const bool* flag = value ? value->boolean() : nullptr;
    return flag && *flag;
}

} // namespace

template <typename Task>
void MIDIManager::postToMain(Task task) {
    services_.scheduler.post([weak = std::weak_ptr(alive_), task = std::move(task)]() mutable {
        if (auto engine = weak.lock()) task(**engine);
    });
}

MIDIManager::MIDIManager(MIDIManagerServices services)
    : inputSelection(InputSelection::none()),
      channels(freshChannels()),
      services_(services),
      alive_(std::make_shared<MIDIManager*>(this)),
      pipeline_(std::make_shared<Pipeline>(services.scheduler, services.midiDispatch, services.clock, alive_)),
      globalLog_(GlobalMIDIStreamStore::create(services.scheduler)),
      watchedCCDisplay_(WatchedCCDisplayStore::create(services.scheduler)),
      expressionDisplay_(ExpressionDisplayStore::create(services.scheduler)),
      batcher_(services.scheduler, services.clock, ChannelStatesAccess::of(channels)) {
    // 1. Initial values: the stored ones from their own keys.
    UserDefaults& defaults = services_.defaults;
    selectedPanicDestinationID.set(loadSelectedPanicDestinationID());
    channelFilters.set(SettingsStore::loadChannelVisibility(defaults));
    sourcePitchBendRange.set(SettingsStore::loadPitchBendDisplayRange(defaults));
    advancedPitchBendMeterScalingEnabled.set(storedBoolean(defaults, advancedMeterScalingKey));
    pitchBendMeterDisplayRange.set(SettingsStore::loadPitchBendMeterDisplayRange(defaults));
    watchedCCNumbers.set(SettingsStore::loadWatchedCCNumbers(defaults));
    watchedCCLabelStyle.set(SettingsStore::loadWatchedCCLabelStyle(defaults));
    userMonitorSetups.set(SetupStore::loadUserSetups(defaults));
    channelLabels.set(SettingsStore::loadChannelLabels(defaults));
    // 2. Plain fields stand; from here on assignments run their steps.
    installAssignmentSteps();
    // 3. The startup state.
    applySettings(SettingsStore::loadDefaultSettings(defaults));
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
    if (inputPort_ != noMidiObject) (void)midi.dispose(inputPort_);
    if (outputPort_ != noMidiObject) (void)midi.dispose(outputPort_);
    if (virtualDestination_ != noMidiObject) (void)midi.dispose(virtualDestination_);
    if (client_ != noMidiObject) (void)midi.dispose(client_);
}

void MIDIManager::installAssignmentSteps() {
    UserDefaults& defaults = services_.defaults;
    selectedPanicDestinationID.setAfterAssign([this](const auto&) { persistSelectedPanicDestination(); });
    selectedClockSourcePreference.setAfterAssign([this](const auto&) {
        resetClockTempoTracker();
        updateClockSourceConnection();
    });
    globalFilters.setAfterAssign([this](const GlobalFilters& previous) { globalFiltersDidChange(previous); });
    sourcePitchBendRange.setAfterAssign(
        [this, &defaults](const auto&) { SettingsStore::savePitchBendDisplayRange(defaults, sourcePitchBendRange.get()); });
    pitchBendMeterDisplayRange.setAfterAssign([this, &defaults](const auto&) {
        SettingsStore::savePitchBendMeterDisplayRange(defaults, pitchBendMeterDisplayRange.get());
    });
    advancedPitchBendMeterScalingEnabled.setAfterAssign([this, &defaults](const auto&) {
        (void)defaults.set(advancedMeterScalingKey, advancedPitchBendMeterScalingEnabled.get());
    });
    channelFilters.setAfterAssign(
        [this, &defaults](const auto&) { SettingsStore::saveChannelVisibility(defaults, channelFilters.get()); });
    channelLabels.setAfterAssign(
        [this, &defaults](const auto&) { SettingsStore::saveChannelLabels(defaults, channelLabels.get()); });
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
    if (force || now - lastActivityPublishDate_ >= activityPublishInterval) {
        lastMIDIActivityAt.set(now);
        lastActivityPublishDate_ = now;
    }
    if (isWaitingForMIDIActivity.get()) isWaitingForMIDIActivity.set(false);
}

void MIDIManager::resetParsers() {
    services_.midiDispatch.post([pipeline = pipeline_] { pipeline->inputPortParsers.reset(); });
}

void MIDIManager::forgetParsersOfVanishedSources() {
    std::unordered_set<std::uint32_t> listed;
    for (const MIDIInputSource& source : inputSources.get()) listed.insert(source.endpoint);
    services_.midiDispatch.post(
        [pipeline = pipeline_, listed = std::move(listed)] { pipeline->inputPortParsers.retainOnly(listed); });
}

void MIDIManager::persistWatchedCCLabelStyle() {
    (void)services_.defaults.set("Torvane.watchedCCLabelStyle", std::string(rawValue(watchedCCLabelStyle.get())));
}

void MIDIManager::clearAllMIDIData() {
    channels.modify([](std::vector<ChannelState>& states) {
        for (ChannelState& state : states) state.clear();
    });
    globalLog_->clear();
    watchedCCDisplay_->clear();
    expressionDisplay_->clear();
    batcher_.clear();
    resetClockTempoTracker();
    noteMIDIActivity(true);
    resetParsers();
}

void MIDIManager::handleRefreshTick() {
    refreshInputSources();
    refreshOutputDestinations();
}

} // namespace torvane
