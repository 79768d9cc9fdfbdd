/*
 * Walks down a box with a running y, adding a label wherever the box has a part and then stepping
 * over that part and its gap. Heights come from ChannelBoxMetrics, while the gaps and visibility
 * thresholds are written out here, so a change to either in the box must be repeated here. A large
 * box 220 high at scale 1 puts programs at 45, notes at 89 and the first row at 143.
 */
#include "ui/layout/DashboardRailLayout.h"

#include <algorithm>

namespace torvane {

DashboardRailLayout DashboardRailLayout::make(const ChannelBoxMetrics& metrics, const std::vector<std::string>& rowIDs) {
    using SizeClass = ChannelBoxSizeClass;
    const SizeClass sizeClass = metrics.sizeClass();
    const bool tiny = sizeClass == SizeClass::tiny;
    const bool large = sizeClass == SizeClass::large;
    const double w = metrics.size.width;
    const double h = metrics.size.height;
    const ChannelBoxMetrics::PanelSizes panel = metrics.panel();

    DashboardRailLayout layout;
    // The box's header starts below its vertical padding and one section spacing.
    layout.topSpacer = metrics.headerHeight() + panel.panelVerticalPadding + panel.sectionSpacing;
    layout.trailingPadding = metrics.byClass(4, 4, 6, 7);
    layout.notesFontBase = tiny ? 8.0 : 9.6;

    double y = layout.topSpacer;
    if (!tiny && w > 86.0 && h > 158.0) {
        const double height = large ? 34.0 : 30.0;
        layout.labels.push_back({"programs", y, height});
        y += height + (large ? (h > 290.0 ? 12.0 : 10.0) : 8.0);
    } else {
        y += tiny ? 3.0 : 4.0;
    }
    layout.labels.push_back({"notes", y, metrics.noteBlockHeight()});
    y += metrics.noteBlockHeight() + (tiny ? 1.0 : 2.0);

    const double rowHeight = metrics.dashboardRowHeight();
    for (std::size_t i = 0; i < rowIDs.size(); ++i) {
        // The gap after the notes block is already in y, so the first row adds none.
        if (i > 0) y += tiny ? 1.0 : 2.0;
        layout.labels.push_back({rowIDs[i], y, rowHeight});
        y += rowHeight;
    }

    if (!tiny && h >= 132.0) {
        y += large ? (h > 290.0 ? 16.0 : 14.0) : 12.0;
        // The same height visibleEventCount uses for one event line.
        const double eventsHeight = std::max(13.0, metrics.responsiveMetrics.scaledClamped(9.8, 14.5) + 5.0);
        layout.labels.push_back({"events", y, eventsHeight});
    }
    return layout;
}

// The pointer leads into labels, so it lasts only until that vector changes or its layout goes
// away. With duplicate ids the first wins.
const DashboardRailLayout::Label* DashboardRailLayout::find(const std::string& id) const {
    const auto found = std::find_if(labels.begin(), labels.end(), [&](const Label& label) { return label.id == id; });
    return found == labels.end() ? nullptr : &*found;
}

} // namespace torvane
