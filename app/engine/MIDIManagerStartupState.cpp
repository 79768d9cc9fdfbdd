// Taking a saved startup state over into the live state.
#include <algorithm>

#include "app/engine/MIDIManager.h"

namespace torvane {

// The input is only recorded here; unlike applySetupInput, this method does not call
// applyInputSelection itself. The clock source is not taken from the settings but set back to an
// empty preference.
void MIDIManager::applySettings(const AppSettings& settings) {
    // 1. The monitored input.
    setSavedInput(settings.selectedInputID, settings.selectedInputName, settings.selectedInputIdentity);
    // 2.-7. Layout and display switches.
    layoutMode.set(settings.layoutMode());
    channelOrder.set(settings.channelOrder());
    showChannelNumbers.set(settings.showChannelNumbers());
    showGlobalLog.set(settings.showGlobalLog);
    showChannelEventLists.set(settings.showChannelEventLists());
    displayMode.set(settings.displayMode());
    // 8. May drop or make the clock-only connection.
    globalFilters.set(GlobalFilters::fromPersisted(settings.globalFilters));
    // 9.-11. Stored again by their assignments.
    guitarMode.set(GuitarModeSettings::fromPersisted(settings.guitarMode));
    channelFilters.set(settings.channelFilters());
    channelLabels.set(settings.channelLabelsByNumber());
    // 12.-13.
    selectedClockSourcePreference.set({});
    autoStartMonitoring.set(settings.autoStartMonitoring);
}

void MIDIManager::setSavedInput(std::optional<std::int64_t> identifier, std::optional<std::string> name,
                                std::optional<PersistedMIDIInputIdentity> identity) {
    inputSelection.set(InputSelection::fromStoredIdentifier(identifier));
    // The selection is set first because this test reads it. Name and identity are kept only for
    // an endpoint; for other selections they are cleared, so that midiInputSnapshot cannot attach
    // an earlier source's identity to them.
    if (inputSelection->isEndpoint()) {
        selectedInputNameFallback_ = std::move(name);
        selectedInputIdentityFallback_ = std::move(identity);
    } else {
        clearInputFallbacks();
    }
}

bool MIDIManager::isInputSourceUnavailable(std::optional<std::int32_t> identifier) const {
    // No identifier and the values -3 to 0 are never reported as unavailable. Any other number is
    // looked up, so -4 is unavailable unless a listed source has that id.
    if (!identifier || (*identifier >= -3 && *identifier <= 0)) return false;
    const auto& sources = inputSources.get();
    return std::none_of(sources.begin(), sources.end(), [&](const MIDIInputSource& s) { return s.id == *identifier; });
}

} // namespace torvane
