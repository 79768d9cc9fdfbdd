// User setup presets: capturing the running configuration, keeping the list, applying one back.
#include <algorithm>

#include "app/engine/MIDIManager.h"
#include "model/MIDIControllerDefinition.h"
#include "platform/text/UnicodeText.h"

namespace torvane {

namespace {

// Names are compared by this form, so " Live " and "live" count as the same name, while the stored
// name keeps its capitals.
std::string normalizedSetupName(std::string_view name) { return lowercased(trimmingWhitespaceAndNewlines(name)); }

} // namespace

// Built-in setups are passed over, so asking for one gives nothing. The result is a copy and stays
// valid when the list is replaced afterwards.
std::optional<TorvaneSetup> MIDIManager::userSetupPreset(const Uuid& id) const {
    for (const TorvaneSetup& setup : userMonitorSetups.get()) {
        if (setup.id == id && !setup.isBuiltIn) return setup;
    }
    return std::nullopt;
}

// Looks the active id up in the list as well, so an active id that names no listed setup gives
// false. isActiveUserSetupPreset compares the ids alone.
bool MIDIManager::hasActiveUserSetupPreset() const {
    const auto& active = activeMonitorSetupID.get();
    if (!active) return false;
    const auto& setups = userMonitorSetups.get();
    return std::any_of(setups.begin(), setups.end(), [&](const TorvaneSetup& s) { return s.id == *active; });
}

bool MIDIManager::isActiveUserSetupPreset(const Uuid& id) const { return activeMonitorSetupID.get() == id; }

// Returns the setup that already holds the name, so an empty result means the name is free.
// `excluding` leaves one setup out of the comparison, so that a preset being renamed does not
// collide with itself.
std::optional<TorvaneSetup> MIDIManager::validateUserSetupPresetName(std::string_view name,
                                                                    std::optional<Uuid> excluding) const {
    const std::string wanted = normalizedSetupName(name);
    for (const TorvaneSetup& setup : userMonitorSetups.get()) {
        if (excluding && setup.id == *excluding) continue;
        if (normalizedSetupName(setup.name) == wanted) return setup;
    }
    return std::nullopt;
}

// Saving, renaming and deleting all end here with a complete new list, which replaces the
// published one. The store is given the published value because `setups` has been moved from by
// then.
void MIDIManager::storeUserSetups(std::vector<TorvaneSetup> setups) {
    TorvaneSetup::sortedByName(setups);
    userMonitorSetups.set(std::move(setups));
    (void)setupStore_.saveUserSetups(userMonitorSetups.get());
}

MonitorSetupMIDIInput MIDIManager::midiInputSnapshot() const {
    const InputSelection selection = inputSelection.get();
    std::optional<std::string> displayName;
    if (selection.isEndpoint()) displayName = inputSelectionTitle();
    // The remembered identity is only the starting value: a source that can be found now supplies
    // its own. When none is found, the setup still carries the identity remembered for the
    // selection.
    std::optional<PersistedMIDIInputIdentity> identity = selectedInputIdentityFallback_;
    if (auto source = selectedInputSource()) identity = source->identity();
    return MonitorSetupMIDIInput::make(selection.identifier(), std::move(displayName), std::move(identity));
}

// Three cases are kept apart: no id stands for all destinations, -1 for none, and any other id for
// one destination. An id that is not in the current list is still stored, but without a display
// name. applySetupPanicDestination reads the same encoding back.
MonitorSetupPanicDestination MIDIManager::panicDestinationSnapshot() const {
    MonitorSetupPanicDestination snapshot;
    const std::optional<std::int32_t> chosen = selectedPanicDestinationID.get();
    if (chosen) snapshot.uniqueID = *chosen;
    if (!chosen) {
        snapshot.displayName = "All destinations";
    } else if (*chosen == -1) {
        snapshot.displayName = "No destination";
    } else {
        for (const MIDIOutputDestination& destination : outputDestinations.get()) {
            if (destination.id == *chosen) {
                snapshot.displayName = destination.name;
                break;
            }
        }
    }
    return snapshot;
}

ChannelSetupSettings MIDIManager::channelSetupSnapshot() const {
    std::vector<std::int64_t> visible;
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        // A channel without a filter entry counts as visible. If the map holds only channel 3 and
        // that is hidden, the result is the other fifteen channels.
        const auto found = channelFilters->find(channel);
        if (found == channelFilters->end() || found->second.isVisible) visible.push_back(channel);
    }
    return ChannelSetupSettings::normalizing(visible, layoutMode.get(), channelOrder.get(), showChannelNumbers.get(),
                                             watchedCCNumbers.get(), guitarMode.get(), channelLabels.get());
}

GlobalSetupSettings MIDIManager::globalSetupSnapshot() const {
    GlobalSetupSettings snapshot;
    snapshot.showGlobalLog = showGlobalLog.get();
    snapshot.showChannelEventListsRawValue = showChannelEventLists.get();
    snapshot.displayModeRawValue = std::string(rawValue(displayMode.get()));
    snapshot.globalFilters = globalFilters->persisted();
    snapshot.pitchBendDisplayRangeRawValue = std::string(rawValue(sourcePitchBendRange.get()));
    snapshot.advancedPitchBendMeterScalingEnabledRawValue = advancedPitchBendMeterScalingEnabled.get();
    snapshot.pitchBendMeterDisplayRangeRawValue = std::string(rawValue(pitchBendMeterDisplayRange.get()));
    return snapshot;
}

// The id, name and creation time come from the caller and everything else from the live state.
// That lets an overwritten preset keep its identity while its settings are taken afresh.
TorvaneSetup MIDIManager::captureSetup(const Uuid& id, std::string name, WallTime createdAt) const {
    TorvaneSetup setup;
    setup.id = id;
    setup.name = std::move(name);
    setup.isBuiltIn = false;
    setup.createdAt = createdAt;
    setup.midiInput = midiInputSnapshot();
    const MIDIClockSourcePreference& clock = selectedClockSourcePreference.get();
    MonitorSetupClockSource clockSource;
    // Without a chosen source the id stays unset, and applySetupClockSource then produces a
    // preference without an id again.
    if (clock.sourceID) clockSource.uniqueID = *clock.sourceID;
    clockSource.displayName = clock.sourceName;
    setup.clockSource = clockSource;
    setup.panicDestination = panicDestinationSnapshot();
    setup.channelSettings = channelSetupSnapshot();
    setup.globalSettings = globalSetupSnapshot();
    return setup;
}

// The lookup only makes sure that the preset is still in the list. The values applied are those of
// the argument, not of the listed copy.
void MIDIManager::loadUserSetupPreset(const TorvaneSetup& setup) {
    if (setup.isBuiltIn || !userSetupPreset(setup.id)) return;
    applySetup(setup);
}

// Overwrites the active preset with the running configuration. Nothing is saved when no preset is
// active or the active id is no longer listed.
std::optional<TorvaneSetup> MIDIManager::saveActiveUserSetupPreset() {
    const auto& active = activeMonitorSetupID.get();
    if (!active) return std::nullopt;
    const auto& setups = userMonitorSetups.get();
    const auto found = std::find_if(setups.begin(), setups.end(), [&](const TorvaneSetup& s) { return s.id == *active; });
    if (found == setups.end()) return std::nullopt;
    // `found` points into the published list, so it is read before storeUserSetups replaces that
    // list. From here on only the copy `saved` is used.
    TorvaneSetup saved = captureSetup(found->id, found->name, found->createdAt);
    std::vector<TorvaneSetup> updated = setups;
    std::erase_if(updated, [&](const TorvaneSetup& s) { return s.id == saved.id; });
    updated.push_back(saved);
    storeUserSetups(std::move(updated));
    activeMonitorSetupID.set(saved.id);
    return saved;
}

// Without `replacing`, a taken name makes this fail. With it, the preset of that id is
// overwritten, or else the one holding the name. If neither exists, a new preset is added. An
// empty result means that nothing was stored.
std::optional<TorvaneSetup> MIDIManager::saveUserSetupPresetAs(std::string_view name, std::optional<Uuid> replacing) {
    const std::string trimmed = trimmingWhitespaceAndNewlines(name);
    if (trimmed.empty()) return std::nullopt;
    const std::string key = lowercased(trimmed);
    std::optional<TorvaneSetup> match;
    if (replacing) match = userSetupPreset(*replacing);
    if (!match) {
        for (const TorvaneSetup& setup : userMonitorSetups.get()) {
            if (normalizedSetupName(setup.name) == key) {
                match = setup;
                break;
            }
        }
    }
    if (!replacing && match) return std::nullopt;  // the name is taken and replacing was not asked for

    // An overwritten preset keeps its id and creation time, so references to it by id still hold.
    // Only a new one gets a random id and the current time.
    TorvaneSetup saved = captureSetup(match ? match->id : Uuid::random(), prefixCharacters(trimmed, setupNameLimit),
                                      match ? match->createdAt : services_.clock.now());
    std::vector<TorvaneSetup> updated = userMonitorSetups.get();
    if (match) {
        // The name is checked as well as the id, because the preset being replaced may take a name
        // that another one holds. Saving over preset A under the name of preset B removes both and
        // adds one setup with A's id.
        std::erase_if(updated, [&](const TorvaneSetup& s) {
            return s.id == match->id || normalizedSetupName(s.name) == key;
        });
    }
    updated.push_back(saved);
    storeUserSetups(std::move(updated));
    activeMonitorSetupID.set(saved.id);
    return saved;
}

// Changes the name only: the stored settings are copied, not captured again. The id stays the
// same, so an active preset remains active.
std::optional<TorvaneSetup> MIDIManager::renameUserSetupPreset(const Uuid& id, std::string_view name) {
    const std::optional<TorvaneSetup> preset = userSetupPreset(id);
    if (!preset) return std::nullopt;
    const std::string trimmed = trimmingWhitespaceAndNewlines(name);
    if (trimmed.empty()) return std::nullopt;
    const std::string newName = prefixCharacters(trimmed, setupNameLimit);
    // The check uses the shortened name, which is the one that will be stored. Leaving out the
    // preset's own id allows a change of capitals alone, such as "live" to "Live".
    if (validateUserSetupPresetName(newName, preset->id)) return std::nullopt;
    TorvaneSetup renamed = *preset;
    renamed.name = newName;
    std::vector<TorvaneSetup> updated = userMonitorSetups.get();
    std::erase_if(updated, [&](const TorvaneSetup& s) { return s.id == renamed.id; });
    updated.push_back(renamed);
    storeUserSetups(std::move(updated));
    return renamed;
}

void MIDIManager::deleteUserSetupPreset(const Uuid& id) {
    const auto& setups = userMonitorSetups.get();
    const auto found = std::find_if(setups.begin(), setups.end(), [&](const TorvaneSetup& s) { return s.id == id; });
    if (found == setups.end() || found->isBuiltIn) return;
    // Decided before the list is replaced, so `id` is not read afterwards. That matters if the
    // caller passed a reference into the list itself.
    const bool wasActive = activeMonitorSetupID.get() == id;
    std::vector<TorvaneSetup> updated = setups;
    std::erase_if(updated, [&](const TorvaneSetup& s) { return s.id == id && !s.isBuiltIn; });
    storeUserSetups(std::move(updated));
    // Deleting the active preset only clears the marker; the running configuration stays as it is.
    if (wasActive) activeMonitorSetupID.set(std::nullopt);
}

void MIDIManager::applySetup(const TorvaneSetup& setup) {
    const ChannelSetupSettings& channel = setup.channelSettings;
    const GlobalSetupSettings& global = setup.globalSettings;
    // Stored text that is not recognised falls back to a default: two by eight for the layout, and
    // ascending for any channel order other than "descending".
    layoutMode.set(channelGridLayoutFromLegacyName(channel.layoutModeRawValue).value_or(ChannelGridLayout::twoByEight));
    channelOrder.set(channel.channelOrderRawValue == "descending" ? ChannelOrder::descending : ChannelOrder::ascending);
    showChannelNumbers.set(channel.showChannelNumbers);
    const auto visible = ChannelSetupSettings::normalizedVisibleChannels(channel.visibleChannels);
    setVisibleChannels(std::set<std::int64_t>(visible.begin(), visible.end()));
    setWatchedCCNumbers(channel.watchedCCNumbers);
    guitarMode.set(GuitarModeSettings::fromPersisted(channel.guitarMode));
    showGlobalLog.set(global.showGlobalLog);
    showChannelEventLists.set(global.showChannelEventLists());
    displayMode.set(global.displayMode());
    globalFilters.set(GlobalFilters::fromPersisted(global.globalFilters));
    sourcePitchBendRange.set(global.pitchBendDisplayRange());
    setAdvancedPitchBendMeterScalingEnabled(global.advancedPitchBendMeterScalingEnabled());
    pitchBendMeterDisplayRange.set(global.pitchBendMeterDisplayRange());
    // A setup without stored labels leaves the current ones in place. The input, clock source and
    // panic destination below are treated the same way.
    if (channel.channelLabels) channelLabels.set(channel.labelsByChannel());
    applySetupInput(setup);
    applySetupClockSource(setup);
    applySetupPanicDestination(setup);
    activeMonitorSetupID.set(setup.id);
    // The counter makes each application visible as a change. Applying the same preset twice
    // leaves the active id equal but still raises the revision, say from 4 to 5.
    userPresetLayoutRefitRevision.set(userPresetLayoutRefitRevision.get() + 1);
}

void MIDIManager::applySetupInput(const TorvaneSetup& setup) {
    if (!setup.midiInput) return;
    const MonitorSetupMIDIInput& input = *setup.midiInput;
    setSavedInput(input.uniqueID, input.displayName, input.identity);
    // Without a MIDI client the choice is only recorded, since there is nothing to connect with.
    if (client_ != noMidiObject) applyInputSelection();
}

// The preference is replaced as a whole, never merged with the current one. The source name is
// carried over even when the id is not.
void MIDIManager::applySetupClockSource(const TorvaneSetup& setup) {
    if (!setup.clockSource) return;
    MIDIClockSourcePreference preference;
    const auto& id = setup.clockSource->uniqueID;
    // A stored id outside the 32-bit range names no source; it is followed as "any source".
    if (id && *id >= INT32_MIN && *id <= INT32_MAX) preference.sourceID = static_cast<std::int32_t>(*id);
    preference.sourceName = setup.clockSource->displayName;
    selectedClockSourcePreference.set(std::move(preference));
}

void MIDIManager::applySetupPanicDestination(const TorvaneSetup& setup) {
    if (!setup.panicDestination) return;
    // The list is refreshed first because the lookup below decides by it whether the stored
    // destination still exists.
    refreshOutputDestinations();
    const auto& id = setup.panicDestination->uniqueID;
    if (!id) {
        selectedPanicDestinationID.set(std::nullopt);
        return;
    }
    const auto& destinations = outputDestinations.get();
    // A destination that is not listed becomes -1, no destination, and never the empty value,
    // which would widen panic to all of them. The narrowing cast is reached only for an id equal
    // to a listed destination's.
    const bool listed = *id != -1 && std::any_of(destinations.begin(), destinations.end(),
                                                 [&](const MIDIOutputDestination& d) { return d.id == *id; });
    selectedPanicDestinationID.set(listed ? static_cast<std::int32_t>(*id) : -1);
}

} // namespace torvane
