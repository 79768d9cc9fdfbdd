#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "audiounit/panels/layout/MonitorRollingEventLayout.h"
#include "audiounit/panels/layout/MultiChannelPanelLayout.h"

namespace torvane {
namespace {

using Presentation = MultiChannelMonitorPresentation;
const MultiChannelMonitorHorizontalMetrics sixteenChannelMetrics{100, 120, 8, 132, true};

TEST(MonitorRollingEventLayout, VisibleRowCount) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double height, row, spacing;
        int rows;
    } cases[] = {
        {200, 17, 1, 10}, {10, 17, 1, 0},   {0, 17, 1, 0},    {28, 17, 1, 1},   {46, 17, 1, 2}, {1000, 17, 1, 50},
        {262, 17, 1, 14}, {30, 0, 0, 20},   {26, 17, 2, 0},   {27, 17, 2, 1},   {96, 17, 2, 4}, {nan, 17, 1, 0},
        {infinity, 17, 1, 0}, {200, nan, 1, 0}, {200, 17, infinity, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.row << " " << c.spacing);
        EXPECT_EQ((MonitorRollingEventLayout{c.height, c.row, c.spacing}.visibleRowCount()), c.rows);
    }
}

TEST(HorizontalColumnsLayout, FixedAndScrollingRail) {
    // The 16-channel metrics in 900 points: 16 columns of 100 scroll beside the fixed rail.
    auto sixteen = HorizontalColumnsLayout::make(900, 16, Presentation::matrixAU, sixteenChannelMetrics);
    EXPECT_TRUE(sixteen.keepsRailFixed);
    EXPECT_DOUBLE_EQ(sixteen.viewportWidth, 760);
    EXPECT_DOUBLE_EQ(sixteen.contentWidth, 1720);
    EXPECT_DOUBLE_EQ(sixteen.channelWidth, 100);
    EXPECT_TRUE(sixteen.scrolls);
    // Five share the width and nothing scrolls.
    auto five = HorizontalColumnsLayout::make(900, 5, Presentation::matrixAU, sixteenChannelMetrics);
    EXPECT_NEAR(five.channelWidth, 145.6, 1e-9);
    EXPECT_FALSE(five.scrolls);
    // No metrics: the rail scrolls with 8 columns of 101.25.
    auto eight = HorizontalColumnsLayout::make(900, 8, Presentation::matrixAU, std::nullopt);
    EXPECT_FALSE(eight.keepsRailFixed);
    EXPECT_DOUBLE_EQ(eight.gap, 4);
    EXPECT_DOUBLE_EQ(eight.railWidth, 58);
    EXPECT_DOUBLE_EQ(eight.channelWidth, 101.25);
    EXPECT_FALSE(eight.scrolls);
    // No channels: one column's width, rail alone.
    auto none = HorizontalColumnsLayout::make(900, 0, Presentation::matrixAU, std::nullopt);
    EXPECT_DOUBLE_EQ(none.channelWidth, 900 - 58);
    EXPECT_FALSE(none.scrolls);
    // The gaps by width and the standalone sizes.
    EXPECT_DOUBLE_EQ(HorizontalColumnsLayout::make(699, 8, Presentation::matrixAU, std::nullopt).gap, 2);
    EXPECT_DOUBLE_EQ(HorizontalColumnsLayout::make(700, 8, Presentation::matrixAU, std::nullopt).gap, 3);
    EXPECT_DOUBLE_EQ(HorizontalColumnsLayout::make(400, 8, Presentation::standalone, std::nullopt).railWidth, 48);
    // Half a point of overflow keeps the indicators hidden; more shows them (rail 132, gap 8, 4 × 100).
    const MultiChannelMonitorHorizontalMetrics scrolling{100, 120, 8, 132, false};
    EXPECT_FALSE(HorizontalColumnsLayout::make(563.6, 4, Presentation::matrixAU, scrolling).scrolls);
    EXPECT_TRUE(HorizontalColumnsLayout::make(563.4, 4, Presentation::matrixAU, scrolling).scrolls);
    EXPECT_TRUE(HorizontalColumnsLayout::make(800, 9, Presentation::matrixAU, std::nullopt).scrolls);
}

TEST(HorizontalColumnsLayout, ScrollingComesToRestOnAColumnBoundary) {
    const auto sixteen = HorizontalColumnsLayout::make(900, 16, Presentation::matrixAU, sixteenChannelMetrics);
    EXPECT_DOUBLE_EQ(sixteen.nearestColumnOffset(0), 0);
    EXPECT_DOUBLE_EQ(sixteen.nearestColumnOffset(50), 0);
    EXPECT_DOUBLE_EQ(sixteen.nearestColumnOffset(60), 108);
    EXPECT_DOUBLE_EQ(sixteen.nearestColumnOffset(330), 324);
    EXPECT_DOUBLE_EQ(sixteen.nearestColumnOffset(5000), 1720 - 760);  // the end
    EXPECT_DOUBLE_EQ(sixteen.columnX(3), 324);
}

TEST(VerticalRowsLayout, RowsCellsAndGrid) {
    // 16 rows in 700: each would be 40.7, raised to 54; the content (913) scrolls.
    const auto sixteen = VerticalRowsLayout::make(1000, 700, 16);
    EXPECT_DOUBLE_EQ(sixteen.rowHeight, 54);
    EXPECT_DOUBLE_EQ(sixteen.contentHeight, 913);
    EXPECT_TRUE(sixteen.scrolls);
    EXPECT_DOUBLE_EQ(sixteen.cellHeight, 48);
    EXPECT_DOUBLE_EQ(sixteen.identityWidth, 154);
    // Few rows grow to 112 at most; a narrow panel has the narrow identity and the unit's floor.
    const auto two = VerticalRowsLayout::make(600, 700, 2);
    EXPECT_DOUBLE_EQ(two.rowHeight, 112);
    EXPECT_FALSE(two.scrolls);
    EXPECT_DOUBLE_EQ(two.identityWidth, 136);
    EXPECT_DOUBLE_EQ(two.unit, 72);
    EXPECT_DOUBLE_EQ(two.controllerAreaWidth, 372);
    EXPECT_EQ(two.gridColumns, 4);
    EXPECT_DOUBLE_EQ(two.gridCellWidth, (372 - 9) / 4.0);
    EXPECT_DOUBLE_EQ(two.halfHeight, (106 - 3) * 0.5);
    // Wide: five grid columns.
    const auto wide = VerticalRowsLayout::make(1200, 700, 8);
    EXPECT_EQ(wide.gridColumns, 5);
    EXPECT_GE(wide.controllerAreaWidth, 450);
    // The explicit row: identity, 6, unit, 6, controller area fit the content width less the padding.
    EXPECT_LE(2 * VerticalRowsLayout::rowPaddingX + wide.identityWidth + 6 + wide.unit + 6 + wide.controllerAreaWidth,
              wide.contentWidth + 1e-9);
    // No channels: an empty area of height 4; a tiny height keeps the floors.
    EXPECT_DOUBLE_EQ(VerticalRowsLayout::make(800, 500, 0).contentHeight, 4);
    EXPECT_DOUBLE_EQ(VerticalRowsLayout::make(800, 10, 1).cellHeight, 48);
    EXPECT_DOUBLE_EQ(VerticalRowsLayout::make(100, 10, 1).contentWidth, 240);
}

TEST(MultiChannelPanel, EventAreaRailAndColumnAgree) {
    // The card's padding is inside the area: the card is exactly as high as the area.
    for (const double height : {300.0, 520.0, 760.0}) {
        for (const std::size_t watched : {0u, 8u, 10u}) {
            const double events = multi_channel::eventAreaHeight(height, watched, Presentation::matrixAU);
            const double card = 2 * multi_channel::cardPadding + 38 + 32 + 58 + static_cast<double>(watched + 3) * 20 + events +
                                static_cast<double>(watched + 6) * multi_channel::pieceSpacing;
            if (events > multi_channel::minimumEventAreaHeight) {
                EXPECT_DOUBLE_EQ(card, height);
            }
            // Each rail row stands level with its piece: same heights, same spacing.
            const auto rail = multi_channel::railRowHeights(watched + 6, events);
            EXPECT_DOUBLE_EQ(std::accumulate(rail.begin(), rail.end(), 0.0) + 38 + static_cast<double>(rail.size()) * 4,
                             card - 2 * multi_channel::cardPadding);
        }
    }
    EXPECT_DOUBLE_EQ(multi_channel::eventAreaHeight(50, 8, Presentation::matrixAU), 96);
    EXPECT_DOUBLE_EQ(multi_channel::columnInnerWidth(100), 90);
    EXPECT_DOUBLE_EQ(multi_channel::columnInnerWidth(20), 40);
}

TEST(MultiChannelPanel, MeterRowsSlices) {
    const std::vector<int> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const auto four = meterRows<int>(ten, 4);
    ASSERT_EQ(four.size(), 3u);
    EXPECT_EQ(four[2], (std::vector<int>{9, 10}));
    EXPECT_EQ(meterRows<int>(ten, 5).size(), 2u);
    EXPECT_TRUE(meterRows<int>(ten, 0).empty());
    EXPECT_TRUE(meterRows<int>(std::vector<int>{}, 4).empty());
}

} // namespace
} // namespace torvane
