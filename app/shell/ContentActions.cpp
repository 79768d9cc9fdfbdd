/*
 * Translates between the engine's published values and what the window shows. The const methods
 * read the engine and the shared view state afresh at each call and build plain values from them:
 * the visible channels, the monitoring facts, the layout request with the plan made from it, and
 * the grid's state. The others change which channels are visible and, where the window should
 * follow, ask for a fit by raising a counter that travels out in the layout request.
 */
#include "app/shell/ContentActions.h"

namespace torvane {

// Fills in just the channels, filters and order, and leaves both filtering and sorting to
// ChannelGrid.
std::vector<ChannelState> ContentActions::orderedVisibleChannels() const {
    ChannelGridState state;
    state.channels = *engine_.channels;
    state.channelFilters = *engine_.channelFilters;
    state.channelOrder = *engine_.channelOrder;
    return ChannelGrid::visibleChannels(state);
}

std::set<std::int64_t> ContentActions::visibleChannelNumbers() const {
    std::set<std::int64_t> numbers;
    for (const auto& channel : orderedVisibleChannels()) numbers.insert(channel.id);
    return numbers;
}

void ContentActions::applyVisibleChannels(const std::set<std::int64_t>& channels, bool refit) {
    engine_.setVisibleChannels(channels);
    if (refit) requestExplicitWindowFit();
}

// Remembers the way back from a single channel. From {3, 5}, toggling 5 stores {3, 5} and leaves
// {3}: 3 becomes the last inspected channel and no fit is asked for. Toggling 5 again starts from
// one channel, so the stored set stays as it was, and the return to {3, 5} asks for a fit. An
// empty set is stored too.
void ContentActions::handleVisibilityToggle(std::int64_t channel) {
    const auto before = visibleChannelNumbers();
    if (before.size() != 1) state_.lastMultiChannelVisibleSet = before;
    engine_.toggleChannelVisibility(channel);
    const auto after = visibleChannelNumbers();
    if (after.size() == 1) {
        state_.lastInspectedChannel = *after.begin();
        return;
    }
    requestExplicitWindowFit();
}

// Numbers outside 1 to 16 are ignored, leaving both the state and the engine untouched. No window
// fit is requested here.
void ContentActions::inspectChannel(std::int64_t channel) {
    if (channel < 1 || channel > 16) return;
    state_.lastInspectedChannel = channel;
    engine_.setVisibleChannels({channel});
}

// A counter rather than a flag, so that two requests in a row stay distinct. Full screen drops the
// request for good; with no isFullScreen callback the window counts as not full screen.
void ContentActions::requestExplicitWindowFit() {
    if (isFullScreen && isFullScreen()) return;
    ++state_.explicitWindowFitRevision;
}

MonitoringFacts ContentActions::monitoringFacts() const {
    MonitoringFacts facts;
    facts.inputSelection = *engine_.inputSelection;
    facts.inputSelectionTitle = engine_.inputSelectionTitle();
    facts.isMonitoring = *engine_.isMonitoring;
    facts.isPaused = *engine_.isPaused;
    facts.isWaitingForMIDIActivity = *engine_.isWaitingForMIDIActivity;
    facts.isVirtualDestinationMonitoring = *engine_.isVirtualDestinationMonitoring;
    facts.isSelectedInputUnavailable = engine_.isSelectedInputUnavailable();
    return facts;
}

TorvaneWindowLayoutRequest ContentActions::windowLayoutRequest() const {
    TorvaneWindowLayoutRequest request;
    request.layoutMode = *engine_.layoutMode;
    request.visibleChannelCount = engine_.visibleChannelCount();
    request.showsGlobalLog = isGlobalLogVisible();
    request.showsChannelEventLists = true;
    request.isChannelSelectorHeaderExpanded = state_.isChannelSelectorHeaderExpanded;
    request.showsEmptyDeviceBanner = engine_.inputSources->empty();
    request.preferredLayoutRefitRevision = *engine_.userPresetLayoutRefitRevision;
    request.explicitLayoutRefitRevision = state_.explicitWindowFitRevision;
    return request;
}

// The plan is made at scale one and then given the real window size and scales in its snapshot,
// where ContentView::headerHeight reads the medium scale.
MainWindowLayoutPlan ContentActions::layoutPlan(LayoutSize windowSize, const ResponsiveMetrics& metrics) const {
    MainWindowLayoutPlan plan = windowLayoutRequest().scaleOnePlan();
    plan.snapshot.windowSize = windowSize;
    plan.snapshot.responsiveMediumScale = metrics.mediumScale();
    plan.snapshot.responsiveUtilityScale = metrics.utilityScale();
    return plan;
}

std::vector<MIDIControllerDefinition> ContentActions::watchedControllers() const {
    return MIDIControllerDefinition::firstTenSorted(MIDIControllerDefinition::definitions(*engine_.watchedCCNumbers, 10));
}

ChannelGridState ContentActions::channelGridState(const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics,
                                                  bool usesInactivePanelState) const {
    ChannelGridState grid;
    grid.channels = *engine_.channels;
    grid.layoutMode = *engine_.layoutMode;
    grid.channelOrder = *engine_.channelOrder;
    grid.displayMode = *engine_.displayMode;
    grid.sourcePitchBendRange = *engine_.sourcePitchBendRange;
    grid.advancedPitchBendMeterScalingEnabled = *engine_.advancedPitchBendMeterScalingEnabled;
    grid.pitchBendMeterDisplayRange = *engine_.pitchBendMeterDisplayRange;
    grid.channelFilters = *engine_.channelFilters;
    grid.watchedControllers = watchedControllers();
    grid.watchedCCLabelStyle = *engine_.watchedCCLabelStyle;
    grid.showChannelNumbers = *engine_.showChannelNumbers;
    grid.showChannelEventLists = true;
    grid.usesInactivePanelState = usesInactivePanelState;
    grid.responsiveMetrics = metrics;
    grid.layoutPlan = plan;
    // Both providers look labels up when called, through a reference to the engine and through
    // this object, so the returned state must not be used after either is gone.
    grid.labelProvider = [&engine = engine_](std::int64_t channel) { return engine.channelLabel(channel); };
    grid.labelIsGuitarProvider = [this](std::int64_t channel) { return isGuitarStringLabel(channel); };
    return grid;
}

} // namespace torvane
