/*
 * Holds the default lengths and ratios that a main window layout plan carries beside its snapshot,
 * as a plain aggregate of doubles with no behaviour or checks of its own.
 */
#pragma once

namespace torvane {

// The main window's size constants, in points (one ratio each for the log and the focused
// channel). The defaults are the values the main view and the window accessor use.
struct MainWindowLayoutSpec {
    // Since every field is a double, reordering them would still compile where values are given by
    // position, but would silently assign them to other fields.
    double appMinimumWidth = 1260;
    double compactDashboardMinimumHeight = 466;
    double toolbarRequiredMinimumWidth = 1260;
    double compactToolbarMinimumWidth = 820;
    double horizontalConsoleToolbarMinimumWidth = 828;
    double toolbarControlHeight = 42;
    double toolbarHorizontalPadding = 14;
    double toolbarVerticalPadding = 6;
    double emptyDeviceBannerTextHeight = 12;
    double emptyDeviceBannerVerticalPadding = 8;
    double globalLogMinimumWidth = 300;
    double globalLogPreferredWidth = 380;
    double globalLogMaximumWidth = 500;
    // A share of width, not points: 0.3 of 1000 is 300, the minimum above, and 0.3 of about 1667
    // is 500, the maximum, so the ratio can only decide between those widths.
    double globalLogWidthRatio = 0.3;
    double globalLogCompactWidth = 280;
    double minimumFocusedGridWidthWithGlobalLog = 344;
    double minimumHorizontalGridWidthWithGlobalLog = 760;
    double minimumVerticalStackWidthWithGlobalLog = 820;
    double focusedChannelMinimumWidth = 320;
    double focusedChannelMaximumWidth = 420;
    // Also a share: 0.42 of about 762 gives the 320 minimum and 0.42 of 1000 the 420 maximum.
    double focusedChannelWidthRatio = 0.42;
    double singleChannelInspectorColumnMinimumWidth = 332;
    // Midway between its bounds, 12 above 332 and 12 below 356; keep the three in ascending order
    // when changing one.
    double singleChannelInspectorColumnPreferredWidth = 344;
    double singleChannelInspectorColumnMaximumWidth = 356;
    double singleChannelInspectorMinimumWindowWidth = 372;
    double sceneMinimumWidth = 372;
    double verticalStackMinimumReadableRowHeight = 75;
    double verticalStackPreferredRowHeight = 112;
    double verticalStackRowGap = 1;
    double verticalStackVerticalPadding = 2;
    double verticalStackCollapsedHeaderHeight = 30;
    double verticalStackHeaderHeight = 94;
    double verticalStackHeaderBottomSpacing = 8;
    double splitSpacing = 10;
    double contentHorizontalPadding = 0;
    double contentVerticalPadding = 0;
    double horizontalConsoleOuterHorizontalPadding = 12;
    double horizontalConsoleParameterRailWidth = 132;
    double horizontalConsoleMinimumChannelStripWidth = 100;
    double horizontalConsoleChannelStripWidth = 120;
    double horizontalConsoleStripGap = 8;
    double horizontalConsoleGlobalStreamWidth = 380;
    double baselineTotalWidth = 1273;
    double baselineHorizontalHeight = 620;
    double baselineVerticalHeight = 680;
    double baselineVerticalDashboardHeight = 520;
    double singleHorizontalChannelGridWidth = 340;
    double twoChannelMinimumWindowWidth = 820;
    double fourChannelMinimumWindowWidth = 900;
    double eightChannelMinimumWindowWidth = 1040;
    double sixteenChannelMinimumWindowWidth = 1120;

    // Compares every field exactly, without tolerance, and takes in new fields by itself; the
    // plan's own equality relies on it.
    friend bool operator==(const MainWindowLayoutSpec&, const MainWindowLayoutSpec&) = default;
};

} // namespace torvane
