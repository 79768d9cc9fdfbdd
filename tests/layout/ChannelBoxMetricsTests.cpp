/*
 * Checks how a channel box turns its own size and the scale of its container into a size class,
 * widths, fonts, row heights and the number of event lines it lists. The cases build their metrics
 * through one helper, so they differ in box size and, in one test, in container size. The first
 * two tests pin whole sets of lengths at scales 1 and 1.2; the tables after them step across
 * single borders, with values just below and exactly on a limit. The pressure row table leans on
 * the size class borders, so moving a border can change its results too.
 */
#include <gtest/gtest.h>

#include "ui/layout/ChannelBoxMetrics.h"

namespace torvane {
namespace {

using SizeClass = ChannelBoxSizeClass;

// The default container is the reference size, which gives a base scale of 1, so the expected
// lengths are unscaled design values.
ChannelBoxMetrics box(double width, double height, LayoutSize container = ResponsiveMetrics::referenceSize) {
    return ChannelBoxMetrics{{width, height}, true, ResponsiveMetrics{container, 1.0}};
}

TEST(ChannelBoxMetrics, ARegularBoxAtBaseScale) {
    const auto metrics = box(120, 200);
    EXPECT_EQ(metrics.sizeClass(), SizeClass::regular);
    EXPECT_DOUBLE_EQ(metrics.contentWidth(), 92);
    EXPECT_DOUBLE_EQ(metrics.labelFontSize(), 13);
    EXPECT_DOUBLE_EQ(metrics.headerHeight(), 32);
    EXPECT_DOUBLE_EQ(metrics.noteFontSize(), 21);
    EXPECT_DOUBLE_EQ(metrics.noteBlockHeight(), 42);
    EXPECT_DOUBLE_EQ(metrics.dashboardRowHeight(), 15);
    EXPECT_DOUBLE_EQ(metrics.noteSectionHeight(3), 101);
    // 38% of the content width of 92 is 34.96. The two widths below sit on their floors: 36% of 92
    // is only 33.12, and 1.85 times the note font of 21 is only 38.85.
    EXPECT_DOUBLE_EQ(metrics.dashboardLabelWidth(), 34.96);
    EXPECT_DOUBLE_EQ(metrics.pitchBendValueWidth(), 42);
    EXPECT_DOUBLE_EQ(metrics.noteColumnMinWidth(), 44);
    EXPECT_EQ(metrics.visibleEventCount(60), 2);  // 3 fit; a box under 210 high lists 2
    EXPECT_EQ(box(120, 310).visibleEventCount(60), 3);
}

TEST(ChannelBoxMetrics, ALargeBoxAtBaseScaleOnePointTwo) {
    const auto metrics = box(160, 320, {1440, 936});  // base scale 1.2, medium 1.144
    ASSERT_DOUBLE_EQ(metrics.responsiveMetrics.baseScale(), 1.2);
    EXPECT_EQ(metrics.sizeClass(), SizeClass::large);
    EXPECT_DOUBLE_EQ(metrics.contentWidth(), 126);
    EXPECT_DOUBLE_EQ(metrics.labelFontSize(), 19.2);
    // The box is above 290 high, where the large font is 30 before scaling: 30 x 1.2 = 36.
    EXPECT_DOUBLE_EQ(metrics.noteFontSize(), 34);  // 36, clamped
    EXPECT_DOUBLE_EQ(metrics.headerHeight(), 36.64);
    EXPECT_DOUBLE_EQ(metrics.noteBlockHeight(), 52);
    EXPECT_DOUBLE_EQ(metrics.dashboardRowHeight(), 17);
    EXPECT_DOUBLE_EQ(metrics.dashboardLabelWidth(), 47.88);
    EXPECT_DOUBLE_EQ(metrics.pitchBendValueWidth(), 45.36);
    // Follows the clamped font, 34 x 1.85; the unclamped 36 would give 66.6.
    EXPECT_DOUBLE_EQ(metrics.noteColumnMinWidth(), 62.9);
    EXPECT_EQ(metrics.visibleEventCount(150), 7);
}

TEST(ChannelBoxMetrics, SizeClassBorders) {
    // A box under 118 high is tiny. Otherwise under 142 high or 82 wide is compact, under 205 high
    // or 126 wide is regular, and the rest is large. The weaker dimension decides, and a border
    // value belongs to the larger class.
    const struct {
        double width, height;
        SizeClass expected;
    } cases[] = {
        {0, 0, SizeClass::tiny},           {200, 117.9, SizeClass::tiny},     {200, 118, SizeClass::compact},
        {81.9, 300, SizeClass::compact},   {82, 300, SizeClass::regular},     {200, 141.9, SizeClass::compact},
        {200, 142, SizeClass::regular},    {125.9, 300, SizeClass::regular},  {126, 300, SizeClass::large},
        {200, 204.9, SizeClass::regular},  {200, 205, SizeClass::large},      {100, 142, SizeClass::regular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box(c.width, c.height).sizeClass(), c.expected) << c.width << " x " << c.height;
    }
    // A large box changes its section spacing and note font at a height of 290.
    EXPECT_DOUBLE_EQ(box(160, 290).panel().sectionSpacing, 5);
    EXPECT_DOUBLE_EQ(box(160, 290.1).panel().sectionSpacing, 7);
    EXPECT_DOUBLE_EQ(box(160, 290).noteFontSize(), 25);
    EXPECT_DOUBLE_EQ(box(160, 290.1).noteFontSize(), 30);
}

TEST(ChannelBoxMetrics, BeforeLayoutABoxHasNoRoom) {
    const auto empty = box(0, 0);
    EXPECT_DOUBLE_EQ(empty.contentWidth(), 1);
    EXPECT_FALSE(empty.showsPressureRow(true, 1));
    EXPECT_EQ(empty.visibleEventCount(500), 0);
    // A negative row count is treated as no rows, so it cannot shrink the section.
    EXPECT_DOUBLE_EQ(box(120, 200).noteSectionHeight(-3), box(120, 200).noteSectionHeight(0));
}

TEST(ChannelBoxMetrics, EventLineCaps) {
    // The room offered is 500 in each case, so the box height alone makes the difference. The 29
    // lines at 310 show that the smaller counts are caps, not a lack of room.
    const struct {
        double height;
        int lines;
    } cases[] = {{131.9, 0}, {132, 2}, {209.9, 2}, {210, 4}, {249.9, 4}, {250, 6}, {309.9, 6}, {310, 29}};
    for (const auto& c : cases) EXPECT_EQ(box(200, c.height).visibleEventCount(500), c.lines) << c.height;
    EXPECT_EQ(box(200, 400).visibleEventCount(22.7), 0);  // not one 14.8-point line with the list's padding
    EXPECT_EQ(box(200, 400).visibleEventCount(23), 1);
}

TEST(ChannelBoxMetrics, PressureRowLimits) {
    // A row needs a wide and tall enough box and few enough rows above it. The allowed number
    // grows with height within a size class, so each pair of cases changes one input across one
    // limit.
    const struct {
        double width, height;
        bool hasValue;
        int rowsAbove;
        bool shown;
    } cases[] = {
        {86, 300, true, 1, false},     // too narrow
        {200, 117, true, 1, false},    // tiny
        {200, 150, true, 1, false},    // regular, but a value does not help at or below 172
        {80, 300, true, 1, false},     // compact by width, and not above 86
        {120, 177.9, true, 1, true},   // regular under 178: fewer than 2 above
        {120, 177.9, true, 2, false},
        {120, 178, true, 2, true},     // regular from 178: fewer than 3 above
        {120, 180, false, 1, false},   // no value and not above 270
        {200, 249.9, true, 3, true},   // large under 250: fewer than 4
        {200, 250, true, 5, true},     // large under 330: fewer than 6
        {200, 329.9, true, 6, false},
        {200, 330, false, 11, true},   // above 270 even without a value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box(c.width, c.height).showsPressureRow(c.hasValue, c.rowsAbove), c.shown)
            << c.width << " x " << c.height << " value " << c.hasValue << " above " << c.rowsAbove;
    }
}

} // namespace
} // namespace torvane
