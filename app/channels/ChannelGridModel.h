#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/channels/ChannelViewInputs.h"
#include "ui/PaintedText.h"
#include "app/persistence/ChannelFilter.h"
#include "app/persistence/ChannelGridLayout.h"
#include "app/persistence/ChannelOrder.h"
#include "app/layout/MainWindowLayoutPlan.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The sizes of the channel area for one layout pass.
struct ChannelGridMetrics {
    double availableWidth = 0;
    double availableHeight = 0;
    int displayedCount = 0;
    ChannelGridLayout layoutMode = ChannelGridLayout::twoByEight;
    bool showChannelEventLists = true;
    ResponsiveMetrics responsiveMetrics;
    MainWindowLayoutPlan layoutPlan;

    // The channel stack.
    double horizontalInset() const { return availableWidth < 900.0 ? 8.0 : 12.0; }
    double stackRowHeight() const;
    double stackContentHeight() const;
    bool needsVerticalScroll() const { return stackContentHeight() > availableHeight + 0.5; }

    // The row of strips.
    double railWidth() const { return layoutPlan.spec.horizontalConsoleParameterRailWidth; }
    double stripInset() const { return layoutPlan.spec.horizontalConsoleOuterHorizontalPadding; }
    double stripGap() const { return layoutPlan.spec.horizontalConsoleStripGap; }
    double stripWidth() const;
    double requiredWidth() const;
    double verticalPadding() const { return availableHeight < 280.0 ? 6.0 : availableHeight < 420.0 ? 8.0 : 10.0; }
    double rowHeight() const { return std::max(1.0, availableHeight - 2.0 * verticalPadding()); }
    bool needsHorizontalScroll() const { return requiredWidth() > availableWidth + 0.5; }

    friend bool operator==(const ChannelGridMetrics&, const ChannelGridMetrics&) = default;

private:
    int clampedCount() const { return std::clamp(displayedCount, 1, 16); }
};

// Everything the channel area is built from; the main view fills it on every update.
struct ChannelGridState {
    std::vector<ChannelState> channels;
    ChannelGridLayout layoutMode = ChannelGridLayout::twoByEight;
    ChannelOrder channelOrder = ChannelOrder::ascending;
    MIDIDisplayMode displayMode = MIDIDisplayMode::humanReadable;
    PitchBendDisplayRange sourcePitchBendRange = PitchBendDisplayRange::semitones2;
    bool advancedPitchBendMeterScalingEnabled = false;
    PitchBendDisplayRange pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones2;
    std::map<std::int64_t, ChannelFilter> channelFilters;
    std::vector<MIDIControllerDefinition> watchedControllers;
    WatchedCCLabelStyle watchedCCLabelStyle = WatchedCCLabelStyle::namesAndCCNumbers;
    bool showChannelNumbers = true;
    bool showChannelEventLists = true;
    bool usesInactivePanelState = false;
    ResponsiveMetrics responsiveMetrics;
    MainWindowLayoutPlan layoutPlan;
    std::function<std::optional<std::string>(std::int64_t)> labelProvider;
    std::function<bool(std::int64_t)> labelIsGuitarProvider;
};

namespace ChannelGrid {
// Channels 1...16 whose filter (if any) is visible, by number in the chosen order.
std::vector<ChannelState> visibleChannels(const ChannelGridState& state);
bool isVisible(std::int64_t channel, const std::map<std::int64_t, ChannelFilter>& channelFilters);
// What the box or stack row of a channel gets; a strip of a row also gets the row's flags.
ChannelViewInputs channelInputs(const ChannelGridState& state, const ChannelState& channel,
                                std::optional<ChannelRowDataFlags> rowFlags);
// The same written over `inputs`, whose storage (event lists, controllers) is reused.
void writeChannelInputs(ChannelViewInputs& inputs, const ChannelGridState& state, const ChannelState& channel,
                        std::optional<ChannelRowDataFlags> rowFlags);

// The empty state: the crossed eye and two lines, centred in the area.
struct EmptyState {
    juce::Rectangle<float> symbol;
    juce::Colour symbolColour;
    PaintedText title;
    PaintedText hint;
};
EmptyState emptyState(juce::Rectangle<float> area, const ResponsiveMetrics& scales);
void paintEmptyState(juce::Graphics& g, const EmptyState& empty);
} // namespace ChannelGrid

} // namespace torvane
