/*
 * Builds the channel part of a setup from running values and reads its names back. normalizing
 * cleans the channels, controllers and names on the way in, while labelsByChannel checks keys and
 * names again on the way out, since a stored map may hold anything.
 */
#include "app/persistence/ChannelSetupSettings.h"

#include <algorithm>

#include "app/persistence/ChannelKey.h"
#include "model/MIDIControllerDefinition.h"

namespace torvane {

std::vector<std::int64_t> ChannelSetupSettings::normalizedVisibleChannels(std::span<const std::int64_t> channels) {
    std::vector<std::int64_t> kept;
    for (const std::int64_t channel : channels) {
        if (isChannelNumber(channel)) kept.push_back(channel);
    }
    // unique removes only neighbouring duplicates, so the sort must come first. From 5, 2, 17, 5
    // the loop keeps 5, 2, 5, and this leaves 2, 5.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    // A list such as 0, 17 has nothing left at this point and becomes all sixteen channels, so the
    // result is never empty.
    if (kept.empty()) {
        for (std::int64_t channel = 1; channel <= 16; ++channel) kept.push_back(channel);
    }
    return kept;
}

ChannelSetupSettings ChannelSetupSettings::normalizing(std::span<const std::int64_t> visibleChannels,
                                                       ChannelGridLayout layout, ChannelOrder order,
                                                       bool showChannelNumbers,
                                                       std::span<const std::int64_t> watchedCCNumbers,
                                                       const GuitarModeSettings& guitarMode,
                                                       const std::map<std::int64_t, std::string>& channelNames) {
    ChannelSetupSettings settings;
    settings.visibleChannels = normalizedVisibleChannels(visibleChannels);
    settings.layoutModeRawValue = rawValue(layout);
    settings.channelOrderRawValue = rawValue(order);
    settings.showChannelNumbers = showChannelNumbers;
    settings.watchedCCNumbers = MIDIControllerDefinition::normalizedNumbers(watchedCCNumbers, watchedControllerLimit);
    settings.guitarMode = guitarMode.persisted();
    // Assigned even when no name is kept: an empty map says there are no names, whereas an absent
    // one would leave the current names alone.
    std::map<std::string, std::string> labels;
    for (const auto& [channel, name] : channelNames) {
        if (isChannelNumber(channel) && !name.empty()) labels.emplace(channelKey(channel), name);
    }
    settings.channelLabels = std::move(labels);
    return settings;
}

std::map<std::int64_t, std::string> ChannelSetupSettings::labelsByChannel() const {
    std::map<std::int64_t, std::string> labels;
    // Absent and empty maps look the same to the caller here; code that must tell them apart has
    // to look at channelLabels itself.
    if (!channelLabels) return labels;
    for (const auto& [key, name] : *channelLabels) {
        const auto channel = channelFromKey(key);
        // Where two keys mean the same channel, such as "+5" and "5", the later one in text order
        // wins.
        if (channel && !name.empty()) labels.insert_or_assign(*channel, name);
    }
    return labels;
}

} // namespace torvane
