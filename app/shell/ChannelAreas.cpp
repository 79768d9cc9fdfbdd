/*
 * Arranges the two channel views: a selector header above a grid of panels, or the same header
 * above one box for a single channel. User actions flow out through callbacks to ContentActions,
 * and state flows back in through update, which places the children from the layout plan and works
 * out the rectangle left for the log. Showing new channel data has its own lighter path that skips
 * the layout. Both views keep references to the actions object, which has to outlive them.
 */
#include "app/shell/ChannelAreas.h"

#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

std::set<int> asInts(const std::set<std::int64_t>& channels) {
    std::set<int> result;
    for (const auto channel : channels) result.insert(static_cast<int>(channel));
    return result;
}

// The two views differ only in what choosing a channel does: the inspector switches to that
// channel, while the grid toggles its visibility. Toggling the header and paging behave the same
// in both.
void wireHeader(ChannelSelectorHeader& header, ContentActions& actions, bool inspector) {
    header.onToggle = [&actions] { actions.toggleChannelSelectorHeader(); };
    header.onPage = [&actions](const std::set<std::int64_t>& channels) { actions.applyVisibleChannels(channels, true); };
    if (inspector) {
        header.onSelect = [&actions](int channel) { actions.inspectChannel(channel); };
    } else {
        header.onSelect = [&actions](int channel) { actions.handleVisibilityToggle(channel); };
    }
}

} // namespace

MultiChannelArea::MultiChannelArea(ContentActions& actions, ChannelPanelComponent::Services services)
    : actions_(actions),
      grid_(services, actions.engine().watchedCCDisplay(), actions.engine().expressionDisplay()) {
    wireHeader(header_, actions, false);
    grid_.onLabelChange = [&actions](std::int64_t channel, const std::string& text) { actions.renameChannel(channel, text); };
    grid_.onToggleVisibility = [&actions](std::int64_t channel) { actions.handleVisibilityToggle(channel); };
    addAndMakeVisible(header_);
    addAndMakeVisible(grid_);
}

// Reads the component's current size, so its bounds have to be set before this is called.
void MultiChannelArea::update(const ChannelAreaInputs& inputs) {
    const auto& plan = inputs.plan;
    const double width = getWidth();
    const double height = getHeight();
    const double gridWidth = plan.gridWidth();
    const auto layout = plan.snapshot.layoutMode;
    const ChannelSelectorHeaderMetrics metrics{layout, inputs.metrics, gridWidth,
                                               actions_.state().isChannelSelectorHeaderExpanded};
    const double headerHeight = metrics.height();
    header_.setState(metrics, ChannelSelectorVisibility{asInts(actions_.visibleChannelNumbers())}, 0,
                     juce::Rectangle<double>(0, 0, gridWidth, headerHeight).toNearestInt());
    const double gridTop = headerHeight + metrics.spacingBelow();
    // The grid takes what is left under the header, at least 1 high: with a height of 30 and a
    // grid top of 48 the difference is -18, and 1 is used instead.
    grid_.setState(actions_.channelGridState(plan, inputs.metrics, inputs.usesInactivePanelState),
                   juce::Rectangle<double>(0, gridTop, gridWidth, std::max(height - gridTop, 1.0)).toNearestInt());

    // The two-by-eight layout shows the log whenever it is switched on. Other layouts also need
    // room for the narrowest channel stack plus the compact log; short of that the area is empty.
    const bool logShown = plan.snapshot.showGlobalLog &&
                          (layout == ChannelGridLayout::twoByEight ||
                           plan.contentSize().width >= plan.spec.minimumVerticalStackWidthWithGlobalLog +
                                                           plan.spec.globalLogCompactWidth);
    logArea_ = logShown ? juce::Rectangle<double>(gridWidth, 0, plan.globalLogWidth(), height).toNearestInt()
                        : juce::Rectangle<int>();
    juce::ignoreUnused(width);
}

// Passes on channel data alone, leaving header, bounds and log area as the last update set them.
void MultiChannelArea::showChannels(const ChannelAreaInputs&) {
    grid_.showChannels(*actions_.engine().channels);
}

SingleChannelInspectorArea::SingleChannelInspectorArea(ContentActions& actions, ChannelPanelComponent::Services services)
    : actions_(actions), box_(services) {
    wireHeader(header_, actions, true);
    addAndMakeVisible(header_);
    addAndMakeVisible(box_);
    // The box stands on the content view's flat background.
    box_.setBackdrop(MIDIPalette::dark035());
    // The channel is looked up when the edit arrives, not when the callback is made, so one
    // callback serves whichever channel the box shows. Zero means no channel yet, and the edit is
    // dropped.
    box_.onLabelChange = [this](const std::string& text) {
        if (boxChannel_ != 0) actions_.renameChannel(boxChannel_, text);
    };
    box_.onToggleVisibility = [this] {
        if (boxChannel_ != 0) actions_.handleVisibilityToggle(boxChannel_);
    };
}

void SingleChannelInspectorArea::update(const ChannelAreaInputs& inputs) {
    const auto& plan = inputs.plan;
    const auto& spec = plan.spec;
    const auto visible = actions_.orderedVisibleChannels();
    // With no visible channel the previous layout, box contents and log area all stay as they
    // were.
    if (visible.empty()) return;
    const ChannelState& channel = visible.front();
    const double height = getHeight();
    const double column = plan.inspectorColumnWidth();
    const double leading = 14.0;
    // Short windows get tighter padding: a content height of 519 uses 8, while 520 already uses
    // 12.
    const double padding = plan.contentSize().height < 520.0 ? 8.0 : 12.0;
    const auto& m = inputs.metrics;

    ChannelSelectorHeaderMetrics metrics{ChannelGridLayout::twoByEight, m, column,
                                         actions_.state().isChannelSelectorHeaderExpanded};
    // The height is added up here because the expanded strip is always laid out in two rows at the
    // column's width: the title row, then a gap and the strip if the header is open.
    double headerHeight = metrics.titleRowHeight();
    if (metrics.isExpanded) {
        headerHeight += m.mediumScaled(6) +
                        ChannelSelectorStripModel{ChannelSelectorInspection{}, ChannelSelectorStripModel::Layout::twoRows,
                                                  column, m}
                            .height();
    }
    header_.setState(metrics, ChannelSelectorInspection{static_cast<int>(channel.id)}, column,
                     juce::Rectangle<double>(leading, padding, column, headerHeight).toNearestInt());
    const double boxTop = padding + headerHeight + m.mediumScaled(8);
    // Padding is taken off at the bottom as well: with a height of 600, padding 12, header 40 and
    // a gap of 8, the box starts at 60 and is 528 high. The floor of 1 keeps it from turning
    // negative.
    box_.setBounds(juce::Rectangle<double>(leading, boxTop, column, std::max(1.0, height - boxTop - padding)).toNearestInt());

    showChannel(inputs);

    // The log needs the split gap, the narrowest focused grid and the compact log to fit side by
    // side, however narrow the inspector column itself is.
    const bool logShown = plan.snapshot.showGlobalLog &&
                          plan.contentSize().width >= spec.splitSpacing + spec.minimumFocusedGridWidthWithGlobalLog +
                                                          spec.globalLogCompactWidth;
    logArea_ = logShown ? juce::Rectangle<double>(leading + column + spec.splitSpacing, 0, plan.globalLogWidth(), height)
                              .toNearestInt()
                        : juce::Rectangle<int>();
}

void SingleChannelInspectorArea::showChannel(const ChannelAreaInputs& inputs) {
    const auto visible = actions_.orderedVisibleChannels();
    if (visible.empty()) return;
    const ChannelState& channel = visible.front();
    // Committing has to come before boxChannel_ changes, since the label callback reads that
    // number to decide which channel gets the name.
    if (boxChannel_ != channel.id) {
        // A name being typed belongs to the channel it was typed for, not to the next one shown.
        box_.label().commitEditing();
        boxChannel_ = channel.id;
        // Channel numbers start at 1 and the display arrays at 0, so channel 10 uses entry 9. The
        // box is given pointers into the engine's arrays, which therefore have to stay in place
        // while it shows them.
        const auto index = static_cast<std::size_t>(channel.id - 1);
        box_.setDisplays(&actions_.engine().watchedCCDisplay().displays[index],
                         &actions_.engine().expressionDisplay().displays[index]);
    }
    ChannelViewInputs box;
    box.channel = channel;
    box.label = actions_.engine().channelLabel(channel.id);
    auto& engine = actions_.engine();
    box.displayMode = *engine.displayMode;
    box.sourcePitchBendRange = *engine.sourcePitchBendRange;
    box.advancedPitchBendMeterScalingEnabled = *engine.advancedPitchBendMeterScalingEnabled;
    box.pitchBendMeterDisplayRange = *engine.pitchBendMeterDisplayRange;
    const auto filter = engine.channelFilters->find(channel.id);
    // A channel without a filter entry counts as visible.
    box.isVisible = filter == engine.channelFilters->end() || filter->second.isVisible;
    box.watchedControllers = actions_.watchedControllers();
    box.watchedCCLabelStyle = *engine.watchedCCLabelStyle;
    box.showChannelNumber = *engine.showChannelNumbers;
    // These three are fixed for the inspector: row labels and event lists are on whatever the
    // engine's own event-list setting says, and the panel's visibility toggle is off.
    box.showsDashboardRowLabels = true;
    box.showsVisibilityToggle = false;
    box.showChannelEventLists = true;
    box.labelIsGuitar = actions_.isGuitarStringLabel(channel.id);
    box.usesInactivePanelState = inputs.usesInactivePanelState;
    box.responsiveMetrics = inputs.metrics;
    // Unchanged inputs stop here, so repeated calls with the same data do not set the box again.
    if (box == box_.inputs()) return;
    box_.setInputs(std::move(box));
}

} // namespace torvane
