#pragma once

#include "app/persistence/ChannelGridLayout.h"
#include "ui/layout/LayoutSize.h"

namespace torvane {

// The state of the main window that its layout depends on.
struct MainWindowLayoutSnapshot {
    LayoutSize windowSize;  // the window's content
    ChannelGridLayout layoutMode = ChannelGridLayout::twoByEight;
    int visibleChannelCount = 0;  // 0 ... 16
    bool showGlobalLog = false;
    bool showChannelEventLists = false;
    bool isChannelSelectorHeaderExpanded = false;
    bool showsEmptyDeviceBanner = false;
    double responsiveMediumScale = 1.0;
    double responsiveUtilityScale = 1.0;

    friend bool operator==(const MainWindowLayoutSnapshot&, const MainWindowLayoutSnapshot&) = default;
};

} // namespace torvane
