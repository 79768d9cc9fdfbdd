#pragma once

#include "ui/layout/LayoutSize.h"
#include "app/layout/MainWindowLayoutSnapshot.h"
#include "app/layout/MainWindowLayoutSpec.h"

namespace torvane {

// Every size rule of the main window: the room the channel area, the stream log and the
// single-channel inspector column get, and the window sizes that show the whole layout and that
// are the smallest allowed. Pure functions of the snapshot and the layout values; all lengths in points.
struct MainWindowLayoutPlan {
    enum class Layout { singleChannel, stack, grid };

    // The fixed gap beside the single-channel inspector column.
    static constexpr double inspectorColumnGap = 14;

    MainWindowLayoutSnapshot snapshot;
    MainWindowLayoutSpec spec;

    // Exactly one visible channel is the single-channel inspector whatever the layout mode.
    Layout layout() const;

    // The area below the toolbar (and the no-input banner), each side at least 1.
    LayoutSize contentSize() const;
    // The stream-log column; 0 when the log is off or does not fit.
    double globalLogWidth() const;
    // What is left for the channels beside the log, at least 1.
    double gridWidth() const;
    double inspectorColumnWidth() const;
    // Inspector column, its gap, the split and the log together.
    double totalContentWidth() const;

    // One row of `channelCount` channel strips (0 ... 16) after a rail of `railWidth`, with the
    // strips sharing `availableWidth` but never narrower than their minimum.
    double consoleWidth(double availableWidth, int channelCount, double railWidth) const;
    // The channel stack with `channelCount` rows (at most 16) of `rowHeight`.
    double stackContentHeight(int channelCount, double rowHeight) const;
    // The window height that shows every stack row at its preferred height.
    double stackFittingHeight() const;

    // The window size that shows the whole layout.
    LayoutSize fittingWindowSize() const;
    // The smallest window size allowed for the layout.
    LayoutSize minimumWindowSize() const;

    friend bool operator==(const MainWindowLayoutPlan&, const MainWindowLayoutPlan&) = default;

private:
    // What every operation starts from, worked out in one go.
    struct Frame {
        Layout layout;
        double toolbarBlockHeight;
        double bannerHeight;
        LayoutSize content;
        double logWidth;
        double splitWidth;
    };
    Frame frame() const;
};

} // namespace torvane
