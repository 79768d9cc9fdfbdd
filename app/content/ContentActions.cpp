/*
 * Carries out the main view's commands on the engine and on the view's own ContentState, and
 * gathers both into the snapshots that the window and the grid are laid out from. A command that
 * wants the window refitted changes the engine first and then calls requestExplicitWindowFit,
 * which raises a revision that windowLayoutRequest passes on. Going to a single channel and back
 * relies on lastMultiChannelVisibleSet and lastInspectedChannel, which the visibility methods
 * record along the way. The flashes are chains of scheduled steps, each checked against a
 * generation counter.
 */
#include "app/content/ContentActions.h"

namespace torvane {

std::vector<ChannelState> ContentActions::orderedVisibleChannels() const {
    // Just the channels, filters and order are filled in; the other fields keep their defaults, so
    // the result must not come to depend on them.
    ChannelGridState state;
    state.channels = *engine_.channels;
    state.channelFilters = *engine_.channelFilters;
    state.channelOrder = *engine_.channelOrder;
    return ChannelGrid::visibleChannels(state);
}

std::set<std::int64_t> ContentActions::visibleChannelNumbers() const {
    // Without copying the channels' states: the toolbar asks on every tick of the timeline.
    std::set<std::int64_t> numbers;
    for (const auto& channel : *engine_.channels) {
        if (ChannelGrid::isVisible(channel.id, *engine_.channelFilters)) numbers.insert(channel.id);
    }
    return numbers;
}

void ContentActions::applyVisibleChannels(const std::set<std::int64_t>& channels, bool refit) {
    // The channels are set before the refit is asked for, because the request counts the visible
    // ones: asked first, a change from one channel to sixteen would be turned down.
    engine_.setVisibleChannels(channels);
    if (refit) requestExplicitWindowFit();
}

void ContentActions::handleVisibilityToggle(std::int64_t channel) {
    const auto before = visibleChannelNumbers();
    // Remembered before the toggle, so that returnToMultiChannel can bring the set back. If {1, 2}
    // becomes {1}, then {1, 2} is kept, channel 1 becomes the last inspected one and no refit is
    // asked for.
    if (before.size() != 1) state_.lastMultiChannelVisibleSet = before;
    engine_.toggleChannelVisibility(channel);
    const auto after = visibleChannelNumbers();
    if (after.size() == 1) {
        state_.lastInspectedChannel = *after.begin();
        return;
    }
    requestExplicitWindowFit();
}

// Does not record the set it replaces: a caller that wants a way back must do so first, as
// inspectSingleChannel does. A number outside 1 to 16 changes nothing.
void ContentActions::inspectChannel(std::int64_t channel) {
    if (channel < 1 || channel > 16) return;
    state_.lastInspectedChannel = channel;
    engine_.setVisibleChannels({channel});
}

void ContentActions::requestExplicitWindowFit() {
    // With no channel or a single one visible the window keeps its size. An unset isFullScreen
    // counts as not being in full screen.
    if (engine_.visibleChannelCount() < 2) return;
    if (isFullScreen && isFullScreen()) return;
    // A count rather than a flag, so that two requests in a row remain distinct.
    ++state_.explicitWindowFitRevision;
}

void ContentActions::togglePause() {
    // One snapshot decides the whole call. A missing selection is tested first and answered with a
    // flash, while a selected but unavailable input is passed over silently.
    const auto facts = monitoringFacts();
    if (facts.isNoInputSelected()) {
        triggerEmptyInputFlash();
        return;
    }
    if (facts.isSelectedInputUnavailable) return;
    if (facts.isActivelyMonitoring()) {
        engine_.enterStandby();
    } else {
        engine_.resumeMonitoring();
    }
}

void ContentActions::triggerPanic() {
    engine_.sendPanic();
    // The new generation makes a flash still running stop at its next step, as its token no longer
    // matches. Step 1 of the new one is shown within this call.
    const auto token = ++state_.panicFlashGeneration;
    runFlash(&ContentState::panicFlashGeneration, &ContentState::panicFlashStep, 16, std::chrono::milliseconds(45), token, 1);
}

void ContentActions::triggerEmptyInputFlash() {
    const auto token = ++state_.emptyInputFlashGeneration;
    runFlash(&ContentState::emptyInputFlashGeneration, &ContentState::emptyInputFlashStep, 8, std::chrono::milliseconds(55),
             token, 1);
}

// Step k of a flash now, the next one an interval later; after the last, back to 0. A newer flash
// (another generation) ends this one without a write.
void ContentActions::runFlash(std::uint64_t ContentState::*generation, int ContentState::*step, int steps,
                              Duration interval, std::uint64_t token, int k) {
    if (state_.*generation != token) return;
    // With 8 steps, k runs from 1 to 8 an interval apart; the call with k = 9 writes 0 and
    // schedules nothing more.
    state_.*step = k > steps ? 0 : k;
    if (onFlashStep) onFlashStep();
    if (k > steps || scheduler_ == nullptr) return;
    // The queued step holds just a weak pointer to alive_, which is destroyed with this object, so
    // a step that comes due afterwards finds nothing to lock and does nothing.
    scheduler_->postAfter(interval, [alive = std::weak_ptr<ContentActions*>(alive_), generation, step, steps, interval,
                                     token, k] {
        if (auto actions = alive.lock()) (*actions)->runFlash(generation, step, steps, interval, token, k + 1);
    });
}

// Opening one selector popover closes the other two and the settings popover.
void ContentActions::toggleInputSourcePopover() { togglePopover(state_.showInputSourcePopover); }
void ContentActions::toggleClockSourcePopover() { togglePopover(state_.showClockSourcePopover); }
void ContentActions::togglePanicDestinationPopover() { togglePopover(state_.showPanicDestinationPopover); }

// The argument is a reference to one of the flags in state_, so writing to it opens or closes that
// popover.
void ContentActions::togglePopover(bool& shown) {
    if (shown) {
        shown = false;
        return;
    }
    openPopover(shown);
}

void ContentActions::openPopover(bool& shown) {
    state_.highlightedMIDIInputPopoverRowID.reset();
    state_.highlightedClockSourcePopoverRowID.reset();
    state_.highlightedPanicDestinationPopoverRowID.reset();
    state_.showInputSourcePopover = false;
    state_.showClockSourcePopover = false;
    state_.showPanicDestinationPopover = false;
    state_.showSettingsPopover = false;
    // Must come last: shown refers to one of the flags cleared above and would otherwise be reset
    // with them.
    shown = true;
}

void ContentActions::closeSelectorPopover() {
    // The first one shown, in the order input, clock source, panic destination.
    if (state_.showInputSourcePopover) {
        state_.showInputSourcePopover = false;
        state_.highlightedMIDIInputPopoverRowID.reset();
    } else if (state_.showClockSourcePopover) {
        state_.showClockSourcePopover = false;
        state_.highlightedClockSourcePopoverRowID.reset();
    } else {
        // Also reached when no selector popover is shown; the flag is then false already and just
        // the highlight is reset.
        state_.showPanicDestinationPopover = false;
        state_.highlightedPanicDestinationPopoverRowID.reset();
    }
}

void ContentActions::toggleGlobalLog() {
    // While suppressed, a log whose setting is on is still hidden, and flipping the setting would
    // turn it off. This branch therefore leaves the setting alone.
    if (state_.initialGlobalLog.suppressed) {
        state_.initialGlobalLog.end();
    } else {
        engine_.showGlobalLog = !*engine_.showGlobalLog;
        state_.initialGlobalLog.end();
    }
    requestExplicitWindowFit();
}

std::optional<std::int64_t> ContentActions::soleVisibleChannel() const {
    const auto visible = visibleChannelNumbers();
    // Empty both when no channel is visible and when several are.
    if (visible.size() != 1) return std::nullopt;
    return *visible.begin();
}

void ContentActions::toggleSingleChannelInspection() {
    if (engine_.visibleChannelCount() == 1) {
        returnToMultiChannel();
    } else {
        inspectSingleChannel();
    }
}

void ContentActions::inspectSingleChannel() {
    const auto visible = visibleChannelNumbers();
    // Recorded before inspectChannel replaces the visible set; a lone channel is left out so that
    // it does not overwrite the set to return to.
    if (visible.size() != 1) state_.lastMultiChannelVisibleSet = visible;
    // The lone visible channel wins, then the last inspected one, then channel 1. With 5 and 6
    // visible and 9 inspected last, 9 is shown although it was hidden.
    inspectChannel(soleVisibleChannel().value_or(state_.lastInspectedChannel.value_or(1)));
}

void ContentActions::returnToMultiChannel() {
    if (const auto sole = soleVisibleChannel()) state_.lastInspectedChannel = *sole;
    if (state_.lastMultiChannelVisibleSet) {
        std::set<std::int64_t> channels;
        for (const auto channel : *state_.lastMultiChannelVisibleSet) {
            if (channel >= 1 && channel <= 16) channels.insert(channel);
        }
        // Dropping numbers out of range may leave one channel, which would be no return to
        // several: {3, 40} shrinks to {3}, and all sixteen are shown instead.
        if (channels.size() != 1) {
            applyVisibleChannels(channels, false);
            return;
        }
    }
    applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, false);
}

void ContentActions::setLayoutMode(ChannelGridLayout layout) {
    // Choosing the current layout again thus asks for no refit.
    if (*engine_.layoutMode == layout) return;
    engine_.layoutMode = layout;
    requestExplicitWindowFit();
}

void ContentActions::loadUserSetupFromShortcut(int n) {
    auto setups = *engine_.userMonitorSetups;
    TorvaneSetup::sortedByName(setups);
    // n counts from 1: with three setups, 1 to 3 pick indices 0 to 2, while 0 and 4 do nothing.
    if (n < 1 || n > static_cast<int>(setups.size())) return;
    applyUserSetup(setups[static_cast<std::size_t>(n - 1)]);
}

void ContentActions::applyUserSetup(const TorvaneSetup& setup) {
    // Checked before anything changes: a built-in setup, or one whose id the engine does not find,
    // leaves the settings popover as it was.
    if (setup.isBuiltIn || !engine_.userSetupPreset(setup.id)) return;
    state_.initialGlobalLog.end();
    engine_.loadUserSetupPreset(setup);
    state_.showSettingsPopover = false;
}

MonitoringFacts ContentActions::monitoringFacts() const {
    // The facts are a snapshot and do not follow the engine; take them anew for each decision.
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
    // Asks for the log as shown, not for its setting, so a suppressed log is not reported as
    // visible.
    request.showsGlobalLog = isGlobalLogVisible();
    request.showsChannelEventLists = true;
    request.isChannelSelectorHeaderExpanded = state_.isChannelSelectorHeaderExpanded;
    request.showsEmptyDeviceBanner = engine_.inputSources->empty();
    // The two revisions are kept apart: this one is the engine's own, the next is the count raised
    // by requestExplicitWindowFit.
    request.preferredLayoutRefitRevision = *engine_.userPresetLayoutRefitRevision;
    request.explicitLayoutRefitRevision = state_.explicitWindowFitRevision;
    return request;
}

MainWindowLayoutPlan ContentActions::layoutPlan(LayoutSize windowSize, const ResponsiveMetrics& metrics) const {
    // The plan is reckoned at scale 1, and just the snapshot's window size and scales are then
    // replaced with the actual ones; nothing else in the plan is recalculated here.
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
    // Labels are looked up when the grid asks, not copied. This provider refers to the engine and
    // the next one to this object, so neither may be called once its target is gone.
    grid.labelProvider = [&engine = engine_](std::int64_t channel) { return engine.channelLabel(channel); };
    grid.labelIsGuitarProvider = [this](std::int64_t channel) { return isGuitarStringLabel(channel); };
    return grid;
}

} // namespace torvane
