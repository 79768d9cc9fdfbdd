/*
 * Turns a box's size and the window's scale into lengths. Fixed thresholds first pick a size
 * class, which selects base values through byClass or the panel table; scaledClamped then grows
 * the text sizes, and heights are built up from the font sizes they must hold. Table values are
 * returned unscaled. Nothing is cached, so calls need no order and a changed size takes effect at
 * once.
 */
#include "ui/layout/ChannelBoxMetrics.h"

#include <algorithm>
#include <cmath>

namespace torvane {

using SizeClass = ChannelBoxSizeClass;

ChannelBoxSizeClass ChannelBoxMetrics::sizeClass() const {
    const double w = size.width;
    const double h = size.height;
    // Height alone decides tiny, and the negated test sends a NaN height here too. A box 60 wide
    // and 300 high is compact, not tiny.
    if (!(h >= 118.0)) return SizeClass::tiny;
    if (w < 82.0 || h < 142.0) return SizeClass::compact;
    if (w < 126.0 || h < 205.0) return SizeClass::regular;
    return SizeClass::large;
}

double ChannelBoxMetrics::byClass(double tiny, double compact, double regular, double large) const {
    switch (sizeClass()) {
    case SizeClass::tiny: return tiny;
    case SizeClass::compact: return compact;
    case SizeClass::regular: return regular;
    case SizeClass::large: return large;
    }
    return regular;
}

// The values are matched to the fields by position, so a field added or moved in PanelSizes must
// be added or moved in every row here.
ChannelBoxMetrics::PanelSizes ChannelBoxMetrics::panel() const {
    const bool tall = size.height > 290.0;
    switch (sizeClass()) {
    case SizeClass::tiny: return {3, 4, 5, 3, 4, 3, 7, 12, 0, 0, 0, 0, 0, 1, 18, 4, 3, 0, 0, 0, 0};
    case SizeClass::compact: return {4, 5, 6, 3, 5, 4, 7, 12, 0, 0, 0, 0, 0, 2, 26, 4, 4, 4, 1, 2, 8};
    case SizeClass::regular: return {4, 6, 8, 5, 5, 4, 9, 16, 96, 30, 13.6, 3, 5, 2, 26, 6, 4, 6, 2, 3, 10};
    case SizeClass::large:
        return {tall ? 7.0 : 5.0, 8, 10, 5, 7, 5, 9, 16, 128, 34, 15.6, 4, 7, 2, 33, 7, 5, 7, 2, 3, 10};
    }
    return {};
}

double ChannelBoxMetrics::labelFontSize() const {
    return responsiveMetrics.scaledClamped(byClass(11, 13, 13, 16), 22);
}

double ChannelBoxMetrics::noteFontSize() const {
    const double large = size.height <= 290.0 ? 25.0 : 30.0;
    return responsiveMetrics.scaledClamped(byClass(16, 21, 21, large), 34);
}

double ChannelBoxMetrics::headerHeight() const {
    const SizeClass sizes = sizeClass();
    // The larger classes reserve extra header room. At base scale 1.6 a large box needs 22 + 4 +
    // 14 + 2 = 42, which beats the minimum of 32.
    const double extra =
        sizes == SizeClass::regular || sizes == SizeClass::large ? responsiveMetrics.mediumScaled(10) + 2.0 : 0.0;
    return std::max(byClass(22, 26, 32, 32), labelFontSize() + 4.0 + extra);
}

double ChannelBoxMetrics::contentWidth() const { return std::max(1.0, size.width - byClass(18, 20, 28, 34)); }

double ChannelBoxMetrics::noteColumnMinWidth() const {
    return std::max(byClass(36, 36, 44, 44), noteFontSize() * byClass(1.65, 1.65, 1.65, 1.85));
}

double ChannelBoxMetrics::noteBlockHeight() const {
    const bool tiny = sizeClass() == SizeClass::tiny;
    // The table's line height holds until the font outgrows it: in a regular box at scale 1, 26
    // beats 21 + 2.
    const double line = std::max(panel().noteLineHeight, noteFontSize() + 2.0);
    return std::max(byClass(34, 42, 42, 52),
                    line + responsiveMetrics.scaledClamped(tiny ? 8.0 : 9.6, 13.0) + (tiny ? 0.0 : 1.0));
}

double ChannelBoxMetrics::dashboardRowHeight() const {
    const bool tiny = sizeClass() == SizeClass::tiny;
    return std::max(byClass(12, 15, 15, 17), responsiveMetrics.scaledClamped(tiny ? 8.0 : 9.6, 13.5) + 5.0);
}

double ChannelBoxMetrics::noteSectionHeight(int rowCount) const {
    const PanelSizes sizes = panel();
    const double rows = std::max(0, rowCount);
    // Each row brings its own spacing. A regular box at scale 1 with two rows gives 42 + 8 + 2 *
    // (15 + 2) = 84.
    return noteBlockHeight() + 2.0 * sizes.noteSectionVerticalPadding +
           rows * (dashboardRowHeight() + sizes.noteSectionSpacing);
}

double ChannelBoxMetrics::dashboardLabelWidth() const {
    return std::min(std::max(contentWidth() * byClass(0.34, 0.34, 0.38, 0.38), 28.0), byClass(44, 44, 62, 78));
}

double ChannelBoxMetrics::pitchBendValueWidth() const {
    return std::min(std::max(contentWidth() * 0.36, 42.0), byClass(44, 44, 50, 56));
}

bool ChannelBoxMetrics::showsPressureRow(bool hasValue, int rowsAbove) const {
    const double w = size.width;
    const double h = size.height;
    if (!(w > 86.0 && h >= 118.0)) return false;
    int limit = 0;
    switch (sizeClass()) {
    case SizeClass::tiny: return false;
    case SizeClass::compact: limit = 2; break;
    case SizeClass::regular: limit = h < 178.0 ? 2 : 3; break;
    case SizeClass::large: limit = h < 250.0 ? 4 : h < 330.0 ? 6 : 12; break;
    }
    // Above 270 points the row keeps its place even without a value; between 172 and 270 it needs
    // one.
    return rowsAbove < limit && (h > 270.0 || (h > 172.0 && hasValue));
}

int ChannelBoxMetrics::visibleEventCount(double availableHeight) const {
    const double h = size.height;
    if (!(h >= 132.0)) return 0;
    const double rowHeight = std::max(13.0, responsiveMetrics.scaledClamped(9.8, 14.5) + 5.0);
    if (!(availableHeight >= rowHeight + 8.0)) return 0;
    const SizeClass sizes = sizeClass();
    const double spacing = sizes == SizeClass::regular || sizes == SizeClass::large ? 2.0 : 1.0;
    // n lines have only n - 1 gaps, so one spacing is added before dividing. With 60 points, lines
    // of 14.8 and spacing 2, 54 / 16.8 gives 3.
    const int fitting = std::max(1, static_cast<int>(std::trunc((availableHeight - 8.0 + spacing) / (rowHeight + spacing))));
    // The box height caps the count as well, however much room the caller reports.
    const int cap = h < 210.0 ? 2 : h < 250.0 ? 4 : h < 310.0 ? 6 : 50;
    return std::min(fitting, cap);
}

} // namespace torvane
