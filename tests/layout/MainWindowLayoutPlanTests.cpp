/*
 * Checks how the main window divides its size between the channels and the global log, and which
 * fitting and minimum window sizes it asks for. A plan pairs a snapshot of the window state with a
 * spec of fixed lengths and works out its answers when asked, so the tests change a snapshot field
 * and query the same plan again. The visible channel count and the grid mode select one of three
 * layouts, each with its own rules for toolbar height, log width and minimum size. The expected
 * sums are spelled out from spec values, so a changed spec value shows up in several tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>

#include "app/layout/MainWindowLayoutPlan.h"

namespace torvane {
namespace {

using Layout = MainWindowLayoutPlan::Layout;

// Event lists are switched on here because they raise the fitting height of the grid from 466 to
// 620. Tests that need the lower value clear the flag on the returned plan.
MainWindowLayoutPlan plan(LayoutSize window, ChannelGridLayout mode, int channels, bool log) {
    MainWindowLayoutSnapshot snapshot;
    snapshot.windowSize = window;
    snapshot.layoutMode = mode;
    snapshot.visibleChannelCount = channels;
    snapshot.showGlobalLog = log;
    snapshot.showChannelEventLists = true;
    return {snapshot, MainWindowLayoutSpec{}};
}

// Ratio-based widths such as 0.3 x 1273 are not exact in binary, hence the tolerance.
void expectSize(LayoutSize actual, LayoutSize expected) {
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

TEST(MainWindowLayoutSpec, HoldsTheMainViewsValuesInOrder) {
    const MainWindowLayoutSpec spec;
    // The cast compiles only while the spec is trivially copyable and exactly as large as 51
    // doubles, so adding or removing a double breaks the build here. Swapping two fields of
    // different values fails the comparison below.
    const auto values = std::bit_cast<std::array<double, 51>>(spec);
    const double expected[51] = {1260, 466, 1260, 820, 828, 42,  14,   6,    12,  8,   300, 380, 500,
                                 0.3,  280, 344,  760, 820, 320, 420,  0.42, 332, 344, 356, 372, 372,
                                 75,   112, 1,    2,   30,  94,  8,    10,   0,   0,   12,  132, 100,
                                 120,  8,   380,  1273, 620, 680, 520, 340,  820, 900, 1040, 1120};
    for (int i = 0; i < 51; ++i) {
        EXPECT_EQ(values[i], expected[i]) << "field " << i + 1;
    }
    // The array checks positions, not names; this ties the last position to its field.
    EXPECT_DOUBLE_EQ(spec.sixteenChannelMinimumWindowWidth, 1120);

    MainWindowLayoutSpec other;
    EXPECT_EQ(spec, other);
    other.verticalStackRowGap = 2;
    EXPECT_NE(spec, other);
    // Equality covers the snapshot as well: these two plans differ only in the log flag.
    EXPECT_NE(plan({800, 600}, ChannelGridLayout::twoByEight, 4, true), plan({800, 600}, ChannelGridLayout::twoByEight, 4, false));
}

TEST(MainWindowLayoutPlan, LayoutFollowsTheVisibleChannels) {
    // Exactly one visible channel overrides the grid mode. Zero channels do not count as single
    // and keep the layout of the mode.
    EXPECT_EQ(plan({}, ChannelGridLayout::twoByEight, 1, false).layout(), Layout::singleChannel);
    EXPECT_EQ(plan({}, ChannelGridLayout::channelStack, 1, false).layout(), Layout::singleChannel);
    EXPECT_EQ(plan({}, ChannelGridLayout::channelStack, 2, false).layout(), Layout::stack);
    EXPECT_EQ(plan({}, ChannelGridLayout::twoByEight, 16, false).layout(), Layout::grid);
    EXPECT_EQ(plan({}, ChannelGridLayout::twoByEight, 0, false).layout(), Layout::grid);
    EXPECT_EQ(plan({}, ChannelGridLayout::channelStack, 0, false).layout(), Layout::stack);
}

TEST(MainWindowLayoutPlan, GridOfSixteenWithTheLog) {
    const auto p = plan({1600, 900}, ChannelGridLayout::twoByEight, 16, true);
    // The height is 900 less 12 of padding and a toolbar of 42.
    expectSize(p.contentSize(), {1600, 846});
    EXPECT_DOUBLE_EQ(p.globalLogWidth(), 380);
    EXPECT_DOUBLE_EQ(p.gridWidth(), 1220);
    // The width is 24 of padding, a rail of 132, 16 strips at 128 and the log of 380: 24 + 132 +
    // 2048 + 380 = 2584.
    expectSize(p.fittingWindowSize(), {2584, 620});
    expectSize(p.minimumWindowSize(), {828, 620});

    expectSize(plan({1600, 900}, ChannelGridLayout::twoByEight, 16, false).fittingWindowSize(), {2204, 620});
    // Without channels the rail goes too, leaving 24 + 380. The next case shows the count stopping
    // at 16 strips.
    expectSize(plan({1600, 900}, ChannelGridLayout::twoByEight, 0, true).fittingWindowSize(), {404, 620});
    expectSize(plan({1600, 900}, ChannelGridLayout::twoByEight, 40, false).fittingWindowSize(), {2204, 620});

    auto compact = plan({1600, 900}, ChannelGridLayout::twoByEight, 2, false);
    compact.snapshot.showChannelEventLists = false;
    expectSize(compact.fittingWindowSize(), {24 + 132 + 256, 466});
    expectSize(compact.minimumWindowSize(), {828, 466});

    // A narrow window: the log takes what there is, the channels keep 1.
    const auto narrow = plan({300, 900}, ChannelGridLayout::twoByEight, 16, true);
    EXPECT_DOUBLE_EQ(narrow.globalLogWidth(), 300);
    EXPECT_DOUBLE_EQ(narrow.gridWidth(), 1);
}

TEST(MainWindowLayoutPlan, StackOfSixteenWithTheLog) {
    const auto p = plan({1273, 700}, ChannelGridLayout::channelStack, 16, true);
    expectSize(p.contentSize(), {1273, 646});
    // In a stack the log takes 0.3 of the width, here 0.3 x 1273, as long as the channels keep
    // their 820.
    EXPECT_NEAR(p.globalLogWidth(), 381.9, 1e-9);
    EXPECT_NEAR(p.gridWidth(), 891.1, 1e-9);
    // Sixteen rows of 112 with 15 gaps of 1 and 4 of padding make 1811; then 8 + 30 for the
    // selector header, 12 and the toolbar of 42 bring it to 1903.
    EXPECT_DOUBLE_EQ(p.stackFittingHeight(), 1903);
    expectSize(p.fittingWindowSize(), {1273, 1903});
    expectSize(p.minimumWindowSize(), {1120, 466});

    auto expanded = p;
    expanded.snapshot.isChannelSelectorHeaderExpanded = true;
    EXPECT_DOUBLE_EQ(expanded.stackFittingHeight(), 1903 - 30 + 94);

    // Below 820 + 280 the log does not fit; above the ratio's cap it stops at 500.
    EXPECT_DOUBLE_EQ(plan({1099, 700}, ChannelGridLayout::channelStack, 16, true).globalLogWidth(), 0);
    EXPECT_DOUBLE_EQ(plan({1100, 700}, ChannelGridLayout::channelStack, 16, true).globalLogWidth(), 280);
    // 0.3 x 1130 would be 339, but only 310 is left beside the 820 for the channels. At 2400 the
    // ratio gives 720, which the cap cuts.
    EXPECT_DOUBLE_EQ(plan({1130, 700}, ChannelGridLayout::channelStack, 16, true).globalLogWidth(), 310);
    EXPECT_DOUBLE_EQ(plan({2400, 700}, ChannelGridLayout::channelStack, 16, true).globalLogWidth(), 500);
}

TEST(MainWindowLayoutPlan, StackWithoutTheLog) {
    const auto p = plan({1000, 700}, ChannelGridLayout::channelStack, 4, false);
    EXPECT_DOUBLE_EQ(p.globalLogWidth(), 0);
    // The width is the 1273 fitted with a log, less 380. The height is 4 + 4 x 112 + 3 + 8 + 30 +
    // 12 + 42 = 547.
    expectSize(p.fittingWindowSize(), {893, 547});
    expectSize(p.minimumWindowSize(), {900, 466});

    const struct {
        // The minimum width rises in steps, after 2, 4 and 8 channels.
        int channels;
        double minimumWidth;
    } byChannels[] = {{0, 820}, {2, 820}, {3, 900}, {5, 1040}, {8, 1040}, {9, 1120}, {16, 1120}};
    for (const auto& c : byChannels) {
        EXPECT_DOUBLE_EQ(plan({1000, 700}, ChannelGridLayout::channelStack, c.channels, false).minimumWindowSize().width,
                         c.minimumWidth)
            << c.channels << " channels";
    }
    // With the log the stack and the compact log must fit side by side.
    EXPECT_DOUBLE_EQ(plan({1000, 700}, ChannelGridLayout::channelStack, 2, true).minimumWindowSize().width, 1100);
}

TEST(MainWindowLayoutPlan, SingleChannelWithTheLog) {
    const auto p = plan({700, 700}, ChannelGridLayout::twoByEight, 1, true);
    // A single channel has two toolbar heights and 3 more above its content: 700 - 12 - 87 = 601.
    expectSize(p.contentSize(), {700, 601});
    EXPECT_DOUBLE_EQ(p.globalLogWidth(), 300);
    EXPECT_DOUBLE_EQ(p.gridWidth(), 390);
    EXPECT_DOUBLE_EQ(p.inspectorColumnWidth(), 344);
    // 344 for the inspector, a gap of 10, 300 for the log and 14 of padding.
    EXPECT_DOUBLE_EQ(p.totalContentWidth(), 668);
    expectSize(p.fittingWindowSize(), {668, 665});
    expectSize(p.minimumWindowSize(), {820, 665});

    // 600 is less than 344 + 10 + 280: no log and no split.
    const auto narrow = plan({600, 700}, ChannelGridLayout::twoByEight, 1, true);
    EXPECT_DOUBLE_EQ(narrow.globalLogWidth(), 0);
    EXPECT_DOUBLE_EQ(narrow.gridWidth(), 600);
    EXPECT_DOUBLE_EQ(narrow.inspectorColumnWidth(), 344);
    EXPECT_DOUBLE_EQ(narrow.totalContentWidth(), 358);
    expectSize(narrow.fittingWindowSize(), {668, 665});  // the window is fitted to show the log

    const auto alone = plan({372, 500}, ChannelGridLayout::channelStack, 1, false);
    EXPECT_DOUBLE_EQ(alone.inspectorColumnWidth(), 344);
    expectSize(alone.fittingWindowSize(), {372, 665});
    // Below its preferred 344 the column shrinks with the window: 300 - 14 = 286.
    EXPECT_DOUBLE_EQ(plan({300, 500}, ChannelGridLayout::channelStack, 1, false).inspectorColumnWidth(), 286);
}

TEST(MainWindowLayoutPlan, ScalesAndBannerTakeTheirHeight) {
    auto p = plan({1600, 900}, ChannelGridLayout::twoByEight, 1, false);
    p.snapshot.responsiveMediumScale = 1.4;
    p.snapshot.responsiveUtilityScale = 1.24;
    p.snapshot.showsEmptyDeviceBanner = true;
    // The medium scale stretches the toolbars but not the 3 between them, while the utility scale
    // stretches only the 12 of the banner.
    const double toolbar = 2 * 42 * 1.4 + 3;
    const double banner = 1.24 * 12 + 16;
    EXPECT_DOUBLE_EQ(p.contentSize().height, 900 - 12 - toolbar - banner);
    // The fitting height counts one scaled toolbar and leaves out the banner, unlike the stack
    // height at the end of this test, which includes it.
    EXPECT_DOUBLE_EQ(p.fittingWindowSize().height, 42 * 1.4 + 620 + 3);

    p.snapshot.visibleChannelCount = 8;
    EXPECT_DOUBLE_EQ(p.contentSize().height, 900 - 12 - 42 * 1.4 - banner);
    p.snapshot.layoutMode = ChannelGridLayout::channelStack;
    EXPECT_DOUBLE_EQ(p.contentSize().height, 900 - 12 - 42 - banner);  // the stack's toolbar does not scale
    EXPECT_DOUBLE_EQ(p.stackFittingHeight(), 4 + 8 * 112 + 7 + 8 + 30 + 12 + 42 + banner);
}

TEST(MainWindowLayoutPlan, ContentHeightIsNeverBelowOne) {
    for (const auto mode : {ChannelGridLayout::twoByEight, ChannelGridLayout::channelStack}) {
        for (const int channels : {0, 1, 16}) {
            // These windows are shorter than the 54 that padding and one toolbar need, so the
            // subtraction goes negative and the floor of 1 applies.
            for (const LayoutSize window : {LayoutSize{0, 0}, LayoutSize{10, 40}, LayoutSize{-100, -100}}) {
                const auto p = plan(window, mode, channels, true);
                const auto content = p.contentSize();
                EXPECT_EQ(content.height, 1);
                EXPECT_GE(content.width, 1);
                EXPECT_GE(p.gridWidth(), 1);
                EXPECT_GE(p.inspectorColumnWidth(), 1);
            }
        }
    }
}

TEST(MainWindowLayoutPlan, ConsoleWidthAndStackHeight) {
    const auto p = plan({1600, 900}, ChannelGridLayout::twoByEight, 16, true);
    // The strips at 100, 8 of spacing for each, 24 of padding and the rail add up to 1884, more
    // than the 1273 offered, so the result exceeds the room.
    EXPECT_DOUBLE_EQ(p.consoleWidth(1273, 16, 132), 16 * 100 + 128 + 24 + 132);  // strips raised to 100
    EXPECT_DOUBLE_EQ(p.consoleWidth(2000, 4, 132), 2000);                         // strips share the room
    EXPECT_DOUBLE_EQ(p.consoleWidth(2000, 20, 132), 2000);                        // at most 16 strips
    EXPECT_DOUBLE_EQ(p.consoleWidth(-5, 2, 0), 2 * 100 + 24 + 16);
    EXPECT_DOUBLE_EQ(p.consoleWidth(2000, 0, 132), 24);
    EXPECT_DOUBLE_EQ(p.consoleWidth(2000, -1, 132), 24);

    EXPECT_DOUBLE_EQ(p.stackContentHeight(3, 100), 4 + 300 + 2);
    // The row count is capped at 16, so there are 15 gaps; with no rows, or a negative count, only
    // the padding of 4 remains.
    EXPECT_DOUBLE_EQ(p.stackContentHeight(20, 75), 4 + 16 * 75 + 15);
    EXPECT_DOUBLE_EQ(p.stackContentHeight(0, 100), 4);
    EXPECT_DOUBLE_EQ(p.stackContentHeight(-3, 100), 4);
}

} // namespace
} // namespace torvane
