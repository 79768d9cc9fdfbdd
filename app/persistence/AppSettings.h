#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/persistence/ChannelFilter.h"
#include "app/persistence/ChannelGridLayout.h"
#include "app/persistence/ChannelOrder.h"
#include "app/persistence/PersistedGlobalFilters.h"
#include "app/persistence/PersistedGuitarModeSettings.h"
#include "app/persistence/PersistedMIDIInputIdentity.h"
#include "model/MIDIDisplayMode.h"

namespace torvane {

// The startup state the user saves: the monitored input, layout and display settings, filters,
// guitar mode, channel visibility and names, and whether monitoring starts by itself. Stored as
// one JSON object (AppSettingsJson.h) whose keys are the field names. Fields kept in a raw,
// stored form are read through the accessors below, which apply the fallbacks.
struct AppSettings {
    // -1 none, -2 all sources, -3 the virtual destination, else one source's unique identifier;
    // absent means no input.
    std::optional<std::int64_t> selectedInputID;
    std::optional<std::string> selectedInputName;
    std::optional<PersistedMIDIInputIdentity> selectedInputIdentity;
    std::string layoutModeRawValue = "2x8";
    std::optional<std::string> channelOrderRawValue = "ascending";
    std::optional<bool> showChannelNumbersRawValue = true;
    bool showGlobalLog = true;
    std::optional<bool> showChannelEventListsRawValue = true;
    std::string displayModeRawValue = "Readable";
    PersistedGlobalFilters globalFilters;
    PersistedGuitarModeSettings guitarMode;
    // Channel number as text ("1"..."16") to visibility / to name.
    std::map<std::string, bool> channelVisibility = factoryChannelVisibility();
    std::map<std::string, std::string> channelLabels;
    bool autoStartMonitoring = true;

    bool operator==(const AppSettings&) const = default;

    // The factory record, built once.
    static const AppSettings& factoryDefault();

    // Visibility of the sixteen channels: every filter visible with all types allowed, except
    // where channelVisibility holds a channel 1...16.
    std::map<std::int64_t, ChannelFilter> channelFilters() const;
    // Names of channels 1...16 with non-empty text, unchanged.
    std::map<std::int64_t, std::string> channelLabelsByNumber() const;

    // The stored fields as the application reads them.
    ChannelGridLayout layoutMode() const;  // a name it does not know is twoByEight
    ChannelOrder channelOrder() const;     // only "descending" is descending
    bool showChannelNumbers() const { return showChannelNumbersRawValue.value_or(true); }
    bool showChannelEventLists() const { return showChannelEventListsRawValue.value_or(true); }
    MIDIDisplayMode displayMode() const;   // an unknown mode is humanReadable

private:
    static std::map<std::string, bool> factoryChannelVisibility();
};

} // namespace torvane
