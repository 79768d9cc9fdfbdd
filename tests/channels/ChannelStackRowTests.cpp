/*
 * Checks one channel's row in the stack view, from its monitor cells up to the finished row model.
 * Inputs carry the channel state and watched controllers, meter values come separately, and a size
 * and a fixed time complete what the model needs; no component is created. The cell tests cover
 * which slots exist and what they show, and the metrics tests cover sizes. Another test requires
 * that updating a row in place gives the same row as building it afresh, and the last ones cover
 * texts, looks and name editing.
 */
#include <gtest/gtest.h>

#include "app/channels/ChannelStackRowModel.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using fixtures::now;
using Kind = StackMonitorCellStyle::Kind;

// Takes the first controllers of the ten in the fixture, so the count must not exceed ten. The
// default channel has no data.
ChannelViewInputs inputsWith(std::size_t controllers, ChannelState channel = fixtures::empty(1)) {
    ChannelViewInputs inputs;
    inputs.channel = std::move(channel);
    const auto all = fixtures::tenControllers();
    inputs.watchedControllers.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(controllers));
    inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    return inputs;
}

std::vector<std::string> ids(const std::vector<StackMonitorCellData>& cells) {
    std::vector<std::string> result;
    for (const auto& cell : cells) result.push_back(cell.id);
    return result;
}

// The reference points into the row passed in, so that row must outlive it. An unknown id throws
// and fails the test at once.
const ChannelStackRowModel::Cell& cellWithID(const ChannelStackRowModel& row, const std::string& id) {
    for (const auto& cell : row.cells) {
        if (cell.data.id == id) return cell;
    }
    throw std::out_of_range(id);
}

// Pitch bend holds slot 0 and pressure slot 6, which leaves 1 to 5 and 7 to 11 for controllers.
// With six of them, five fill the first stretch and the sixth, cc-64, lands in slot 7. Free slots
// are named after their index, so the first is then empty-8.
TEST(StackMonitorCells, TwelveCellsWhateverTheControllers) {
    using IDs = std::vector<std::string>;
    EXPECT_EQ(ids(ChannelStackRow::cells(inputsWith(0), {})),
              (IDs{"pitchBend", "empty-1", "empty-2", "empty-3", "empty-4", "empty-5", "pressure", "empty-7", "empty-8",
                   "empty-9", "empty-10", "empty-11"}));
    EXPECT_EQ(ids(ChannelStackRow::cells(inputsWith(6), {})),
              (IDs{"pitchBend", "cc-1", "cc-2", "cc-7", "cc-10", "cc-11", "pressure", "cc-64", "empty-8", "empty-9",
                   "empty-10", "empty-11"}));
    EXPECT_EQ(ids(ChannelStackRow::cells(inputsWith(10), {})),
              (IDs{"pitchBend", "cc-1", "cc-2", "cc-7", "cc-10", "cc-11", "pressure", "cc-64", "cc-71", "cc-74", "cc-91",
                   "cc-93"}));
    const auto empty = ChannelStackRow::cells(inputsWith(0), {})[1];
    EXPECT_EQ(empty.help, "Unused monitor slot");
    EXPECT_EQ(empty.accent, juce::Colours::white.withAlpha(0.34f));
    EXPECT_FALSE(empty.hasData);
}

TEST(StackMonitorCells, ValuesFillsAndStyles) {
    auto inputs = inputsWith(10);
    ChannelMeterValues meters;
    meters.controllers.set(64, 64);
    meters.controllers.set(1, 0);
    meters.pressure = 127;
    auto cells = ChannelStackRow::cells(inputs, meters);
    // Captures cells by reference, so it sees each reassignment below, and returns a copy. The id
    // must exist, because the search result is dereferenced directly.
    const auto find = [&](const std::string& id) {
        return *std::find_if(cells.begin(), cells.end(), [&](const auto& cell) { return cell.id == id; });
    };
    // A switch controller is on from 64 upwards: 64 reads "On" and 63 "Off". Its fill still
    // follows the raw value.
    EXPECT_EQ(find("cc-64").value, "On");
    EXPECT_EQ(find("cc-64").style, (StackMonitorCellStyle{Kind::switchValue, true}));
    EXPECT_NEAR(*find("cc-64").fill, 64.0 / 127.0, 1e-12);
    EXPECT_EQ(find("cc-64").help, "CC64 Sustain");
    EXPECT_EQ(find("cc-64").title, "Sus CC64");
    // A received 0 is shown as a number, while a controller that has sent nothing shows dashes and
    // has no fill.
    EXPECT_EQ(find("cc-1").value, "0");
    EXPECT_EQ(find("cc-2").value, "--");
    EXPECT_FALSE(find("cc-2").fill);
    EXPECT_EQ(find("pressure").value, "127");
    meters.controllers.set(64, 63);
    cells = ChannelStackRow::cells(inputs, meters);
    EXPECT_EQ(find("cc-64").value, "Off");
    EXPECT_EQ(find("cc-64").style, (StackMonitorCellStyle{Kind::switchValue, false}));

    EXPECT_EQ(find("pitchBend").value, "--");
    EXPECT_FALSE(find("pitchBend").hasData);
    meters.pitchBend = 8191;
    cells = ChannelStackRow::cells(inputs, meters);
    EXPECT_TRUE(find("pitchBend").hasData);
    EXPECT_NEAR(*find("pitchBend").fill, 1.0, 1e-3);
    // The bend value is still 8191, but a source range without bends takes over the text.
    inputs.sourcePitchBendRange = PitchBendDisplayRange::noBends;
    cells = ChannelStackRow::cells(inputs, meters);
    EXPECT_EQ(find("pitchBend").value, "PB 0");
}

TEST(StackMonitorCells, MeterBars) {
    auto inputs = inputsWith(10);
    ChannelMeterValues meters;
    meters.controllers.set(1, 0);
    meters.controllers.set(2, 127);
    meters.controllers.set(64, 64);
    const LayoutSize size{1249, 112};
    const auto barWidth = [](const ChannelStackRowModel::Cell& cell) { return cell.bar ? cell.bar->getWidth() : -1.0f; };

    auto row = ChannelStackRow::model(inputs, meters, size, now);
    const auto& zero = cellWithID(row, "cc-1");
    // A value of 0 keeps a bar 2 wide, which tells it apart from a controller without a value,
    // whose track has no bar. At 127 the bar is as wide as the track.
    EXPECT_FLOAT_EQ(barWidth(zero), 2.0f);
    EXPECT_FLOAT_EQ(barWidth(cellWithID(row, "cc-2")), cellWithID(row, "cc-2").track.getWidth());
    EXPECT_EQ(cellWithID(row, "cc-64").barColour, MIDIPalette::controllerColor(64).withMultipliedAlpha(0.92f));
    EXPECT_FALSE(cellWithID(row, "cc-7").bar);  // no value: the track alone

    // Returns the cell by value on purpose: the row is a temporary, and a reference into it would
    // dangle after the return.
    const auto bend = [&](std::optional<std::int64_t> value) {
        meters.pitchBend = value;
        return cellWithID(ChannelStackRow::model(inputs, meters, size, now), "pitchBend");
    };
    // A bend of 0 is a value, yet it draws just the centre line. Bars grow from the middle to the
    // right for positive bends and to the left for negative ones, each up to half the track.
    const auto centre = bend(0);
    ASSERT_TRUE(centre.centreLine);
    EXPECT_FALSE(centre.bar);
    const float half = centre.track.getWidth() / 2.0f;
    const float middle = centre.track.getX() + half;
    EXPECT_FLOAT_EQ(centre.centreLine->getX(), middle);
    const auto up = bend(8191);
    EXPECT_NEAR(up.bar->getX(), middle, 1e-3);
    EXPECT_NEAR(up.bar->getWidth(), half, 0.01);
    const auto down = bend(-8192);
    EXPECT_NEAR(down.bar->getRight(), middle, 1e-3);
    EXPECT_NEAR(down.bar->getX(), centre.track.getX(), 1e-3);
    // A tiny bend shows a 3-point bar on its side of the centre; below it, it ends at the centre.
    const auto tinyUp = bend(1);
    EXPECT_FLOAT_EQ(tinyUp.bar->getWidth(), 3.0f);
    EXPECT_NEAR(tinyUp.bar->getX(), middle, 1e-3);
    const auto tinyDown = bend(-1);
    EXPECT_FLOAT_EQ(tinyDown.bar->getWidth(), 3.0f);
    EXPECT_NEAR(tinyDown.bar->getRight(), middle, 1e-3);
}

TEST(ChannelStackRowModel, NewMeterValuesTakenIntoTheCellsMakeTheRowMadeAfresh) {
    const auto inputs = inputsWith(10, fixtures::busy(2));
    const LayoutSize size{1180, 104};
    const ChannelMeterValues meters{-2400, 90, fixtures::controllerValues()};
    auto controllers = fixtures::controllerValues();
    controllers.set(7, 1);
    // Three steps: the same values again, then a set with controller 7 at 1, then a new bend with
    // the pressure gone. For the first no cell differs, so no area may be returned.
    for (const ChannelMeterValues& next :
         {meters, ChannelMeterValues{-2400, 90, controllers}, ChannelMeterValues{8191, std::nullopt, controllers}}) {
        auto row = ChannelStackRow::model(inputs, meters, size, now);
        // Changes the row in place and returns the areas to repaint. Comparing with a fresh model
        // catches a cell that was missed or only partly updated.
        const auto areas = ChannelStackRow::showMeterValues(row, inputs, next);
        const auto fresh = ChannelStackRow::model(inputs, next, size, now);
        EXPECT_EQ(row, fresh);
        std::vector<juce::Rectangle<int>> changed;
        const auto before = ChannelStackRow::model(inputs, meters, size, now);
        for (std::size_t i = 0; i < fresh.cells.size(); ++i) {
            if (before.cells[i] == fresh.cells[i]) continue;
            // Frames are rounded outwards to whole pixels and widened by one on each side. The
            // areas are compared as a list, so they must come in cell order with one entry for
            // each changed cell.
            changed.push_back(fresh.cells[i].frame.getSmallestIntegerContainer().expanded(1));
        }
        EXPECT_EQ(areas, changed);
    }
}

// The left column is a share of the width held between limits: 0.155 x (2000 - 36) is 304.42 and
// is cut to 194, while the same sum for 819 gives about 121.4, under the 138 expected. Height
// matters as well: at 91.9 the row is already compact, although its width of 1249 is wide at 112.
TEST(ChannelStackRowMetrics, ClassesColumnAndCellSizes) {
    const ResponsiveMetrics base{ResponsiveMetrics::referenceSize, 1.0};
    using Class = ChannelStackRowMetrics::SizeClass;
    const struct {
        LayoutSize size;
        Class sizeClass;
        double leftColumn;
        double cellHeight;
    } cases[] = {
        {{1249, 112}, Class::wide, 188.015, 33},      // 0.155 x (1249 - 36), under the 194 cap
        {{2000, 112}, Class::wide, 194, 33},          // the wide cap
        {{2000, 104}, Class::wide, 176, 33},          // the cap is 176 at 104 high
        {{819, 112}, Class::narrow, 138, 29},         // the minimum
        {{1249, 80}, Class::compact, 176, 29},        // inner 70: the compact maximum
        {{1249, 50}, Class::compact, 176, 22},        // inner 40: half of 35 is raised to 22
        {{1249, 91.9}, Class::compact, 176, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width << " x " << c.size.height);
        const ChannelStackRowMetrics metrics{c.size, base};
        EXPECT_EQ(metrics.sizeClass(), c.sizeClass);
        EXPECT_NEAR(metrics.leftColumnWidth(), c.leftColumn, 0.01);
        EXPECT_NEAR(metrics.cellHeight(), c.cellHeight, 1e-9);
    }
}

TEST(ChannelStackRowModel, TextsAndLooks) {
    // An empty channel without a name: the label falls back to the channel number, so no separate
    // title or separator is needed.
    auto inputs = inputsWith(0);
    inputs.usesInactivePanelState = true;
    const LayoutSize size{1249, 112};
    auto row = ChannelStackRow::model(inputs, {}, size, now);
    EXPECT_EQ(row.note.text, "--");
    EXPECT_EQ(row.note.colour, MIDIPalette::white30());
    ASSERT_EQ(row.programTexts.size(), 1u);
    EXPECT_EQ(row.programTexts[0].text, "PC \u2014");
    EXPECT_EQ(row.attackVelocity.text, "Attack Vel --");
    EXPECT_FALSE(row.velocityBar);
    EXPECT_EQ(row.outline, juce::Colours::white.withAlpha(0.10f));
    EXPECT_EQ(row.opacity, 0.82f);
    EXPECT_EQ(row.gradientStart, MIDIPalette::dark067());
    EXPECT_EQ(row.label.text, "Ch. 1");
    EXPECT_FALSE(row.separator);

    // Programs are listed newest first, so 1, 3, 5 reads as 5, 3, 1, and only the newest carries
    // the "PC" prefix.
    for (const std::uint8_t program : {1, 3, 5}) fixtures::play(inputs.channel, {0xC0, program});
    fixtures::play(inputs.channel, {0x90, 60, 0});
    fixtures::play(inputs.channel, {0x90, 62, 0});  // velocity 0 is a note off: no held note, last velocity 0
    inputs.label = "Bass";
    // The inactive panel state is still set, so this also shows that hiding wins: the opacity is
    // 0.34 and not 0.82.
    inputs.isVisible = false;
    row = ChannelStackRow::model(inputs, {}, size, now);
    std::vector<std::string> programs;
    for (const auto& text : row.programTexts) programs.push_back(text.text.toStdString());
    EXPECT_EQ(programs, (std::vector<std::string>{"PC 5", "\u00b7 3", "\u00b7 1"}));
    EXPECT_EQ(row.opacity, 0.34f);
    // With a name of its own the row shows three parts in order: name, separator and channel
    // number. The name must end before the separator starts.
    ASSERT_TRUE(row.separator && row.channelTitle);
    EXPECT_EQ(row.channelTitle->text, "Ch. 1");
    EXPECT_LE(row.label.area.getRight(), row.separator->area.getX());

    ChannelState held = fixtures::held(1);
    row = ChannelStackRow::model(inputsWith(0, held), {}, size, now);
    EXPECT_EQ(row.attackVelocity.text, "Attack Vel 101");
    // The bar takes the velocity's share of the track, 101 / 127, or about 80 percent.
    EXPECT_NEAR(row.velocityBar->getWidth(), row.velocityTrack.getWidth() * 101.0f / 127.0f, 1e-3);
    EXPECT_EQ(row.outline, MIDIPalette::green100().withMultipliedAlpha(0.62f));
    EXPECT_EQ(row.outlineWidth, 1.25f);
}

TEST(ChannelStackRowModel, WhileANameIsEditedItsFieldTakesAllTheRoomTheNameMayHave) {
    auto inputs = inputsWith(0);
    inputs.label = "Bass";
    const LayoutSize size{1000, 112};
    const auto shown = ChannelStackRow::model(inputs, {}, size, now);
    // The last argument marks the name as being edited; all else is equal, so differences from the
    // shown model come from editing alone.
    const auto editing = ChannelStackRow::model(inputs, {}, size, now, true);
    ASSERT_TRUE(editing.separator && editing.channelTitle);
    EXPECT_GT(editing.labelArea.getWidth(), shown.labelArea.getWidth());
    EXPECT_LE(editing.labelArea.getRight(), editing.separator->area.getX());
    EXPECT_LE(editing.separator->area.getRight(), editing.channelTitle->area.getX());
    // While editing, the channel number is pushed against the right edge of the left column, and
    // the field gets the room that frees. The natural text width is used here, with half a point
    // of tolerance.
    EXPECT_NEAR(editing.channelTitle->area.getX() + editing.channelTitle->naturalWidth(), editing.leftColumn.getRight(), 0.5);
}

} // namespace
} // namespace torvane
