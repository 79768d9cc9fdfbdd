/*
 * Checks the sizes and contents worked out for the channel grid, its label rail and the channel
 * boxes, comparing plain values without opening a window. Channel states come from fixtures or are
 * built in place, and pass through the metrics and row-data helpers to give the rows and positions
 * the tests compare. The last test joins both halves: it lays out the rail and the boxes from one
 * set of row data and expects their vertical positions to agree. No test depends on another, as
 * the only thing they share is a constant set of responsive metrics.
 */
#include <gtest/gtest.h>

#include "app/channels/ChannelBoxModel.h"
#include "app/channels/ChannelGridModel.h"
#include "app/channels/DashboardLabelRail.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"
#include "ui/layout/DashboardRailLayout.h"

namespace torvane {
namespace {

// The expected sizes below are worked out for these metrics, so another size or factor here would
// call for new figures in the tests.
const ResponsiveMetrics base{ResponsiveMetrics::referenceSize, 1.0};

// Everything but the four parameters stays fixed, so two results can differ only through size,
// count or layout mode.
ChannelGridMetrics gridMetrics(double width, double height, int count, ChannelGridLayout mode) {
    return ChannelGridMetrics{width, height, count, mode, true, base, MainWindowLayoutPlan{}};
}

// The required widths fit count * strip + (count - 1) * 8 + 164: 16 strips of 120 give 1920 + 120
// + 164 = 2204, and 2 strips of 214 give 428 + 8 + 164 = 600. Where the strips can fill the width,
// the required width equals it. In the 1200 case the strips stay at 100 and need 1884, so the row
// scrolls.
TEST(ChannelGridMetrics, StripRowExamples) {
    const struct {
        double width;
        double height;
        int count;
        double strip;
        double required;
        bool scrolls;
        double rowHeight;
    } cases[] = {
        {2204, 560, 16, 120, 2204, false, 540},
        {1200, 300, 16, 100, 1884, true, 284},
        {600, 250, 2, 214, 600, false, 238},
        {600, 500, 2, 214, 600, false, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " strips in " << c.width << " x " << c.height);
        const auto metrics = gridMetrics(c.width, c.height, c.count, ChannelGridLayout::twoByEight);
        EXPECT_NEAR(metrics.stripWidth(), c.strip, 1e-9);
        EXPECT_NEAR(metrics.requiredWidth(), c.required, 1e-9);
        EXPECT_EQ(metrics.needsHorizontalScroll(), c.scrolls);
        EXPECT_NEAR(metrics.rowHeight(), c.rowHeight, 1e-9);
    }
}

// The heights fit one unit between rows plus four more: 3 * 112 + 2 + 4 = 342, which is within
// 400, and 16 * 75 + 15 + 4 = 1219, which exceeds 600 and scrolls.
TEST(ChannelGridMetrics, StackExamples) {
    const auto three = gridMetrics(1273, 400, 3, ChannelGridLayout::channelStack);
    EXPECT_NEAR(three.stackRowHeight(), 112, 1e-9);
    EXPECT_NEAR(three.stackContentHeight(), 342, 1e-9);
    EXPECT_FALSE(three.needsVerticalScroll());
    const auto sixteen = gridMetrics(1273, 600, 16, ChannelGridLayout::channelStack);
    EXPECT_NEAR(sixteen.stackRowHeight(), 75, 1e-9);
    EXPECT_NEAR(sixteen.stackContentHeight(), 1219, 1e-9);
    EXPECT_TRUE(sixteen.needsVerticalScroll());
    // The inset steps from 8 to 12 exactly at width 900, so both sides of the edge are checked.
    EXPECT_EQ(gridMetrics(899, 600, 2, ChannelGridLayout::channelStack).horizontalInset(), 8);
    EXPECT_EQ(gridMetrics(900, 600, 2, ChannelGridLayout::channelStack).horizontalInset(), 12);
}

TEST(ChannelGrid, VisibleChannelsByFilterAndOrder) {
    ChannelGridState state;
    // Channel 17 never gets a filter entry, which would make it visible like 16, yet the results
    // leave it out: a number above 16 is not shown.
    for (std::int64_t channel = 1; channel <= 17; ++channel) state.channels.emplace_back(channel);
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        if (channel == 3 || channel == 7 || channel == 12) continue;
        ChannelFilter hidden;
        hidden.isVisible = false;
        state.channelFilters[channel] = hidden;
    }
    state.channelFilters.erase(16);  // no entry: visible
    const auto numbers = [&] {
        std::vector<std::int64_t> result;
        for (const auto& channel : ChannelGrid::visibleChannels(state)) result.push_back(channel.id);
        return result;
    };
    EXPECT_EQ(numbers(), (std::vector<std::int64_t>{3, 7, 12, 16}));
    // Only the order changes on the same state, so the same four channels must come back reversed.
    state.channelOrder = ChannelOrder::descending;
    EXPECT_EQ(numbers(), (std::vector<std::int64_t>{16, 12, 7, 3}));
}

// The grid writes a channel's inputs over whatever another channel's left in the same storage:
// nothing of those may remain, whichever way every setting of the two differs.
TEST(ChannelGrid, InputsWrittenOverAnotherChannelsAreThoseMadeAfresh) {
    ChannelGridState plain;
    plain.responsiveMetrics = base;
    ChannelGridState styled;
    styled.displayMode = MIDIDisplayMode::rawHex;
    styled.sourcePitchBendRange = PitchBendDisplayRange::semitones12;
    styled.advancedPitchBendMeterScalingEnabled = true;
    styled.pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones24;
    // The filter is keyed by channel number and so matters only for the busy channel, made with 2.
    styled.channelFilters[2].isVisible = false;
    styled.watchedControllers = fixtures::tenControllers();
    styled.watchedCCLabelStyle = WatchedCCLabelStyle::ccNumbersOnly;
    styled.showChannelNumbers = false;
    styled.showChannelEventLists = false;
    styled.usesInactivePanelState = true;
    styled.responsiveMetrics = ResponsiveMetrics{{1920, 620}, 1.0};
    styled.labelProvider = [](std::int64_t) { return std::optional<std::string>("Lead"); };
    styled.labelIsGuitarProvider = [](std::int64_t) { return true; };
    const auto busy = fixtures::busy(2);
    const auto quiet = fixtures::empty(1);
    // The cases hold references to the states and channels, so those must be named objects that
    // outlive the array.
    const struct {
        const ChannelGridState& state;
        const ChannelState& channel;
        std::optional<ChannelRowDataFlags> flags;
    } cases[] = {{styled, busy, ChannelRowDataFlags{true, true}}, {plain, quiet, std::nullopt}};
    // All four pairings run, including each case over itself. Going from styled to plain is where
    // leftovers would show: the label "Lead", the guitar mark and the row flags must all be
    // cleared.
    for (const auto& was : cases) {
        for (const auto& now : cases) {
            auto inputs = ChannelGrid::channelInputs(was.state, was.channel, was.flags);
            ChannelGrid::writeChannelInputs(inputs, now.state, now.channel, now.flags);
            EXPECT_EQ(inputs, ChannelGrid::channelInputs(now.state, now.channel, now.flags));
        }
    }
}

std::vector<std::string> railTexts(const HorizontalDashboardLabelRail& rail) {
    std::vector<std::string> texts;
    for (const auto& text : rail.model(132).texts) texts.push_back(text.text.toStdString());
    return texts;
}

// Row data is gathered over all the channels given, so one channel with data is enough to affect
// the rail they share. The last two values go in as program, then note, the order the rail takes
// them in.
HorizontalDashboardLabelRail railFor(LayoutSize strip, const std::vector<ChannelState>& channels,
                                     const std::vector<MIDIControllerDefinition>& watched = {}) {
    const ChannelBoxMetrics metrics{strip, true, base};
    const auto data = ChannelRowData::of(channels, {});
    return {HorizontalDashboardLabelRail::rowsFor(data, watched, WatchedCCLabelStyle::namesAndCCNumbers, metrics),
            metrics, data.hasProgramData, data.hasNoteData};
}

TEST(DashboardLabelRail, RowsTextsAndColours) {
    const std::vector<ChannelState> quiet{fixtures::empty(1)};
    using Texts = std::vector<std::string>;
    // The four sizes show what gives way as strips shrink: 200 high loses bend and pressure, 140
    // also loses the programs label, and 110 loses the events label too.
    EXPECT_EQ(railTexts(railFor({130, 300}, quiet)), (Texts{"PCs", "Notes", "Attack Vel", "Pitch Bend", "Pressure", "Events"}));
    EXPECT_EQ(railTexts(railFor({120, 140}, quiet)), (Texts{"Notes", "Attack Vel", "Events"}));
    EXPECT_EQ(railTexts(railFor({100, 110}, quiet)), (Texts{"Notes", "Attack Vel"}));
    EXPECT_EQ(railTexts(railFor({100, 200}, quiet)), (Texts{"PCs", "Notes", "Attack Vel", "Events"}));
    auto bent = fixtures::empty(2);
    // A bend message with high byte 0x50 gives 80 * 128 = 10240, which is 2048 above the centre of
    // 8192. At this strip size the quiet rail had no bend row, so the data alone brings it in.
    fixtures::play(bent, {0xE0, 0, 0x50});
    const auto withBend = railFor({100, 200}, {fixtures::empty(1), bent});
    EXPECT_EQ(withBend.rows[1].id, "pitchBend");
    EXPECT_EQ(withBend.rows[1].accent, MIDIPalette::purple());

    // Controllers by number, at most ten, a name with its code or the code alone.
    auto watched = MIDIControllerDefinition::definitions(std::vector<std::int64_t>{74, 1, 7}, 10);
    // Reversed, the list is out of number order whether the call sorted it (74, 7, 1) or kept it
    // as given (7, 1, 74), so the ascending ids below must come from the rail.
    std::reverse(watched.begin(), watched.end());
    const auto rail = railFor({130, 600}, quiet, watched);
    std::vector<std::string> ids;
    for (const auto& row : rail.rows) ids.push_back(row.id);
    EXPECT_EQ(ids, (Texts{"velocity", "pitchBend", "pressure", "cc-1", "cc-7", "cc-74"}));
    EXPECT_EQ(rail.rows[4].title, "Vol");
    EXPECT_EQ(rail.rows[4].trailingTitle, "CC07");
    // Controller 3 has no name to show, so its code moves into the title and the trailing title
    // stays empty.
    const auto three = railFor({130, 600}, quiet, MIDIControllerDefinition::definitions(std::vector<std::int64_t>{3}, 10));
    EXPECT_EQ(three.rows.back().title, "CC03");
    EXPECT_FALSE(three.rows.back().trailingTitle);
    std::vector<std::int64_t> twelve;
    for (std::int64_t n = 1; n <= 12; ++n) twelve.push_back(n + 20);
    // Twelve controllers, 21 to 32, are passed on, so the cut to ten is the rail's own; velocity,
    // bend and pressure make up the other three rows.
    EXPECT_EQ(railFor({130, 900}, quiet, MIDIControllerDefinition::definitions(twelve, 12)).rows.size(), 3u + 10u);

    // Grey without data, tinted with it.
    const auto grey = railFor({130, 300}, quiet);
    EXPECT_EQ(grey.rows[0].accent, MIDIPalette::white30());
    EXPECT_FALSE(grey.hasNoteData);
    // One busy channel beside an empty one is enough to tint the shared row.
    const auto played = railFor({130, 300}, {fixtures::empty(1), fixtures::busy(2)});
    EXPECT_EQ(played.rows[0].accent, MIDIPalette::green086());
    EXPECT_TRUE(played.hasNoteData && played.hasProgramData);
}

// Two strips side by side, one with bend and pressure and one without: every label of the rail sits
// on the centre of the row it names in both boxes, whatever the strip height.
TEST(DashboardLabelRail, LabelsLineUpWithTheRowsOfEveryStrip) {
    auto expressive = fixtures::busy(1);
    auto plain = fixtures::held(2);
    const std::vector<ChannelState> channels{expressive, plain};
    const auto watched = fixtures::tenControllers();
    const std::vector<MIDIControllerDefinition> three{watched[0], watched[2], watched[5]};
    // Steps of 2 are exact in a double, so the loop does reach 300.
    for (double height = 150; height <= 300; height += 2) {
        const LayoutSize strip{120, height};
        const ChannelBoxMetrics metrics{strip, true, base};
        const auto data = ChannelRowData::of(channels, {});
        const auto rows = HorizontalDashboardLabelRail::rowsFor(data, three, WatchedCCLabelStyle::namesAndCCNumbers, metrics);
        std::vector<std::string> ids;
        for (const auto& row : rows) ids.push_back(row.id);
        const auto layout = DashboardRailLayout::make(metrics, ids);
        for (const auto& channel : channels) {
            ChannelViewInputs inputs;
            inputs.channel = channel;
            inputs.watchedControllers = three;
            inputs.showsDashboardRowLabels = false;
            inputs.responsiveMetrics = base;
            // Both boxes get the flags gathered over the two channels, not their own; otherwise
            // the plain one could drop rows that the rail still labels.
            inputs.rowDataFlags = data.meters;
            const auto box = ChannelBox::model(inputs, {}, strip, fixtures::now);
            for (const auto& row : box.noteSection.rows) {
                SCOPED_TRACE(::testing::Message() << "height " << height << ", channel " << channel.id << ", " << row.id);
                const auto* label = layout.find(row.id);
                ASSERT_NE(label, nullptr);
                // The label's y is its top edge, so half its height is added before comparing
                // centres, with half a unit allowed for rounding.
                EXPECT_NEAR(label->y + label->height / 2.0, row.area.getCentreY(), 0.5);
            }
            const auto* notes = layout.find("notes");
            EXPECT_NEAR(notes->y, box.noteSection.bounds.getY() + box.metrics.panel().noteSectionVerticalPadding, 0.5);
            // This holds exactly when the box has no more rows than the rail: 4 against 6 passes,
            // 7 against 6 fails.
            EXPECT_EQ(box.noteSection.rows.size(), std::min(ids.size(), box.noteSection.rows.size()));
            if (box.programRow) {
                EXPECT_NEAR(layout.find("programs")->y, box.programRow->chip.getY(), 0.5);
            }
        }
        // Both strips keep the same rows, so the rail's labels hold for both.
        ChannelViewInputs a, b;
        for (auto* inputs : {&a, &b}) {
            inputs->watchedControllers = three;
            inputs->responsiveMetrics = base;
            inputs->rowDataFlags = data.meters;
        }
        a.channel = expressive;
        b.channel = plain;
        const auto boxA = ChannelBox::model(a, {}, strip, fixtures::now);
        const auto boxB = ChannelBox::model(b, {}, strip, fixtures::now);
        // Only the row counts are compared here, and the test ends at the first height where they
        // differ.
        ASSERT_EQ(boxA.noteSection.rows.size(), boxB.noteSection.rows.size()) << height;
    }
}

} // namespace
} // namespace torvane
