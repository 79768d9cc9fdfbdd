#pragma once

#include <cstdint>

#include "app/persistence/ChannelGridLayout.h"
#include "ui/layout/LayoutSize.h"
#include "app/layout/MainWindowLayoutPlan.h"

namespace torvane {

// What the window's sizes follow: the layout shown and the two refit counters. Sizes are worked
// out at scale 1, so they stay put while the user resizes.
struct TorvaneWindowLayoutRequest {
    ChannelGridLayout layoutMode = ChannelGridLayout::twoByEight;
    int visibleChannelCount = 16;
    bool showsGlobalLog = true;
    bool showsChannelEventLists = true;
    bool isChannelSelectorHeaderExpanded = false;
    bool showsEmptyDeviceBanner = false;
    std::uint64_t preferredLayoutRefitRevision = 0;
    std::uint64_t explicitLayoutRefitRevision = 0;

    // The window size that shows the requested layout, never below the minimum size.
    LayoutSize fittedWindowSize() const;
    LayoutSize minimumWindowSize() const;
    // The plan at scale 1 of a window of no size, that both sizes come from.
    MainWindowLayoutPlan scaleOnePlan() const;

    friend bool operator==(const TorvaneWindowLayoutRequest&, const TorvaneWindowLayoutRequest&) = default;
};

// The smallest fitting window width for the current layout, with or without the stream log.
double minimumWindowWidth(const TorvaneWindowLayoutRequest& request, bool withGlobalLog);

// The one-time decision, at the first presentation, to hide the stream log from a window too
// narrow for it (16 channels in the grid only). Hiding it changes only what is shown, never the
// user's own log setting.
struct InitialGlobalLogPresentation {
    bool suppressed = false;
    bool resolved = false;

    // Decides with the window content's width `width`, unless already decided; widths of 373 or
    // less leave the decision to a later, wider width.
    void resolve(double width, const TorvaneWindowLayoutRequest& request, bool userShowsGlobalLog);
    // The user's action replaced the display state: the log shows as the user has it, for good.
    void end() {
        suppressed = false;
        resolved = true;
    }

    friend bool operator==(const InitialGlobalLogPresentation&, const InitialGlobalLogPresentation&) = default;
};

} // namespace torvane
