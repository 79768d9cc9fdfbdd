#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/engine/AUv3HostMIDIEventBridge.h"
#include "audiounit/engine/AUv3MonitorSettings.h"
#include "audiounit/engine/AUv3MonitorUnit.h"
#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/engine/MonitorCore.h"
#include "audiounit/engine/MonitorSnapshots.h"
#include "platform/reactive/Published.h"
#include "platform/time/Scheduler.h"
#include "platform/time/WallClock.h"

namespace torvane {

// The state behind every view of the plugin, on the message thread: the monitor core, the host-MIDI
// counters, pause and all-channels switches, the time of the last host MIDI and the settings. A
// repeating timer drains the host-MIDI bridge into the core; the channel, the all-channels mode and
// the settings are mirrored into the unit, which saves them with the host's project, and restores
// by the host are followed.
//
// The processor owns the store, so it drains while no editor is open and its unit outlives it.
// Observers hear of changes once per drain that changed the state and once per action, never once
// per event; a drain that brought nothing new tells nobody. What changes with time alone (the
// status's "Receiving", a channel's freshness) is no change of the state: the views time it
// themselves (receivingChangesAt).
class AUv3MonitorStore {
public:
    // The values the views read, one published value so that a drain is one change.
    struct State {
        MonitorCore core;
        std::uint64_t observedRawHostMIDIEventCount = 0;
        std::uint64_t observedPassedThroughHostMIDIEventCount = 0;
        std::uint64_t observedDecodedHostMIDIEventCount = 0;
        std::uint64_t observedDroppedHostMIDIEventCount = 0;
        bool isPaused = false;
        bool isAllChannelsModeEnabled = false;  // inspector build only
        std::optional<WallTime> lastHostMIDIReceivedAt;  // the last drain that brought events
        AUv3MonitorSettings monitorSettings;  // always normalised for the store's build
    };

    static constexpr Duration drainInterval = std::chrono::milliseconds(50);
    // Host MIDI within this many seconds counts as receiving.
    static constexpr double receivingForSeconds = 1.25;

    AUv3MonitorStore(AUv3ProductVariant variant, Scheduler& scheduler, const WallClock& clock);
    ~AUv3MonitorStore();
    AUv3MonitorStore(const AUv3MonitorStore&) = delete;
    AUv3MonitorStore& operator=(const AUv3MonitorStore&) = delete;

    AUv3ProductVariant productVariant() const { return variant_; }
    // The clock the store judges time by; the views take their "now" from it.
    const WallClock& clock() const { return clock_; }
    const State& state() const { return state_.get(); }
    const MonitorCore& core() const { return state_->core; }
    const AUv3MonitorSettings& monitorSettings() const { return state_->monitorSettings; }
    // Called once per change with the new state.
    [[nodiscard]] Subscription subscribe(Published<State>::Listener listener) {
        return state_.subscribe(std::move(listener));
    }
    std::uint64_t changeCount() const { return state_.changeCount(); }
    std::size_t listenerCount() const { return state_.listenerCount(); }

    // Follows the unit from now on: takes its channel, settings and all-channels mode, writes the
    // user's changes into it and hears of the host's restores. Call before the host can restore
    // anything; the unit must outlive the store.
    void connect(AUv3MonitorUnit& unit);
    AUv3MonitorUnit* audioUnit() const { return unit_; }

    // Drains the bridge every drainInterval while the store and the bridge exist.
    void startDraining(const std::shared_ptr<AUv3HostMIDIEventBridge>& bridge);
    // No drain starts after this returns (on the scheduler's thread, or with it held).
    void stopDraining() { drainTimer_.cancel(); }
    void drainHostMIDI(AUv3HostMIDIEventBridge& bridge);

    // The user's actions.
    void setPaused(bool paused);
    void selectMonitorChannel(std::int64_t channel);
    void toggleAllChannelsMode();
    void updateMonitorSettings(const AUv3MonitorSettings& settings);
    void clearMonitorState();

    // The status line.
    std::string statusText() const;
    bool isReceivingHostMIDI() const;
    // When isReceivingHostMIDI() next changes by itself, with no change of the state: none while
    // no host MIDI came or its time has passed.
    std::optional<WallTime> receivingChangesAt() const;
    bool isWaitingForHostMIDI() const;
    bool hasHeldNotes() const;

    std::vector<MIDIControllerDefinition> watchedControllerDefinitions() const;
    SelectedChannelMonitorSnapshot selectedChannelSnapshot() const;

    // The text of an event in the matrix panel's lists and the inspector's channel list.
    static std::string eventTypeLabel(const MIDIEvent& event, PitchBendDisplayRange sourceRange);
    // "· 5 · 3": the programs before the newest, at most two; none below two programs.
    static std::optional<std::string> programHistoryText(const ChannelState& state);

private:
    // Shows the unit's channel, all-channels mode and settings, as one change when any differs.
    void showUnitsValues();
    // Runs `work` on the scheduler's thread while this store exists: the unit calls from any thread.
    void onSchedulerThread(std::function<void(AUv3MonitorStore&)> work);

    const AUv3ProductVariant variant_;
    Scheduler& scheduler_;
    const WallClock& clock_;
    Published<State> state_;
    AUv3MonitorUnit* unit_ = nullptr;
    ScopedTask drainTimer_;
    // Expires with the store; tasks posted for it check it first.
    std::shared_ptr<AUv3MonitorStore*> alive_;
};

} // namespace torvane
