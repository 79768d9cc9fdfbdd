/*
 * Works out the sizes of the channel area, picks and orders the channels to show, and fills the
 * inputs of each channel's view from the shared state. The sizes build on one another: the content
 * height on the row height, the required width on the strip width. Their divisions use a count
 * held to 1...16, so an area with no channels does not divide by zero. The functions in
 * ChannelGrid keep no state between calls.
 */
#include "app/channels/ChannelGridModel.h"

#include <algorithm>

#include "app/channels/ChannelLooks.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {

// Shares the height left after padding and gaps: 400 high with padding 10 and gap 4 gives eight
// rows (380 - 28) / 8 = 44 each, before the limits. The preferred height is applied last and so
// wins if the two limits ever cross.
double ChannelGridMetrics::stackRowHeight() const {
    const auto& spec = layoutPlan.spec;
    const int n = clampedCount();
    const double room = std::max(1.0, availableHeight - 2.0 * spec.verticalStackVerticalPadding);
    const double height = (room - (n - 1) * spec.verticalStackRowGap) / n;
    return std::min(spec.verticalStackPreferredRowHeight, std::max(spec.verticalStackMinimumReadableRowHeight, height));
}

double ChannelGridMetrics::stackContentHeight() const {
    return layoutPlan.stackContentHeight(displayedCount, stackRowHeight());
}

double ChannelGridMetrics::stripWidth() const {
    const int k = clampedCount();
    // Counts k gaps, one between the rail and the first strip and k - 1 between strips. With width
    // 1000, inset 10, rail 100, gap 5 and eight strips, 160 is fixed and each strip gets 840 / 8 =
    // 105.
    const double fixed = 2.0 * stripInset() + railWidth() + k * stripGap();
    return std::max(layoutPlan.spec.horizontalConsoleMinimumChannelStripWidth,
                    (std::max(availableWidth, 1.0) - fixed) / k);
}

double ChannelGridMetrics::requiredWidth() const {
    const int k = clampedCount();
    // Must add up the same parts as stripWidth. In the example there, 20 + 100 + 5 + 840 + 35
    // gives back 1000; the sum exceeds the available width only once the minimum strip width takes
    // hold, as with 120, where it is 1120.
    const double width = 2.0 * stripInset() + railWidth() + stripGap() + k * stripWidth() + (k - 1) * stripGap();
    return std::max(width, availableWidth);
}

namespace ChannelGrid {

bool isVisible(std::int64_t channel, const std::map<std::int64_t, ChannelFilter>& channelFilters) {
    // Comes before the filters, so a filter cannot bring back a number above 16. A channel without
    // a filter is visible.
    if (channel > 16) return false;
    const auto filter = channelFilters.find(channel);
    return filter == channelFilters.end() || filter->second.isVisible;
}

std::vector<ChannelState> visibleChannels(const ChannelGridState& state) {
    std::vector<ChannelState> visible;
    for (const ChannelState& channel : state.channels) {
        if (isVisible(channel.id, state.channelFilters)) visible.push_back(channel);
    }
    const bool descending = state.channelOrder == ChannelOrder::descending;
    // Descending order swaps the comparison instead of reversing the result, so channels with
    // equal numbers keep their order from the state either way.
    std::stable_sort(visible.begin(), visible.end(), [descending](const ChannelState& a, const ChannelState& b) {
        return descending ? a.id > b.id : a.id < b.id;
    });
    return visible;
}

ChannelViewInputs channelInputs(const ChannelGridState& state, const ChannelState& channel,
                                std::optional<ChannelRowDataFlags> rowFlags) {
    ChannelViewInputs inputs;
    writeChannelInputs(inputs, state, channel, rowFlags);
    return inputs;
}

void writeChannelInputs(ChannelViewInputs& inputs, const ChannelGridState& state, const ChannelState& channel,
                        std::optional<ChannelRowDataFlags> rowFlags) {
    // Everything starts afresh but the storage of the channel's lists and of the controllers.
    ChannelViewInputs fresh;
    // The lists travel through the fresh object and back, so the assignments below can reuse their
    // capacity. Every other field returns to its default, so a new input has to be set below or it
    // stays at that default.
    fresh.channel = std::move(inputs.channel);
    fresh.watchedControllers = std::move(inputs.watchedControllers);
    inputs = std::move(fresh);
    inputs.channel = channel;
    inputs.label = state.labelProvider ? state.labelProvider(channel.id) : std::nullopt;
    inputs.displayMode = state.displayMode;
    inputs.sourcePitchBendRange = state.sourcePitchBendRange;
    inputs.advancedPitchBendMeterScalingEnabled = state.advancedPitchBendMeterScalingEnabled;
    inputs.pitchBendMeterDisplayRange = state.pitchBendMeterDisplayRange;
    const auto filter = state.channelFilters.find(channel.id);
    inputs.isVisible = filter == state.channelFilters.end() || filter->second.isVisible;
    inputs.watchedControllers = state.watchedControllers;
    inputs.watchedCCLabelStyle = state.watchedCCLabelStyle;
    inputs.showChannelNumber = state.showChannelNumbers;
    inputs.showsDashboardRowLabels = false;  // the label rail carries them
    inputs.showsVisibilityToggle = false;
    inputs.showChannelEventLists = state.showChannelEventLists;
    // A provider that is not set counts as "no guitar"; calling an empty std::function would
    // throw.
    inputs.labelIsGuitar = state.labelIsGuitarProvider && state.labelIsGuitarProvider(channel.id);
    inputs.usesInactivePanelState = state.usesInactivePanelState;
    inputs.responsiveMetrics = state.responsiveMetrics;
    inputs.rowDataFlags = rowFlags;
}

EmptyState emptyState(juce::Rectangle<float> area, const ResponsiveMetrics& scales) {
    EmptyState empty;
    const auto symbolSize = static_cast<float>(scales.scaled(28.0));
    empty.title = textLine("No channels visible", scales.scaled(13.0), FontWeight::semibold, {}, MIDIPalette::white58(),
                           1.0f, juce::Justification::centred);
    empty.hint = textLine("Use the Visible Channels selector to show channels.", scales.utilityScaled(11.0),
                          FontWeight::medium, {}, MIDIPalette::white30(), 1.0f, juce::Justification::centred);
    // The lines are made without areas first because their heights come from their fonts, and the
    // whole block must be measured before it can be centred.
    const float titleHeight = empty.title.font.height();
    const float hintHeight = empty.hint.font.height();
    const float total = symbolSize + 8.0f + titleHeight + 8.0f + hintHeight;
    // With symbol 28, title 16 and hint 13 the total is 73; around a centre of 200 the symbol
    // starts at 163.5, the title at 199.5 and the hint at 223.5, ending at 236.5. A block taller
    // than the area sticks out equally above and below.
    float y = area.getCentreY() - total / 2.0f;
    empty.symbol = juce::Rectangle<float>(area.getCentreX() - symbolSize / 2.0f, y, symbolSize, symbolSize);
    empty.symbolColour = MIDIPalette::white58();
    y += symbolSize + 8.0f;
    empty.title.area = juce::Rectangle<float>(area.getX(), y, area.getWidth(), titleHeight);
    y += titleHeight + 8.0f;
    empty.hint.area = juce::Rectangle<float>(area.getX(), y, area.getWidth(), hintHeight);
    return empty;
}

void paintEmptyState(juce::Graphics& g, const EmptyState& empty) {
    SymbolIcons::draw(g, "eye.slash", empty.symbol, empty.symbolColour);
    empty.title.paint(g);
    empty.hint.paint(g);
}

} // namespace ChannelGrid
} // namespace torvane
