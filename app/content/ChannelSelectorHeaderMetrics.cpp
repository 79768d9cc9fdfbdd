/*
 * Works out the expanded or collapsed height of the header, the rows its selector strip needs at a
 * given width, and when the toolbar turns compact.
 */
#include "app/content/ChannelSelectorHeaderMetrics.h"

#include <algorithm>

namespace torvane {

int ChannelSelectorHeaderMetrics::stripRows() const {
    const double w = stripWidth();
    if (unscaled()) return w >= 540.0 ? 1 : 2;
    const auto& scales = responsiveMetrics;
    // Sixteen cells and fifteen gaps must fit: with unchanged lengths 16 * 30 + 15 * 4 = 540, the
    // unscaled threshold above. A cell counts as at least 30 wide however small the scale.
    return 16.0 * std::max(scales.mediumScaled(30), 30.0) + 15.0 * scales.mediumScaled(4) <= w ? 1 : 2;
}

double ChannelSelectorHeaderMetrics::height() const {
    const double base = 2.0 * verticalPadding() + titleRowHeight();
    if (!isExpanded) return base;
    return base + rowGap() + pageButtonRowHeight() + rowGap() + stripHeight();
}

bool usesCompactToolbar(ChannelGridLayout layoutMode, int visibleChannelCount, double width) {
    return layoutMode == ChannelGridLayout::twoByEight && visibleChannelCount >= 2 && width <= 930.0;
}

} // namespace torvane
