/*
 * Works out the main window's measurements from a snapshot of its state and a table of fixed
 * dimensions. frame() does the shared part, in the order layout, toolbar and banner heights,
 * content size, log width, and the width methods divide up what it returns. Nothing is cached, so
 * each call computes the frame anew. The fitting and minimum sizes go the other way: they say how
 * large the window should be and do not depend on its present size.
 */
#include "app/layout/MainWindowLayoutPlan.h"

#include <algorithm>

namespace torvane {
namespace {

constexpr int maximumChannels = 16;

} // namespace

MainWindowLayoutPlan::Layout MainWindowLayoutPlan::layout() const {
    // A single visible channel takes precedence over the chosen layout mode. With no visible
    // channel the mode decides.
    if (snapshot.visibleChannelCount == 1) {
        return Layout::singleChannel;
    }
    return snapshot.layoutMode == ChannelGridLayout::channelStack ? Layout::stack : Layout::grid;
}

MainWindowLayoutPlan::Frame MainWindowLayoutPlan::frame() const {
    Frame f{};
    f.layout = layout();

    // Only the stack ignores the scale. With a control height of 30 and a scale of 1.1, the single
    // channel gets 2 * 33 + 3 = 69, the grid 33 and the stack 30.
    switch (f.layout) {
    case Layout::singleChannel:
        f.toolbarBlockHeight = 2 * spec.toolbarControlHeight * snapshot.responsiveMediumScale + 3;
        break;
    case Layout::stack: f.toolbarBlockHeight = spec.toolbarControlHeight; break;
    case Layout::grid: f.toolbarBlockHeight = spec.toolbarControlHeight * snapshot.responsiveMediumScale; break;
    }
    f.bannerHeight = snapshot.showsEmptyDeviceBanner ? snapshot.responsiveUtilityScale * spec.emptyDeviceBannerTextHeight +
                                                           2 * spec.emptyDeviceBannerVerticalPadding
                                                     : 0;

    // The lower bound of 1 keeps a very small window from giving a zero or negative size.
    f.content.width = std::max(snapshot.windowSize.width - 2 * spec.contentHorizontalPadding, 1.0);
    f.content.height = std::max(snapshot.windowSize.height - 2 * spec.contentVerticalPadding -
                                    2 * spec.toolbarVerticalPadding - f.toolbarBlockHeight - f.bannerHeight,
                                1.0);

    if (!snapshot.showGlobalLog) {
        f.logWidth = 0;
    } else if (f.layout == Layout::grid) {
        // The grid's log has a fixed width and gives way only when the content is narrower than
        // that.
        f.logWidth = std::min(f.content.width, spec.horizontalConsoleGlobalStreamWidth);
    } else {
        // The single channel and the stack keep a minimum width beside the log, or there is no log.
        const double beside = f.layout == Layout::singleChannel
                                  ? spec.minimumFocusedGridWidthWithGlobalLog + spec.splitSpacing
                                  : spec.minimumVerticalStackWidthWithGlobalLog;
        // Suppose 400 is needed beside the log, its compact width is 200, its minimum 260 and its
        // ratio 0.4. A content width of 590 shows no log. At 620 the preferred 260 is cut to the
        // 220 left over, and at 700 the preferred 280 fits into 300.
        if (f.content.width < beside + spec.globalLogCompactWidth) {
            f.logWidth = 0;
        } else {
            const double preferred = std::min(std::max(spec.globalLogWidthRatio * f.content.width,
                                                       spec.globalLogMinimumWidth),
                                              spec.globalLogMaximumWidth);
            f.logWidth = std::min(std::max(f.content.width - beside, spec.globalLogCompactWidth), preferred);
        }
    }
    // Only the single channel has a split between its column and the log.
    f.splitWidth = f.layout == Layout::singleChannel && f.logWidth > 0 ? spec.splitSpacing : 0;
    return f;
}

LayoutSize MainWindowLayoutPlan::contentSize() const { return frame().content; }

double MainWindowLayoutPlan::globalLogWidth() const { return frame().logWidth; }

double MainWindowLayoutPlan::gridWidth() const {
    const Frame f = frame();
    return std::max(f.content.width - f.logWidth - f.splitWidth, 1.0);
}

double MainWindowLayoutPlan::inspectorColumnWidth() const {
    const Frame f = frame();
    const double column = std::min(std::max(spec.singleChannelInspectorColumnPreferredWidth,
                                            spec.singleChannelInspectorColumnMinimumWidth),
                                   spec.singleChannelInspectorColumnMaximumWidth);
    // The room left has the last word, so in a narrow window the column may fall below its own
    // minimum width. With a minimum of 300 and room for 250, it is 250.
    const double room = std::max(f.content.width - inspectorColumnGap - f.logWidth - f.splitWidth, 1.0);
    return std::min(column, room);
}

// May be less than the content width, because the inspector column does not stretch to fill the
// room.
double MainWindowLayoutPlan::totalContentWidth() const {
    const Frame f = frame();
    return inspectorColumnWidth() + inspectorColumnGap + f.splitWidth + f.logWidth;
}

// The strips share what the fixed parts leave, but never go below their minimum, so the result can
// exceed the available width. With 4 strips, fixed parts of 100 and a minimum of 120, a width of
// 900 gives strips of 200 and a total of 900, while 500 gives strips of 120 and a total of 580.
double MainWindowLayoutPlan::consoleWidth(double availableWidth, int channelCount, double railWidth) const {
    const double padding = 2 * spec.horizontalConsoleOuterHorizontalPadding;
    if (channelCount <= 0) {
        return padding;
    }
    const int strips = std::min(channelCount, maximumChannels);
    const double fixed = padding + railWidth + strips * spec.horizontalConsoleStripGap;
    const double stripWidth =
        std::max((std::max(availableWidth, 1.0) - fixed) / strips, spec.horizontalConsoleMinimumChannelStripWidth);
    return strips * stripWidth + fixed;
}

double MainWindowLayoutPlan::stackContentHeight(int channelCount, double rowHeight) const {
    const double padding = 2 * spec.verticalStackVerticalPadding;
    if (channelCount <= 0) {
        return padding;
    }
    const int rows = std::min(channelCount, maximumChannels);
    // Gaps lie only between rows: three rows of 40 with gaps of 4 and a padding of 10 in all make
    // 10 + 120 + 8 = 138.
    return padding + rows * rowHeight + (rows - 1) * spec.verticalStackRowGap;
}

double MainWindowLayoutPlan::stackFittingHeight() const {
    const Frame f = frame();
    const int count = std::min(snapshot.visibleChannelCount, maximumChannels);
    // Zero channels are handled apart, since count - 1 would otherwise subtract a gap.
    const double rows = count > 0 ? count * spec.verticalStackPreferredRowHeight + (count - 1) * spec.verticalStackRowGap : 0;
    const double header = snapshot.isChannelSelectorHeaderExpanded ? spec.verticalStackHeaderHeight
                                                                   : spec.verticalStackCollapsedHeaderHeight;
    return 2 * spec.verticalStackVerticalPadding + rows + spec.verticalStackHeaderBottomSpacing + header +
           2 * spec.toolbarVerticalPadding + f.toolbarBlockHeight + f.bannerHeight;
}

LayoutSize MainWindowLayoutPlan::fittingWindowSize() const {
    switch (layout()) {
    case Layout::singleChannel: {
        const double log = snapshot.showGlobalLog ? spec.splitSpacing + spec.globalLogMinimumWidth : 0;
        return {std::max(spec.singleChannelInspectorColumnPreferredWidth + inspectorColumnGap + log,
                         spec.singleChannelInspectorMinimumWindowWidth),
                spec.toolbarControlHeight * snapshot.responsiveMediumScale + spec.baselineHorizontalHeight + 3};
    }
    case Layout::stack: {
        const double log = snapshot.showGlobalLog ? spec.globalLogPreferredWidth : 0;
        // The baseline width already includes the log at its preferred width, so that is taken out
        // and added back only when the log is shown. A baseline of 1200 with a log of 300 gives
        // 900 without it and 1200 with it.
        return {spec.baselineTotalWidth - spec.globalLogPreferredWidth + log, stackFittingHeight()};
    }
    case Layout::grid: break;
    }
    const int count = std::min(snapshot.visibleChannelCount, maximumChannels);
    double width = 2 * spec.horizontalConsoleOuterHorizontalPadding;
    if (count >= 1) {
        // Each strip brings its own gap, as in consoleWidth. Without channels the rail is left out
        // too, and only the padding remains.
        width += spec.horizontalConsoleParameterRailWidth +
                 count * (spec.horizontalConsoleChannelStripWidth + spec.horizontalConsoleStripGap);
    }
    if (snapshot.showGlobalLog) {
        width += spec.horizontalConsoleGlobalStreamWidth;
    }
    return {width, snapshot.showChannelEventLists ? spec.baselineHorizontalHeight : spec.compactDashboardMinimumHeight};
}

LayoutSize MainWindowLayoutPlan::minimumWindowSize() const {
    const Layout current = layout();
    if (current == Layout::grid) {
        return {spec.horizontalConsoleToolbarMinimumWidth, fittingWindowSize().height};
    }
    const int count = snapshot.visibleChannelCount;
    // A count between two steps takes the next larger one, so three channels need the four-channel
    // width.
    const double byChannels = count <= 2   ? spec.twoChannelMinimumWindowWidth
                              : count <= 4 ? spec.fourChannelMinimumWindowWidth
                              : count <= 8 ? spec.eightChannelMinimumWindowWidth
                                           : spec.sixteenChannelMinimumWindowWidth;
    double width = std::max(byChannels, spec.compactToolbarMinimumWidth);
    if (snapshot.showGlobalLog) {
        const double beside = current == Layout::singleChannel
                                  ? spec.splitSpacing + spec.minimumFocusedGridWidthWithGlobalLog
                                  : spec.minimumVerticalStackWidthWithGlobalLog;
        width = std::max(width, beside + spec.globalLogCompactWidth);
    }
    // Only the stack may become shorter than its fitting height; the other layouts use that height
    // as their minimum.
    const double height = current == Layout::stack ? spec.compactDashboardMinimumHeight : fittingWindowSize().height;
    return {width, height};
}

} // namespace torvane
