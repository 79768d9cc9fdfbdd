#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/ChannelUpdateBatcher.h"
#include "app/engine/EngineProperty.h"
#include "app/engine/ExpressionDisplayStore.h"
#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/engine/InputSelection.h"
#include "app/engine/MIDIEndpoints.h"
#include "app/engine/WatchedCCDisplayStore.h"
#include "app/persistence/AppSettings.h"
#include "app/persistence/ChannelFilter.h"
#include "app/persistence/ChannelGridLayout.h"
#include "app/persistence/ChannelOrder.h"
#include "app/persistence/GlobalFilters.h"
#include "app/persistence/GuitarModeSettings.h"
#include "app/persistence/PersistedMIDIInputIdentity.h"
#include "app/persistence/SettingsStore.h"
#include "app/persistence/SetupStore.h"
#include "app/persistence/TorvaneSetup.h"
#include "app/persistence/WatchedCCLabelStyle.h"
#include "model/ChannelState.h"
#include "model/MIDIClockTempoState.h"
#include "model/MIDIClockTempoTracker.h"
#include "model/MIDIDisplayMode.h"
#include "model/MIDIEvent.h"
#include "model/PitchBendDisplayRange.h"
#include "model/InternedText.h"
#include "platform/midi/MidiService.h"
#include "platform/time/Scheduler.h"
#include "platform/time/SerialExecutor.h"
#include "platform/time/Uuid.h"
#include "platform/time/WallClock.h"
#include "platform/time/WallTime.h"

namespace torvane {

class UserDefaults;

// What the engine runs on. All of them must outlive the engine; the MIDI dispatch executor must
// also be drained (destroyed) before the scheduler, since its tasks post to the scheduler.
struct MIDIManagerServices {
    Scheduler& scheduler;        // the main thread
    SerialExecutor& midiDispatch;  // parses incoming bytes, one task at a time
    MidiService& midi;
    UserDefaults& defaults;
    const WallClock& clock;
};

// The application's engine and the one owner of its live state: the MIDI client, ports and
// virtual destination, the source and destination lists, what is monitored, the sixteen channel
// states, the clock tempo and the display settings the views bind to. Creating it starts it;
// destroying it stops it.
//
// Threads: everything here belongs to the scheduler's (main) thread, where the engine is created,
// used and destroyed. The MIDI service's callbacks and the parse tasks on the dispatch executor
// reach it only through tasks posted to the main thread, which do nothing once it is gone.
class MIDIManager {
public:
    using InputSelection = torvane::InputSelection;

    static constexpr std::size_t channelCount = 16;
    static constexpr double activityPublishInterval = 0.25;
    static constexpr Duration refreshInterval = std::chrono::seconds(5);
    static constexpr Duration inactivityTickInterval = std::chrono::seconds(1);
    static constexpr Duration setupChangeSecondRefreshDelay = std::chrono::milliseconds(350);

    static constexpr const char* clientName = "Torvane Client";
    static constexpr const char* inputPortName = "Torvane Input";
    static constexpr const char* outputPortName = "Torvane Panic Output";
    static constexpr const char* virtualInputDisplayName = "Torvane Virtual Input";

    explicit MIDIManager(MIDIManagerServices services);
    ~MIDIManager();
    MIDIManager(const MIDIManager&) = delete;
    MIDIManager& operator=(const MIDIManager&) = delete;

    // Published state, in the order the views know it. Assigning selectedPanicDestinationID,
    // selectedClockSourcePreference, globalFilters, sourcePitchBendRange,
    // pitchBendMeterDisplayRange, advancedPitchBendMeterScalingEnabled, channelFilters or
    // channelLabels also stores or applies the new value; the others only publish it.
    EngineProperty<std::vector<MIDIInputSource>> inputSources;
    EngineProperty<std::vector<MIDIOutputDestination>> outputDestinations;
    EngineProperty<InputSelection> inputSelection;
    // Absent: all destinations; -1: none; otherwise a destination's unique id.
    EngineProperty<std::optional<std::int32_t>> selectedPanicDestinationID;
    EngineProperty<bool> isMonitoring{false};
    EngineProperty<bool> isPaused{false};
    EngineProperty<std::vector<ChannelState>> channels;
    EngineProperty<GlobalFilters> globalFilters;
    EngineProperty<std::map<std::int64_t, ChannelFilter>> channelFilters;
    EngineProperty<GuitarModeSettings> guitarMode;
    EngineProperty<MIDIDisplayMode> displayMode{MIDIDisplayMode::humanReadable};
    EngineProperty<PitchBendDisplayRange> sourcePitchBendRange;
    EngineProperty<bool> advancedPitchBendMeterScalingEnabled{false};
    EngineProperty<PitchBendDisplayRange> pitchBendMeterDisplayRange;
    EngineProperty<ChannelGridLayout> layoutMode{ChannelGridLayout::twoByEight};
    EngineProperty<ChannelOrder> channelOrder{ChannelOrder::ascending};
    EngineProperty<bool> showChannelNumbers{true};
    EngineProperty<bool> showGlobalLog{true};
    EngineProperty<bool> showChannelEventLists{true};
    EngineProperty<std::vector<std::int64_t>> watchedCCNumbers;
    EngineProperty<WatchedCCLabelStyle> watchedCCLabelStyle;
    EngineProperty<std::uint64_t> userPresetLayoutRefitRevision{0};
    EngineProperty<std::vector<TorvaneSetup>> userMonitorSetups;
    EngineProperty<std::optional<Uuid>> activeMonitorSetupID;
    EngineProperty<std::optional<WallTime>> lastMIDIActivityAt;
    EngineProperty<bool> isWaitingForMIDIActivity{false};
    EngineProperty<bool> isVirtualDestinationMonitoring{false};
    EngineProperty<MIDIClockTempoState> midiClockTempoState{MIDIClockTempoState::inactive};
    EngineProperty<std::uint64_t> clockBeatPulseID{0};
    EngineProperty<MIDIClockSourcePreference> selectedClockSourcePreference;
    EngineProperty<bool> autoStartMonitoring{true};
    EngineProperty<std::map<std::int64_t, std::string>> channelLabels;

    // --- MIDI objects and connections (read-only views of plain fields)
    MidiObjectRef client() const { return client_; }
    MidiObjectRef inputPort() const { return inputPort_; }
    MidiObjectRef outputPort() const { return outputPort_; }
    MidiObjectRef virtualDestination() const { return virtualDestination_; }
    const std::vector<MidiObjectRef>& connectedEndpoints() const { return connectedEndpoints_; }
    std::optional<MidiObjectRef> connectedClockEndpoint() const { return connectedClockEndpoint_; }
    const std::optional<std::string>& selectedInputNameFallback() const { return selectedInputNameFallback_; }
    const std::optional<PersistedMIDIInputIdentity>& selectedInputIdentityFallback() const {
        return selectedInputIdentityFallback_;
    }

    // --- State and lifecycle
    // Channels 1...16 without a filter or with a visible one.
    int visibleChannelCount() const;
    // Records activity now: publishes the time when forced or 0.25 s after the last one, and
    // always ends the waiting-for-activity state.
    void noteMIDIActivity(bool force);
    // Queues a reset of the input port's parsers on the dispatch executor.
    void resetParsers();
    void persistWatchedCCLabelStyle();

    // --- Endpoint lists
    void refreshInputSources();
    void refreshOutputDestinations();

    // --- Input selection and monitoring
    void setInputSelection(std::optional<std::int32_t> identifier);
    void applyInputSelection();
    std::optional<MIDIInputSource> selectedInputSource() const;
    bool isSelectedInputUnavailable() const;
    std::optional<std::string> inputSelectionTitle() const;
    std::optional<std::string> unavailableSavedInputLabel() const;
    // The one source in `sources` that matches the saved input's identity (or, without one, its
    // name); nothing when none or several do.
    std::optional<MIDIInputSource> matchSavedInput(const std::vector<MIDIInputSource>& sources) const;

    void startMonitoring();
    void connectSelectedInputs();
    void connectSource(const MIDIInputSource& source);
    void disconnectAllSources(bool keepState);
    void enterStandby();
    void resumeMonitoring();
    void stopMonitoring();

    // --- Clock source
    void selectClockSource(const MIDIInputSource& source);
    // Follow clock from any source.
    void selectAnyClockSource();
    std::optional<MIDIInputSource> clockSourceInput() const;
    std::optional<std::string> unavailableClockSourceLabel() const;
    void updateClockSourceConnection();
    void resetClockTempoTracker();
    void markClockStopped();
    void globalFiltersDidChange(const GlobalFilters& previous);
    const MIDIClockTempoTracker& clockTempoTracker() const { return midiClockTempoTracker_; }

    // --- Panic
    void sendPanic();
    std::vector<MIDIOutputDestination> panicTargets() const;
    void persistSelectedPanicDestination();
    std::optional<std::int32_t> loadSelectedPanicDestinationID() const;

    // --- Incoming events: where parsed batches arrive on the main thread. Each event is tagged with
    // its source (in place) and routed to the clock, the stores, the channels and the log.
    void processInputPortEvents(std::vector<MIDIEvent>& events, MidiConnectionRef connection);
    void processVirtualDestinationEvents(std::vector<MIDIEvent>& events);

    // --- Display stores and channel batching
    // Never replaced; views may keep them.
    GlobalMIDIStreamStore& globalLog() const { return *globalLog_; }
    WatchedCCDisplayStore& watchedCCDisplay() const { return *watchedCCDisplay_; }
    ExpressionDisplayStore& expressionDisplay() const { return *expressionDisplay_; }
    std::shared_ptr<GlobalMIDIStreamStore> sharedGlobalLog() const { return globalLog_; }
    std::shared_ptr<WatchedCCDisplayStore> sharedWatchedCCDisplay() const { return watchedCCDisplay_; }
    std::shared_ptr<ExpressionDisplayStore> sharedExpressionDisplay() const { return expressionDisplay_; }
    const ChannelUpdateBatcher& channelBatcher() const { return batcher_; }
    // Whether a channel event waits in the 100 ms batch (pitch bend, pressure, watched controllers).
    bool usesDisplayBackfill(const MIDIEvent& event) const;
    // Applies the event to the channel at the index at once, after the pending 16 ms batch.
    void applyEventNow(const MIDIEvent& event, std::size_t channelIndex);
    // Empties channels, log, meters, batches and tempo, and resets the input parsers; settings,
    // connections and monitoring stay.
    void clearAllMIDIData();

    // --- Activity and clock time-outs (run once a second by the engine's timer)
    void handleInactivityTick();
    void checkMIDIActivity(WallTime now);
    void checkClockTimeout(WallTime now);

    // --- Startup state
    // Takes the record over into the live state; connects nothing and starts nothing.
    void applySettings(const AppSettings& settings);
    // False for no identifier and for -3...0; otherwise whether no listed source has it.
    bool isInputSourceUnavailable(std::optional<std::int32_t> identifier) const;

    // --- Channel names and visibility
    static constexpr std::size_t channelLabelLimit = 24;
    // Guitar string name, else the user's name, else the channel state's own label.
    std::optional<std::string> channelLabel(std::int64_t channel) const;
    // Trimmed and cut to 24 characters as the user sees them; empty removes the name.
    void setChannelLabel(std::string_view text, std::int64_t channel);
    void toggleChannelVisibility(std::int64_t channel);
    void setChannelVisible(std::int64_t channel, bool visible);
    // Exactly these of channels 1...16 visible, the others hidden.
    void setVisibleChannels(const std::set<std::int64_t>& channels);

    // --- Display settings
    void setAdvancedPitchBendMeterScalingEnabled(bool enabled);

    // --- Watched controllers
    bool isWatchedCC(std::int64_t controller) const;
    // Removes a watched controller, or adds one unless ten are watched.
    void toggleWatchedCC(std::int64_t controller);
    // Clamped, each once, sorted, at most ten; empty gives the default list. Stored.
    void setWatchedCCNumbers(std::span<const std::int64_t> numbers);

    // --- User setup presets
    static constexpr std::size_t setupNameLimit = 48;
    std::optional<TorvaneSetup> userSetupPreset(const Uuid& id) const;
    bool hasActiveUserSetupPreset() const;
    bool isActiveUserSetupPreset(const Uuid& id) const;
    // The first preset (other than `excluding`) whose name clashes with `name`.
    std::optional<TorvaneSetup> validateUserSetupPresetName(std::string_view name,
                                                           std::optional<Uuid> excluding = std::nullopt) const;
    void loadUserSetupPreset(const TorvaneSetup& setup);
    void applySetup(const TorvaneSetup& setup);
    std::optional<TorvaneSetup> saveActiveUserSetupPreset();
    // Nothing when the name is empty, or taken and `replacing` is not given.
    std::optional<TorvaneSetup> saveUserSetupPresetAs(std::string_view name, std::optional<Uuid> replacing = std::nullopt);
    std::optional<TorvaneSetup> renameUserSetupPreset(const Uuid& id, std::string_view name);
    void deleteUserSetupPreset(const Uuid& id);
    TorvaneSetup captureSetup(const Uuid& id, std::string name, WallTime createdAt) const;
    MonitorSetupMIDIInput midiInputSnapshot() const;
    MonitorSetupPanicDestination panicDestinationSnapshot() const;
    ChannelSetupSettings channelSetupSnapshot() const;
    GlobalSetupSettings globalSetupSnapshot() const;

private:
    struct Pipeline;
    static MidiReadCallback makeReadCallback(std::shared_ptr<Pipeline> pipeline, bool isVirtualDestination);

    struct SourceInfo {
        MidiObjectRef endpoint = noMidiObject;
        std::int32_t uniqueID = 0;
        InternedText displayName;
    };
    SourceInfo sourceInfo(MidiObjectRef endpoint) const;
    // The source's name as the events carry it, looked up once per source and name, so tagging an
    // event neither allocates nor locks.
    InternedText internedSourceName(MidiObjectRef endpoint, std::string_view name) const;
    void handleEvent(const MIDIEvent& event, const SourceInfo* source);
    void handleClockMessage(const MIDIEvent& event, const SourceInfo* source);
    bool isFromSelectedClockSource(const SourceInfo* source) const;
    void routeToLog(const MIDIEvent& event);
    void routeChannelEvent(const MIDIEvent& event, std::size_t channelIndex);

    void installAssignmentSteps();
    void setupMIDI();
    void createVirtualDestination();
    void scheduleTimers();
    void handleMIDINotification(MidiNotification notification);
    void handleMIDISetupChange();
    void handleRefreshTick();

    bool needsSelectedInputConnection() const;
    bool connectionsNeedRefresh(const std::vector<MIDIInputSource>& sources) const;
    void disconnectClockEndpoint();
    void rememberSelectedInput(const MIDIInputSource& source);
    void clearInputFallbacks();
    // Selects a stored input identifier; a source keeps the saved name and identity to be found
    // again by, the other selections keep none.
    void setSavedInput(std::optional<std::int64_t> identifier, std::optional<std::string> name,
                       std::optional<PersistedMIDIInputIdentity> identity);
    void publishClockTempoState(const MIDIClockTempoState& state);
    void forgetParsersOfVanishedSources();
    void storeUserSetups(std::vector<TorvaneSetup> setups);
    void applySetupInput(const TorvaneSetup& setup);
    void applySetupClockSource(const TorvaneSetup& setup);
    void applySetupPanicDestination(const TorvaneSetup& setup);

    // Runs `task` on the main thread later, unless the engine is gone by then.
    template <typename Task>
    void postToMain(Task task);

    MIDIManagerServices services_;
    SettingsStore settingsStore_;
    SetupStore setupStore_;
    // Expires when the engine is destroyed; callbacks and tasks hold it weakly.
    std::shared_ptr<MIDIManager*> alive_;
    std::shared_ptr<Pipeline> pipeline_;

    MidiObjectRef client_ = noMidiObject;
    MidiObjectRef inputPort_ = noMidiObject;
    MidiObjectRef outputPort_ = noMidiObject;
    MidiObjectRef virtualDestination_ = noMidiObject;
    std::vector<MidiObjectRef> connectedEndpoints_;
    mutable std::map<MidiObjectRef, InternedText> sourceNames_;
    // The listed source last looked up, while the list stays as it was: the events of a stream
    // come in a batch per period from one source.
    struct ListedSource {
        std::uint64_t listRevision = 0;
        SourceInfo info;
    };
    mutable std::optional<ListedSource> lastListedSource_;
    const InternedText virtualInputName_{virtualInputDisplayName};
    std::optional<MidiObjectRef> connectedClockEndpoint_;
    std::optional<std::string> selectedInputNameFallback_;
    std::optional<PersistedMIDIInputIdentity> selectedInputIdentityFallback_;
    ScopedTask refreshTimer_;
    ScopedTask inactivityTimer_;
    MIDIClockTempoTracker midiClockTempoTracker_;
    std::shared_ptr<GlobalMIDIStreamStore> globalLog_;
    std::shared_ptr<WatchedCCDisplayStore> watchedCCDisplay_;
    std::shared_ptr<ExpressionDisplayStore> expressionDisplay_;
    ChannelUpdateBatcher batcher_;
    WallTime lastActivityPublishDate_ = MIDIClockTempoTracker::distantPast;
};

} // namespace torvane
