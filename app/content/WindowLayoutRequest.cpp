/*
 * Works out the minimum and fitted window sizes for a requested layout, and decides once whether a
 * narrow window starts without the log. Both sizes come from a plan built at scale 1 for a window
 * of zero size, so they depend on the request and not on the current window. The log decision
 * compares the actual width with the widths needed with and without the log.
 */
#include "app/content/WindowLayoutRequest.h"

#include <algorithm>

namespace torvane {
namespace {

double floorWidth(const TorvaneWindowLayoutRequest& request, const MainWindowLayoutSpec& spec) {
    // Tested before the layout mode, so a single channel shown as a stack takes the inspector's
    // width. Zero below means no extra floor.
    if (request.visibleChannelCount == 1) return spec.singleChannelInspectorMinimumWindowWidth;
    if (request.layoutMode == ChannelGridLayout::channelStack) return spec.toolbarRequiredMinimumWidth;
    return 0.0;
}

} // namespace

MainWindowLayoutPlan TorvaneWindowLayoutRequest::scaleOnePlan() const {
    MainWindowLayoutPlan plan;
    auto& snapshot = plan.snapshot;
    snapshot.windowSize = {0, 0};
    snapshot.layoutMode = layoutMode;
    snapshot.visibleChannelCount = visibleChannelCount;
    snapshot.showGlobalLog = showsGlobalLog;
    snapshot.showChannelEventLists = showsChannelEventLists;
    snapshot.isChannelSelectorHeaderExpanded = isChannelSelectorHeaderExpanded;
    snapshot.showsEmptyDeviceBanner = showsEmptyDeviceBanner;
    snapshot.responsiveMediumScale = 1.0;
    snapshot.responsiveUtilityScale = 1.0;
    return plan;
}

LayoutSize TorvaneWindowLayoutRequest::minimumWindowSize() const {
    const auto plan = scaleOnePlan();
    if (visibleChannelCount == 1) {
        // Only the width is fixed here; the height comes from the plan's fitting size.
        return {showsGlobalLog ? 636.0 : 372.0, plan.fittingWindowSize().height};
    }
    return plan.minimumWindowSize();
}

LayoutSize TorvaneWindowLayoutRequest::fittedWindowSize() const {
    const auto plan = scaleOnePlan();
    const LayoutSize fitting = plan.fittingWindowSize();
    // A fitted size below the minimum would be pushed back up by the window's own limits only after
    // it had been shown: apply the minimum first.
    const LayoutSize minimum = minimumWindowSize();
    return {std::max({fitting.width, floorWidth(*this, plan.spec), minimum.width}),
            std::max(fitting.height, minimum.height)};
}

double minimumWindowWidth(const TorvaneWindowLayoutRequest& request, bool withGlobalLog) {
    auto copy = request;
    copy.showsGlobalLog = withGlobalLog;
    // These two are fixed so that the width does not vary with the event lists or the selector
    // header.
    copy.showsChannelEventLists = true;
    copy.isChannelSelectorHeaderExpanded = false;
    const auto plan = copy.scaleOnePlan();
    return std::max(plan.fittingWindowSize().width, floorWidth(copy, plan.spec));
}

void InitialGlobalLogPresentation::resolve(double width, const TorvaneWindowLayoutRequest& request,
                                           bool userShowsGlobalLog) {
    if (resolved) return;
    // Other layouts skip the comparison and are resolved at once with the log left as it is.
    if (request.layoutMode == ChannelGridLayout::twoByEight && request.visibleChannelCount == 16 && userShowsGlobalLog) {
        if (width <= 373.0) return;
        const double withLog = minimumWindowWidth(request, true);
        const double withoutLog = minimumWindowWidth(request, false);
        // If the widths were 700 without the log and 1000 with it, 800 would suppress it. At 600
        // neither fits, so hiding it would not help and it stays.
        if (withoutLog <= width && width < withLog) suppressed = true;
    }
    resolved = true;
}

} // namespace torvane
