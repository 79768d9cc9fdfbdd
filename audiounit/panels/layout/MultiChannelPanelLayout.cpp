/*
 * Computes the panel's geometry as plain numbers, without drawing anything or keeping state. The
 * presentation picks a size set, which feeds the event area's height and, where no metrics are
 * given, the rail and minimum column widths. Each make() settles the content size first, derives
 * its columns or rows from it, and then compares it with the visible size to decide on scrolling.
 * The column position and snapping methods rely on the fields make() filled in.
 */
#include "audiounit/panels/layout/MultiChannelPanelLayout.h"

#include <algorithm>
#include <cmath>

namespace torvane {

MultiChannelPresentationSizes MultiChannelPresentationSizes::of(MultiChannelMonitorPresentation presentation) {
    return presentation == MultiChannelMonitorPresentation::standalone ? MultiChannelPresentationSizes{9.0, 36.0, 138.0, 76.0}
                                                                       : MultiChannelPresentationSizes{9.5, 38.0, 140.0, 92.0};
}

double MultiChannelPresentationSizes::railWidth(MultiChannelMonitorPresentation presentation, double availableWidth) {
    return presentation == MultiChannelMonitorPresentation::standalone ? std::clamp(availableWidth * 0.075, 48.0, 66.0)
                                                                       : std::clamp(availableWidth * 0.065, 44.0, 58.0);
}

namespace multi_channel {

// Three meter rows come on top of the watched controllers, each with its spacing. For matrixAU,
// height 500 and 5 controllers: 8 × 24 = 192 and 140 + 10 = 150 leave 158.
double eventAreaHeight(double height, std::size_t watchedControllers, MultiChannelMonitorPresentation presentation) {
    const double meters = static_cast<double>(watchedControllers + 3) * (meterRowHeight + pieceSpacing);
    // The card's own padding is part of the area too, else the card outgrows it by 10 points.
    const double fixed = MultiChannelPresentationSizes::of(presentation).fixedMeterHeight + 2.0 * cardPadding;
    return std::max(height - (meters + fixed), minimumEventAreaHeight);
}

double columnInnerWidth(double channelWidth) { return std::max(channelWidth - 2.0 * cardPadding, 40.0); }

std::vector<double> railRowHeights(std::size_t labelCount, double eventArea) {
    std::vector<double> heights(labelCount, meterRowHeight);
    if (labelCount > 0) heights.front() = programBoxHeight;
    if (labelCount > 1) heights[1] = noteBoxHeight;
    // Needs a third label, or the event area would overwrite the program or note row.
    if (labelCount > 2) heights.back() = eventArea;
    return heights;
}

} // namespace multi_channel

HorizontalColumnsLayout HorizontalColumnsLayout::make(double width, std::size_t channels, MultiChannelMonitorPresentation presentation,
                                                      const std::optional<MultiChannelMonitorHorizontalMetrics>& metrics) {
    const auto sizes = MultiChannelPresentationSizes::of(presentation);
    HorizontalColumnsLayout layout;
    layout.channels = channels;
    layout.keepsRailFixed = metrics && metrics->keepsLabelRailFixed;
    layout.gap = metrics ? metrics->columnGap : (width < 700.0 ? 2.0 : width < 900.0 ? 3.0 : 4.0);
    layout.railWidth = metrics ? metrics->labelRailWidth : MultiChannelPresentationSizes::railWidth(presentation, width);
    const double minimum = metrics ? metrics->minimumChannelWidth : sizes.minimumChannelWidth;
    const double n = static_cast<double>(channels);
    // Divisor for the channel widths, kept at 1 or more so that zero channels do not divide by
    // zero.
    const double m = std::max(n, 1.0);
    if (layout.keepsRailFixed) {
        const double available = std::max(width - layout.railWidth - layout.gap, 1.0);
        // Gaps lie only between columns here, as the one beside the rail is already off the
        // available width. With width 1200, 16 channels, minimum 100, gap 8 and rail 132, 1060 is
        // available but 1720 needed, so columns stay at 100 and scroll.
        const double gaps = std::max(n - 1.0, 0.0) * layout.gap;
        layout.contentWidth = std::max(available, m * minimum + gaps);
        layout.channelWidth = (layout.contentWidth - gaps) / m;
        layout.viewportWidth = available;
    } else {
        // The rail scrolls along, so every column has a gap before it: n gaps, not n − 1.
        const double contentMinimum = layout.railWidth + n * layout.gap + m * minimum;
        layout.contentWidth = std::max(width, contentMinimum);
        layout.channelWidth = (layout.contentWidth - layout.railWidth - n * layout.gap) / m;
        layout.viewportWidth = width;
    }
    // Half a point of tolerance keeps rounding in the sums from turning scrolling on.
    layout.scrolls = layout.contentWidth > layout.viewportWidth + 0.5;
    return layout;
}

double HorizontalColumnsLayout::columnX(std::size_t index) const {
    const double first = keepsRailFixed ? 0.0 : railWidth + gap;
    return first + static_cast<double>(index) * (channelWidth + gap);
}

double HorizontalColumnsLayout::nearestColumnOffset(double offset) const {
    const double maximum = std::max(contentWidth - viewportWidth, 0.0);
    // Without columns or a positive pitch there is nothing to snap to or divide by, so the offset
    // is only kept in range.
    if (channels == 0 || channelWidth + gap <= 0.0) return std::clamp(offset, 0.0, maximum);
    const double pitch = channelWidth + gap;
    const double column = std::round(std::clamp(offset, 0.0, maximum) / pitch);
    // The last stop is the end, where the last column is fully shown.
    return std::min(column * pitch, maximum);
}

VerticalRowsLayout VerticalRowsLayout::make(double width, double height, std::size_t channels) {
    VerticalRowsLayout layout;
    const double n = static_cast<double>(channels);
    const double m = std::max(n, 1.0);
    layout.contentWidth = std::max(width - 2.0, 240.0);
    // Rows share the height evenly within 54...112. At height 400, 4 channels get 96.75 each and
    // fill it exactly; 8 would get 46.875, are raised to 54 and need 457, so they scroll.
    layout.rowHeight = std::clamp(std::max(height - 4.0 - rowSpacing * (m - 1.0), 1.0) / m, 54.0, 112.0);
    layout.contentHeight = n * layout.rowHeight + rowSpacing * std::max(n - 1.0, 0.0) + 4.0;
    layout.scrolls = layout.contentHeight > height + 0.5;
    layout.cellHeight = std::max(layout.rowHeight - 2.0 * rowPaddingY, 44.0);
    layout.identityWidth = layout.contentWidth >= 700.0 ? 154.0 : 136.0;
    // The width left beside the identity is split into six units, five of which go to the
    // controller area.
    layout.unit = std::max((layout.contentWidth - 2.0 * rowPaddingX - layout.identityWidth - 2.0 * pieceSpacing - 12.0) / 6.0, 72.0);
    layout.controllerAreaWidth = 5.0 * layout.unit + 12.0;
    layout.gridColumns = layout.controllerAreaWidth >= 450.0 ? 5 : 4;
    const double columns = static_cast<double>(layout.gridColumns);
    // Takes off the gaps between the tiles, one fewer than the columns, before dividing.
    layout.gridCellWidth = std::max((layout.controllerAreaWidth - (columns * tileSpacing - tileSpacing)) / columns, 36.0);
    layout.halfHeight = std::max((layout.cellHeight - tileSpacing) * 0.5, 20.0);
    return layout;
}

} // namespace torvane
