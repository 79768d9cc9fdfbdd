/*
 * Turns the stored fields of the startup state into the values the application uses. Entries with
 * unusable keys are skipped, and unknown names fall back to a default.
 */
#include "app/persistence/AppSettings.h"

#include "app/persistence/ChannelKey.h"

namespace torvane {

std::map<std::string, bool> AppSettings::factoryChannelVisibility() {
    std::map<std::string, bool> visibility;
    for (std::int64_t channel = 1; channel <= 16; ++channel) visibility.emplace(channelKey(channel), true);
    return visibility;
}

// The record is just the member initialisers of AppSettings, built at the first call and shared by
// reference afterwards.
const AppSettings& AppSettings::factoryDefault() {
    static const AppSettings factory;
    return factory;
}

std::map<std::int64_t, ChannelFilter> AppSettings::channelFilters() const {
    std::map<std::int64_t, ChannelFilter> filters;
    for (std::int64_t channel = 1; channel <= 16; ++channel) filters.emplace(channel, ChannelFilter{});
    for (const auto& [key, visible] : channelVisibility) {
        // channelFromKey gives only 1 to 16, so this changes one of the filters made above and
        // never adds one. Keys are visited in text order: if both "05" and "5" are stored, "5"
        // comes later and wins.
        if (const auto channel = channelFromKey(key)) filters[*channel].isVisible = visible;
    }
    return filters;
}

std::map<std::int64_t, std::string> AppSettings::channelLabelsByNumber() const {
    std::map<std::int64_t, std::string> labels;
    for (const auto& [key, label] : channelLabels) {
        const auto channel = channelFromKey(key);
        // An empty label is skipped, so it doesn't replace a name already read for the same
        // channel under another spelling of the key.
        if (channel && !label.empty()) labels.insert_or_assign(*channel, label);
    }
    return labels;
}

ChannelGridLayout AppSettings::layoutMode() const {
    return channelGridLayoutFromLegacyName(layoutModeRawValue).value_or(ChannelGridLayout::twoByEight);
}

ChannelOrder AppSettings::channelOrder() const {
    return channelOrderRawValue == "descending" ? ChannelOrder::descending : ChannelOrder::ascending;
}

MIDIDisplayMode AppSettings::displayMode() const {
    return midiDisplayModeFromRawValue(displayModeRawValue).value_or(MIDIDisplayMode::humanReadable);
}

} // namespace torvane
