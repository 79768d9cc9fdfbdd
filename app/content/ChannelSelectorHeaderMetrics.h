#pragma once

#include <string>

#include "app/persistence/ChannelGridLayout.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The sizes of the channel area's header above the channels: its title row, page buttons and
// selector strip. In the channel stack every size is unscaled (the window plan reckons that
// header at scale 1, so it is drawn at scale 1 too); in the grid they follow the medium scale.
struct ChannelSelectorHeaderMetrics {
    ChannelGridLayout layoutMode = ChannelGridLayout::twoByEight;
    ResponsiveMetrics responsiveMetrics;
    double gridWidth = 0;  // G: the channel column's width
    bool isExpanded = false;

    bool unscaled() const { return layoutMode == ChannelGridLayout::channelStack; }
    double m(double length) const { return unscaled() ? length : responsiveMetrics.mediumScaled(length); }
    // The metrics the header's own views are drawn with.
    ResponsiveMetrics drawingMetrics() const {
        return unscaled() ? ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0} : responsiveMetrics;
    }

    double horizontalPadding() const { return m(10); }
    double verticalPadding() const { return isExpanded ? m(7) : m(5); }
    double spacingBelow() const { return m(8); }
    double stripWidth() const { return std::max(gridWidth - 2.0 * horizontalPadding(), 1.0); }
    int stripRows() const;
    double stripHeight() const { return stripRows() * m(22) + (stripRows() - 1) * m(4); }
    double titleRowHeight() const { return m(20); }
    double pageButtonRowHeight() const { return m(26); }
    double rowGap() const { return m(6); }
    double height() const;
    std::string title() const { return gridWidth < 760.0 ? "Channels" : "Channel Selector"; }
};

// The one-row toolbar takes its compact form in the grid with two or more channels up to 930 wide.
bool usesCompactToolbar(ChannelGridLayout layoutMode, int visibleChannelCount, double width);

} // namespace torvane
