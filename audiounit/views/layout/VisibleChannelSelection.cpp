/*
 * Carries a channel choice between the stored settings and the page that edits it. Reading wraps
 * the stored list in a custom selection with the variant's limit and defaults; writing resolves
 * the selection's mode to a concrete list and puts that into a copy of the settings. The two edit
 * functions work through a binding: they switch the mode, read the selection back, and only then
 * change its list. The page model is computed from a selection alone and holds no link to it, so
 * it has to be built again after a write.
 */
#include "audiounit/views/layout/VisibleChannelSelection.h"

#include <algorithm>

namespace torvane::visible_channels {
namespace {

// Both ends are included, so 9 to 16 gives eight channels; a first above the last gives an empty
// list.
ChannelList channelRange(std::int64_t first, std::int64_t last) {
    ChannelList channels;
    for (std::int64_t channel = first; channel <= last; ++channel) channels.push_back(channel);
    return channels;
}

std::string joined(const ChannelList& channels) {
    std::string text;
    for (const auto channel : channels) text += (text.empty() ? "" : ", ") + std::to_string(channel);
    return text;
}

} // namespace

MonitorChannelSelection selectionFromSettings(const AUv3MonitorSettings& settings, AUv3ProductVariant variant) {
    MonitorChannelSelection selection;
    selection.mode = MonitorChannelSelectionMode::custom;
    selection.customChannels = settings.visibleChannels;
    selection.maximumSelectionCount = variant == AUv3ProductVariant::matrix16 ? 16 : 8;
    selection.defaultChannels =
        orderedChannelList(AUv3MonitorSettings::defaultVisibleChannels(variant), selection.maximumSelectionCount);
    // Keeps the defaults from being empty, because settingsWithSelection falls back on them when a
    // custom list has nothing in it.
    if (selection.defaultChannels.empty()) selection.defaultChannels = channelRange(1, selection.maximumSelectionCount);
    return selection;
}

AUv3MonitorSettings settingsWithSelection(const AUv3MonitorSettings& current, const MonitorChannelSelection& selection) {
    ChannelList channels;
    switch (selection.mode) {
    // The two fixed modes ignore both the custom list and the maximum count.
    case MonitorChannelSelectionMode::oneToEight: channels = channelRange(1, 8); break;
    case MonitorChannelSelectionMode::nineToSixteen: channels = channelRange(9, 16); break;
    case MonitorChannelSelectionMode::custom:
        channels = orderedChannelList(selection.customChannels, selection.maximumSelectionCount);
        if (channels.empty()) channels = selection.defaultChannels;
        break;
    }
    AUv3MonitorSettings settings = current;
    settings.visibleChannels = AUv3MonitorSettings::sanitizedVisibleChannels(channels);
    return settings;
}

void toggleChannel(const SelectionBinding& binding, std::int64_t channel) {
    auto selection = binding.get();
    selection.mode = MonitorChannelSelectionMode::custom;
    binding.set(selection);
    // Read again rather than reusing the local copy, since the first write may change what the
    // binding holds. If it stores through settingsWithSelection, an empty custom list comes back
    // as the defaults, and the toggle has to start from those.
    selection = binding.get();
    selection.toggle(channel);
    binding.set(selection);
}

void applyQuickSet(const SelectionBinding& binding, const ChannelList& channels) {
    auto selection = binding.get();
    selection.mode = MonitorChannelSelectionMode::custom;
    binding.set(selection);
    selection = binding.get();
    selection.customChannels = orderedChannelList(channels, selection.maximumSelectionCount);
    binding.set(selection);
}

PageModel pageModel(const MonitorChannelSelection& selection, bool usesAscendingChannelOrder) {
    const auto maximum = selection.maximumSelectionCount;
    PageModel model;
    model.helpText = "Choose up to " + std::to_string(maximum) + " channels." +
                     (usesAscendingChannelOrder ? " Channels are shown in numerical order." : " Selection order controls strip order.");
    const auto& defaults = selection.defaultChannels;
    // The short forms need an exact match, order included; other defaults are spelled out, so 2
    // and 4 read "2, 4".
    const std::string shown = defaults == channelRange(1, 8) ? "1–8" : defaults == channelRange(1, 16) ? "1–16" : joined(defaults);
    model.emptySelectionNote = "Empty selection shows " + shown + ".";

    // Button positions are indexes into this list, so the order flag decides the numbers shown:
    // with 5, 2 in the list, channel 2 gets position 2, and with 2, 5 it gets position 1.
    const ChannelList chosen = usesAscendingChannelOrder ? normalizedChannelList(selection.customChannels, maximum)
                                                         : orderedChannelList(selection.customChannels, maximum);
    const bool full = static_cast<std::int64_t>(chosen.size()) >= maximum;
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        auto& button = model.buttons[static_cast<std::size_t>(channel - 1)];
        button.channel = channel;
        const auto found = std::find(chosen.begin(), chosen.end(), channel);
        button.selected = found != chosen.end();
        button.position = button.selected ? (found - chosen.begin()) + 1 : 0;
        // At the maximum, unselected channels are locked while selected ones stay enabled, so that
        // a place can be freed.
        button.enabled = button.selected || !full;
        button.opacity = button.enabled ? 1.0 : 0.42;
        button.accessibilityLabel = button.selected ? "Remove channel " + std::to_string(channel) + ", selected position " +
                                                          std::to_string(button.position)
                                                    : "Add channel " + std::to_string(channel);
    }
    // A set must fit the maximum: "1–16" is offered only where sixteen channels can be chosen, and
    // the other list holds sets of exactly eight.
    if (maximum == 16) {
        model.quickSets = {{"1–8", channelRange(1, 8)}, {"9–16", channelRange(9, 16)}, {"1–16", channelRange(1, 16)}};
    } else {
        model.quickSets = {{"1–8", channelRange(1, 8)}, {"2–9", channelRange(2, 9)}, {"9–16", channelRange(9, 16)}};
    }
    return model;
}

} // namespace torvane::visible_channels
