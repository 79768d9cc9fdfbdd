#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/channels/ChannelGridModel.h"
#include "app/engine/MIDIManager.h"
#include "app/content/ContentState.h"
#include "app/content/MonitoringStatus.h"
#include "app/content/WindowLayoutRequest.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// What the main view asks of the engine and does to it, with its own state beside it: the
// visible channels and the ways to change them, renaming, the window's layout request and the
// monitoring facts. Main thread only; no view of its own.
class ContentActions {
public:
    ContentActions(MIDIManager& engine, ContentState& state) : engine_(engine), state_(state) {}

    // Whether the window is in full screen, where no refit is asked for.
    std::function<bool()> isFullScreen;
    // Called whenever a flash step changes, so that the views follow.
    std::function<void()> onFlashStep;

    // The scheduler the flashes step on; without one they do not run.
    void setScheduler(Scheduler& scheduler) { scheduler_ = &scheduler; }

    // The empty-input flash: 8 steps of 55 ms on the status pill. The panic flash: 16 steps of
    // 45 ms on the panic button. A newer flash of the same kind takes over at its first step.
    void triggerEmptyInputFlash();

    // Channels 1...16 without a filter or with a visible one, in the engine's channel order.
    std::vector<ChannelState> orderedVisibleChannels() const;
    std::set<std::int64_t> visibleChannelNumbers() const;
    bool isSingleChannelInspectorPresented() const { return engine_.visibleChannelCount() == 1; }

    void applyVisibleChannels(const std::set<std::int64_t>& channels, bool refit);
    void handleVisibilityToggle(std::int64_t channel);
    void inspectChannel(std::int64_t channel);
    void renameChannel(std::int64_t channel, const std::string& text) { engine_.setChannelLabel(text, channel); }
    bool isGuitarStringLabel(std::int64_t channel) const { return engine_.guitarMode->stringLabel(channel).has_value(); }
    void toggleChannelSelectorHeader() { state_.isChannelSelectorHeaderExpanded = !state_.isChannelSelectorHeaderExpanded; }
    void requestExplicitWindowFit();

    // The actions of the main window's keys and buttons.
    void togglePause();
    void clearAll() { engine_.clearAllMIDIData(); }
    void triggerPanic();
    void openInputSourcePopover() { openPopover(state_.showInputSourcePopover); }
    void openClockSourcePopover() { openPopover(state_.showClockSourcePopover); }
    void openPanicDestinationPopover() { openPopover(state_.showPanicDestinationPopover); }
    // The panic button's double click: the targets close, the panic goes out.
    void panicButtonDoubleTap() {
        state_.showPanicDestinationPopover = false;
        triggerPanic();
    }
    void toggleInputSourcePopover();
    void toggleClockSourcePopover();
    void togglePanicDestinationPopover();
    void closeSelectorPopover();
    void toggleGlobalLog();
    void toggleSingleChannelInspection();
    void inspectSingleChannel();
    void returnToMultiChannel();
    void toggleSettingsPopover() { state_.showSettingsPopover = !state_.showSettingsPopover; }
    void setLayoutMode(ChannelGridLayout layout);
    void setChannelOrder(ChannelOrder order) { engine_.channelOrder = order; }
    void toggleLayoutMode() {
        setLayoutMode(*engine_.layoutMode == ChannelGridLayout::twoByEight ? ChannelGridLayout::channelStack
                                                                            : ChannelGridLayout::twoByEight);
    }
    void toggleChannelOrder() {
        setChannelOrder(*engine_.channelOrder == ChannelOrder::ascending ? ChannelOrder::descending : ChannelOrder::ascending);
    }
    // The n-th (1...9) of the user's setups by name.
    void loadUserSetupFromShortcut(int n);
    void applyUserSetup(const TorvaneSetup& setup);
    std::optional<std::int64_t> soleVisibleChannel() const;

    MonitoringFacts monitoringFacts() const;
    bool isGlobalLogVisible() const { return *engine_.showGlobalLog && !state_.initialGlobalLog.suppressed; }
    TorvaneWindowLayoutRequest windowLayoutRequest() const;
    MainWindowLayoutPlan layoutPlan(LayoutSize windowSize, const ResponsiveMetrics& metrics) const;
    // The grid's state for the channel area.
    ChannelGridState channelGridState(const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics,
                                      bool usesInactivePanelState) const;
    std::vector<MIDIControllerDefinition> watchedControllers() const;

    MIDIManager& engine() const { return engine_; }
    ContentState& state() const { return state_; }

private:
    void togglePopover(bool& shown);
    void openPopover(bool& shown);
    void runFlash(std::uint64_t ContentState::*generation, int ContentState::*step, int steps, Duration interval,
                  std::uint64_t token, int k);

    MIDIManager& engine_;
    ContentState& state_;
    Scheduler* scheduler_ = nullptr;
    std::shared_ptr<ContentActions*> alive_ = std::make_shared<ContentActions*>(this);
};

} // namespace torvane
