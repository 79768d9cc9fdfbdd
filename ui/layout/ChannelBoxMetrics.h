#pragma once

#include "ui/layout/LayoutSize.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The four sizes a channel box comes in, from its height and width.
enum class ChannelBoxSizeClass { tiny, compact, regular, large };

// Every length of a channel box and its meter rows, from the box's size and the window's scales:
// font sizes, heights, widths, paddings, spacings, the event lines that fit and whether the
// pressure row has room. The channel stack's label rail uses the same heights, so its labels line
// up with the rows of a box. All lengths are in points; every operation is a pure function.
struct ChannelBoxMetrics {
    LayoutSize size;
    bool showChannelEventLists = true;  // carried for the box and its rows; no length depends on it
    ResponsiveMetrics responsiveMetrics;

    // The panel sizes of one size class (a class that never draws an element has 0 for it).
    struct PanelSizes {
        double sectionSpacing;
        double panelVerticalPadding;
        double panelHorizontalPadding;
        double headerSpacing;
        double dotDiameter;
        double dotTopPadding;
        double eyeIconSize;  // base of the utility scale
        double eyeButtonSize;
        double programChipMinWidth;
        double programChipHeight;
        double programFontBase;  // at most 19.5 once scaled
        double programItemSpacing;
        double programChipPadding;
        double noteSectionSpacing;
        double noteLineHeight;
        double noteSectionHorizontalPadding;
        double noteSectionVerticalPadding;
        double eventListHorizontalPadding;
        double eventRowSpacing;
        double eventMarkerWidth;
        double eventMarkerHeight;
    };

    ChannelBoxSizeClass sizeClass() const;
    PanelSizes panel() const;

    double labelFontSize() const;
    double noteFontSize() const;
    double headerHeight() const;
    double contentWidth() const;
    double noteColumnMinWidth() const;
    double noteBlockHeight() const;
    double dashboardRowHeight() const;
    // The note block and `rowCount` meter rows (a negative count counts as none).
    double noteSectionHeight(int rowCount) const;
    double dashboardLabelWidth() const;
    double pitchBendValueWidth() const;
    // Whether the pressure row is drawn, given whether there is a pressure value and the meter rows
    // above it (attack velocity, and pitch bend when shown).
    bool showsPressureRow(bool hasValue, int rowsAbove) const;
    // How many event lines fit in an event list with `availableHeight` inside it.
    int visibleEventCount(double availableHeight) const;

    // The program row and the event list exist only in boxes of these sizes.
    bool hasProgramRow() const { return size.height > 158.0 && size.width > 86.0; }
    bool hasEventList() const { return size.height >= 132.0; }

    // One of four values by size class: tiny, compact, regular, large.
    double byClass(double tiny, double compact, double regular, double large) const;

    friend bool operator==(const ChannelBoxMetrics&, const ChannelBoxMetrics&) = default;
};

} // namespace torvane
