/*
 * Checks that the rail of labels beside the channel strips lines up with the rows inside them. The
 * rail is built from a strip's own metrics and a list of row names, and its labels are then looked
 * up by name to compare their positions and heights. Since positions run downwards from the top
 * spacer, an error in one height or gap moves the labels below it.
 */
#include <gtest/gtest.h>

#include "ui/layout/DashboardRailLayout.h"

namespace torvane {
namespace {

// Uses the reference container, so gaps and label heights appear unscaled.
ChannelBoxMetrics strip(double width, double height) {
    return ChannelBoxMetrics{{width, height}, true, ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0}};
}

// The offsets the rail takes from the box's panel table are the literals its own layout names.
TEST(DashboardRailLayout, TopSpacerMatchesTheLiteralOffsetsOfEverySizeClass) {
    // One size per class, plus a second large one, since a large box has a section spacing of 5 up
    // to a height of 290 and 7 above it.
    const struct {
        double width, height;
        double offset;
    } cases[] = {{100, 110, 4 + 3}, {120, 140, 5 + 4}, {100, 300, 6 + 4}, {130, 250, 8 + 5}, {130, 300, 8 + 7}};
    for (const auto& c : cases) {
        const auto metrics = strip(c.width, c.height);
        EXPECT_DOUBLE_EQ(DashboardRailLayout::make(metrics, {}).topSpacer, metrics.headerHeight() + c.offset)
            << c.width << " x " << c.height;
    }
}

TEST(DashboardRailLayout, SpacersLabelHeightsAndPaddingFollowTheStripSizeClass) {
    const std::vector<std::string> rows{"velocity", "pitchBend"};
    {  // 130 x 300, large and above 290
        const auto metrics = strip(130, 300);
        const auto rail = DashboardRailLayout::make(metrics, rows);
        const double top = metrics.headerHeight() + 15;
        // Stops the test here if the label is missing, because the next lines dereference the
        // result.
        ASSERT_NE(rail.find("programs"), nullptr);
        EXPECT_DOUBLE_EQ(rail.find("programs")->y, top);
        EXPECT_DOUBLE_EQ(rail.find("programs")->height, 34);
        // With a height of 34 and a gap of 12, the notes start 46 below the programs.
        EXPECT_DOUBLE_EQ(rail.find("notes")->y, top + 34 + 12);
        const auto* pitchBend = rail.find("pitchBend");
        // The event label hangs from the last named row, so its position depends on the order of
        // the list.
        EXPECT_DOUBLE_EQ(rail.find("events")->y, pitchBend->y + pitchBend->height + 16);
        EXPECT_DOUBLE_EQ(rail.trailingPadding, 7);
    }
    {  // 100 x 300, regular
        const auto rail = DashboardRailLayout::make(strip(100, 300), rows);
        EXPECT_DOUBLE_EQ(rail.find("programs")->height, 30);
        EXPECT_DOUBLE_EQ(rail.find("notes")->y, rail.find("programs")->y + 30 + 8);
        EXPECT_DOUBLE_EQ(rail.trailingPadding, 6);
    }
    {  // 120 x 140, compact: no program label
        const auto metrics = strip(120, 140);
        const auto rail = DashboardRailLayout::make(metrics, rows);
        EXPECT_EQ(rail.find("programs"), nullptr);
        // Without a program label the notes move up to 4 below the spacer.
        EXPECT_DOUBLE_EQ(rail.find("notes")->y, rail.topSpacer + 4);
        const auto* last = rail.find("pitchBend");
        EXPECT_DOUBLE_EQ(rail.find("events")->y, last->y + last->height + 12);
        EXPECT_DOUBLE_EQ(rail.trailingPadding, 4);
    }
    {  // 110 high, tiny: no program or event label, rows 1 apart
        const auto rail = DashboardRailLayout::make(strip(100, 110), rows);
        EXPECT_EQ(rail.find("programs"), nullptr);
        EXPECT_EQ(rail.find("events"), nullptr);
        EXPECT_DOUBLE_EQ(rail.notesFontBase, 8);
        const auto* velocity = rail.find("velocity");
        EXPECT_DOUBLE_EQ(rail.find("pitchBend")->y, velocity->y + velocity->height + 1);
    }
}

} // namespace
} // namespace torvane
