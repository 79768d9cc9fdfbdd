/*
 * Copies the engine's live state into a settings record for storage, and puts the engine back to a
 * stored or factory state. Loading and the full reset share one order: stop monitoring, drop the
 * active setup, apply a settings record, then start again only if auto-start is on. The display
 * reset instead assigns to the running engine field by field and issues no stop or start.
 */
#include "app/settings/StartupActions.h"

#include "app/persistence/SettingsKeys.h"
#include "app/persistence/SettingsStore.h"

namespace torvane {
namespace {

// The device lists are refreshed before the start, so monitoring begins from the current ones.
// With auto-start off, an engine the caller has stopped is not started again here.
void restartMonitoringIfAutoStart(MIDIManager& engine) {
    engine.refreshInputSources();
    engine.refreshOutputDestinations();
    if (*engine.autoStartMonitoring && !*engine.isMonitoring) engine.startMonitoring();
}

void defaultBendAndControllerSettings(MIDIManager& engine) {
    engine.sourcePitchBendRange = PitchBendDisplayRange::semitones2;
    engine.setAdvancedPitchBendMeterScalingEnabled(false);
    engine.pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones2;
}

// Assigning the label style is followed by an explicit call to persist it, so keep the two
// together.
void defaultWatchedControllers(MIDIManager& engine) {
    engine.watchedCCLabelStyle = WatchedCCLabelStyle::namesAndCCNumbers;
    engine.persistWatchedCCLabelStyle();
    engine.setWatchedCCNumbers(defaultWatchedCCNumbers);
}

} // namespace

AppSettings StartupActions::startupStateSnapshot(const MIDIManager& engine) {
    AppSettings settings;
    const auto& selection = *engine.inputSelection;
    const std::int32_t id = selection.identifier();
    settings.selectedInputID = id;
    // The none, all and virtual-destination choices are recorded by identifier alone; a name is
    // added only for an endpoint selection that is none of these.
    const bool isSource = selection.kind() == InputSelection::Kind::endpoint && id != InputSelection::noneID &&
                          id != InputSelection::allID && id != InputSelection::virtualDestinationID;
    if (isSource) settings.selectedInputName = engine.inputSelectionTitle();
    // While the selected source is present its own identity is recorded; otherwise the engine's
    // fallback identity stands in, so saving with the device unplugged still fills the field.
    if (const auto source = engine.selectedInputSource()) {
        settings.selectedInputIdentity = source->identity();
    } else {
        settings.selectedInputIdentity = engine.selectedInputIdentityFallback();
    }
    settings.layoutModeRawValue = std::string(rawValue(*engine.layoutMode));
    settings.channelOrderRawValue = std::string(rawValue(*engine.channelOrder));
    settings.showChannelNumbersRawValue = *engine.showChannelNumbers;
    settings.showGlobalLog = *engine.showGlobalLog;
    settings.showChannelEventListsRawValue = *engine.showChannelEventLists;
    settings.displayModeRawValue = std::string(rawValue(*engine.displayMode));
    const auto& filters = *engine.globalFilters;
    // These values are matched by position, so their order has to follow the stored record's
    // fields.
    settings.globalFilters = {filters.notes,         filters.controlChange, filters.pitchBend, filters.pressure,
                              filters.programChange, filters.realtime,      filters.sysex};
    settings.guitarMode = engine.guitarMode->persisted();
    // Starts from an empty map so that only channels with a filter in the engine are recorded.
    // Keys are decimal strings: channel 3 becomes "3", and numbers outside 1 to 16 are dropped.
    settings.channelVisibility.clear();
    for (const auto& [channel, filter] : *engine.channelFilters) {
        if (channel >= 1 && channel <= 16) settings.channelVisibility[std::to_string(channel)] = filter.isVisible;
    }
    for (const auto& [channel, text] : *engine.channelLabels) {
        if (channel >= 1 && channel <= 16 && !text.empty()) settings.channelLabels[std::to_string(channel)] = text;
    }
    settings.autoStartMonitoring = *engine.autoStartMonitoring;
    return settings;
}

void StartupActions::saveStartupState() {
    (void)SettingsStore(defaults_).saveDefaultSettings(startupStateSnapshot(actions_.engine()));
}

void StartupActions::loadStartupState() {
    auto& engine = actions_.engine();
    actions_.state().initialGlobalLog.end();
    // Without this stop, the restart helper at the end would find monitoring on and skip its
    // start.
    if (*engine.isMonitoring) engine.stopMonitoring();
    engine.activeMonitorSetupID = std::nullopt;
    engine.applySettings(SettingsStore(defaults_).loadDefaultSettings());
    restartMonitoringIfAutoStart(engine);
}

void StartupActions::resetDisplaySettings() {
    auto& engine = actions_.engine();
    const auto& factory = AppSettings::factoryDefault();
    actions_.state().initialGlobalLog.end();
    engine.activeMonitorSetupID = std::nullopt;
    engine.showGlobalLog = factory.showGlobalLog;
    engine.layoutMode = ChannelGridLayout::twoByEight;
    engine.channelOrder = ChannelOrder::ascending;
    engine.displayMode = MIDIDisplayMode::humanReadable;
    defaultBendAndControllerSettings(engine);
    engine.showChannelEventLists = factory.showChannelEventLists();
    engine.globalFilters = GlobalFilters{};  // its after-assign step tells the engine what changed
    engine.guitarMode = GuitarModeSettings{};
    engine.showChannelNumbers = true;
    defaultWatchedControllers(engine);
    std::set<std::int64_t> all;
    for (std::int64_t channel = 1; channel <= 16; ++channel) all.insert(channel);
    // Visibility goes through the engine's setter with the full set of 16 channels, after the
    // filters and layout are back at their defaults; the window fit is requested last, once the
    // new layout is in place.
    engine.setVisibleChannels(all);
    actions_.requestExplicitWindowFit();
}

void StartupActions::resetAllSettings() {
    auto& engine = actions_.engine();
    actions_.state().initialGlobalLog.end();
    if (*engine.isMonitoring) engine.stopMonitoring();
    engine.activeMonitorSetupID = std::nullopt;
    (void)SettingsStore(defaults_).removeResettableSettings();
    engine.selectedPanicDestinationID = -1;  // stored by its after-assign step
    engine.applySettings(AppSettings::factoryDefault());
    // The startup snapshot carries neither bend ranges nor watched controllers, so both are put
    // back by hand after the factory record is applied.
    defaultBendAndControllerSettings(engine);
    defaultWatchedControllers(engine);
    restartMonitoringIfAutoStart(engine);
}

} // namespace torvane
