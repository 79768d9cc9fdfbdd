#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audiounit/engine/AUv3MonitorSettings.h"
#include "audiounit/engine/AUv3ProductVariant.h"

// The visible-channel page: the selection it edits, read from and written to the stored settings,
// and what its help texts, sixteen channel buttons and quick sets show.
namespace torvane::visible_channels {

// The selection the page edits: the stored list as it is, the build's maximum and its defaults.
MonitorChannelSelection selectionFromSettings(const AUv3MonitorSettings& settings, AUv3ProductVariant variant);
// The settings with the visible channels the selection stands for (the defaults for an empty
// custom list); nothing else changes.
AUv3MonitorSettings settingsWithSelection(const AUv3MonitorSettings& current, const MonitorChannelSelection& selection);

// The page's two-way binding: the getter reads the store each time, the setter writes through it.
struct SelectionBinding {
    std::function<MonitorChannelSelection()> get;
    std::function<void(const MonitorChannelSelection&)> set;
};

// A tap on a channel: the mode becomes custom (one write), then the channel is toggled in what the
// binding holds then (a second write).
void toggleChannel(const SelectionBinding& binding, std::int64_t channel);
// A quick set: the mode becomes custom (one write), then the set becomes the custom list.
void applyQuickSet(const SelectionBinding& binding, const ChannelList& channels);

struct ChannelButton {
    std::int64_t channel = 0;
    bool selected = false;
    std::int64_t position = 0;  // from 1 when selected
    bool enabled = true;
    double opacity = 1.0;
    std::string accessibilityLabel;

    friend bool operator==(const ChannelButton&, const ChannelButton&) = default;
};

struct QuickSet {
    std::string label;  // "1–8"
    ChannelList channels;

    friend bool operator==(const QuickSet&, const QuickSet&) = default;
};

struct PageModel {
    std::string helpText;
    std::string emptySelectionNote;
    std::array<ChannelButton, 16> buttons;
    std::vector<QuickSet> quickSets;

    friend bool operator==(const PageModel&, const PageModel&) = default;
};

// Ascending order in the matrix builds; the order of choosing in the inspector's.
PageModel pageModel(const MonitorChannelSelection& selection, bool usesAscendingChannelOrder);

} // namespace torvane::visible_channels
