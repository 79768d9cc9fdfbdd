/*
 * Builds channel box models from fixture channels and checks their texts, rows, colours and areas
 * against the box's size and inputs. ChannelBox::model turns inputs, meter values, a size and a
 * moment into a comparable model; one test paints it, the others read the model alone. Two
 * shortcuts, showMeterValues and a model built from a previous one, are held to the same rule: the
 * result must equal the box made afresh. changedAreas compares two models and gives the integer
 * rectangles that differ. The time is passed in, so activity and glow do not depend on the real
 * clock.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/channels/ChannelBoxModel.h"
#include "app/channels/ChannelBoxPainting.h"
#include "app/channels/ChannelLooks.h"
#include "model/MIDIEventText.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using fixtures::now;

// Fixes the metrics at the reference size and scale 1, so the size limits tested below hold
// without a window. The channel is taken by value and moved in; tests may go on changing
// inputs.channel.
ChannelViewInputs inputsFor(ChannelState channel) {
    ChannelViewInputs inputs;
    inputs.channel = std::move(channel);
    inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    return inputs;
}

// Uses the fixtures' now for the time, so a channel's age does not depend on when the test runs.
ChannelBoxModel boxOf(const ChannelViewInputs& inputs, LayoutSize size, const ChannelMeterValues& meters = {}) {
    return ChannelBox::model(inputs, meters, size, now);
}

std::vector<std::string> rowIDs(const ChannelBoxModel& box) {
    std::vector<std::string> ids;
    for (const auto& row : box.noteSection.rows) ids.push_back(row.id);
    return ids;
}

std::vector<std::string> texts(const std::vector<PaintedText>& painted) {
    std::vector<std::string> result;
    for (const auto& text : painted) result.push_back(text.text.toStdString());
    return result;
}

TEST(ChannelBoxModel, NoteHeadingAndHeldSummary) {
    const auto heading = [](const ChannelState& channel) { return ChannelBox::noteHeading(channel); };
    // The heading holds its title, the note name, the velocity if there is one, and a flag set for
    // the channel without notes.
    EXPECT_EQ(heading(fixtures::empty(1)), (ChannelBoxModel::NoteHeading{"Note", "\u2014", std::nullopt, true}));
    EXPECT_EQ(heading(fixtures::held(1)), (ChannelBoxModel::NoteHeading{"Held", "G4", 101, false}));
    auto released = fixtures::idle(1);
    EXPECT_EQ(heading(released), (ChannelBoxModel::NoteHeading{"Recent", "A3", 70, false}));

    ChannelState five(1);
    // The summary counts all five notes but does not name the newest, 67. It names the two before
    // it, 65 and 64, as F4 and E4, and leaves out 62 and 60.
    for (const std::uint8_t note : {60, 62, 64, 65, 67}) fixtures::play(five, {0x90, note, 90});
    EXPECT_EQ(ChannelBox::heldNotesSummary(five), "5 held / F4 E4");  // the second and third newest
    ChannelState two(1);
    fixtures::play(two, {0x90, 64, 90});
    // A single held note leaves nothing to name beside the newest, so there is no summary.
    EXPECT_EQ(ChannelBox::heldNotesSummary(two), std::nullopt);
    fixtures::play(two, {0x90, 67, 90});
    EXPECT_EQ(ChannelBox::heldNotesSummary(two), "2 held / E4");

    // The summary needs a box wider than 115 and higher than 170.
    auto inputs = inputsFor(fixtures::held(1));
    // Both limits are exclusive: 116 by 171 is just large enough, while 115 by 300 and 200 by 170
    // each miss one of them and have no summary.
    EXPECT_TRUE(boxOf(inputs, {116, 171}).noteSection.heldSummary);
    EXPECT_EQ(boxOf(inputs, {116, 171}).noteSection.heldSummary->text, "3 held / E4 C4");
    EXPECT_FALSE(boxOf(inputs, {115, 300}).noteSection.heldSummary);
    EXPECT_FALSE(boxOf(inputs, {200, 170}).noteSection.heldSummary);
}

TEST(ChannelBoxModel, SectionsBySize) {
    const auto inputs = inputsFor(fixtures::empty(1));
    // The sizes lie on either side of a limit: the event list appears between heights 131 and 132,
    // the program row between 158 and 159, the dot between widths 66 and 67. At a width of 86 the
    // program row is missing even at height 300.
    const struct {
        LayoutSize size;
        bool program;
        bool events;
        bool dot;
    } cases[] = {
        {{100, 110}, false, false, true},  {{100, 131}, false, false, true}, {{100, 132}, false, true, true},
        {{100, 158}, false, true, true},   {{100, 159}, true, true, true},   {{86, 300}, false, true, true},
        {{66, 300}, false, true, false},   {{67, 300}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width << " x " << c.size.height);
        const auto box = boxOf(inputs, c.size);
        EXPECT_EQ(box.programRow.has_value(), c.program);
        EXPECT_EQ(box.eventList.has_value(), c.events);
        EXPECT_EQ(box.header.dot.has_value(), c.dot);
    }
    // A list gets as many lines as its height allows; an empty channel says so.
    const auto box = boxOf(inputs, {120, 300});
    ASSERT_TRUE(box.eventList && box.eventList->placeholder);
    EXPECT_EQ(box.eventList->placeholder->text, "No commands yet");
    const auto busy = boxOf(inputsFor(fixtures::busy(1)), {200, 400});
    ASSERT_TRUE(busy.eventList);
    // The busy channel has enough events to fill its list, so the count equals the capacity the
    // metrics give for that height, not the number of events.
    EXPECT_EQ(static_cast<int>(busy.eventList->lines.size()), busy.metrics.visibleEventCount(busy.eventList->bounds.getHeight()));
    EXPECT_GT(busy.eventList->lines.size(), 2u);
}

TEST(ChannelBoxModel, PitchBendAndPressureRowsFollowTheirValuesOrTheRowsFlags) {
    auto inputs = inputsFor(fixtures::empty(1));
    const auto ids = [&](LayoutSize size, ChannelMeterValues meters = {}) { return rowIDs(boxOf(inputs, size, meters)); };
    using IDs = std::vector<std::string>;
    // At 100 by 200 an empty channel has no bend row; a value adds it, and so does a height of 251
    // without one. A width of 86 keeps it out even with a value.
    EXPECT_EQ(ids({100, 200}), IDs{"velocity"});
    EXPECT_EQ(ids({100, 200}, {.pitchBend = 100}), (IDs{"velocity", "pitchBend"}));
    EXPECT_EQ(ids({100, 251}), (IDs{"velocity", "pitchBend"}));
    EXPECT_EQ(ids({86, 300}, {.pitchBend = 100}), IDs{"velocity"});
    fixtures::play(inputs.channel, {0xE0, 0, 0x50});  // a bend in the channel's own state counts too
    EXPECT_EQ(ids({100, 200}), (IDs{"velocity", "pitchBend"}));
    inputs.channel = fixtures::empty(1);
    // Pressure follows the same pattern: a box of 130 by 280 shows it empty, one of 130 by 200
    // needs a value.
    EXPECT_EQ(ids({130, 280}), (IDs{"velocity", "pitchBend", "pressure"}));
    EXPECT_EQ(ids({130, 200}, {.pressure = 5}), (IDs{"velocity", "pressure"}));

    // A strip of a row takes the row's flags, not its own channel's values.
    inputs.rowDataFlags = ChannelRowDataFlags{.hasPitchBend = true, .hasPressure = true};
    EXPECT_EQ(ids({130, 200}), (IDs{"velocity", "pitchBend", "pressure"}));
    // Flags that are present but false differ from absent ones: they suppress both rows although
    // the meters hold 1 for each.
    inputs.rowDataFlags = ChannelRowDataFlags{};
    EXPECT_EQ(ids({130, 200}, {.pitchBend = 1, .pressure = 1}), IDs{"velocity"});
}

TEST(ChannelBoxModel, ControllerRowsSortedAtMostTenSwitchForSustain) {
    auto inputs = inputsFor(fixtures::empty(1));
    inputs.watchedControllers = MIDIControllerDefinition::definitions(std::vector<std::int64_t>{74, 64, 7}, 10);
    std::reverse(inputs.watchedControllers.begin(), inputs.watchedControllers.end());
    ChannelMeterValues meters;
    meters.controllers.set(7, 100);
    const auto box = boxOf(inputs, {220, 600}, meters);
    // The velocity, bend and pressure rows come first, then the controllers by ascending number,
    // which puts the first controller at index 3.
    EXPECT_EQ(rowIDs(box), (std::vector<std::string>{"velocity", "pitchBend", "pressure", "cc-7", "cc-64", "cc-74"}));
    const auto& volume = std::get<DashboardValueBarRow::Model>(box.noteSection.rows[3].row);
    EXPECT_EQ(volume.title, "Vol CC07");
    EXPECT_EQ(volume.valueText, "100");
    EXPECT_EQ(box.noteSection.rows[3].tooltip, "CC07 Volume");
    EXPECT_TRUE(std::holds_alternative<DashboardSwitchRow::Model>(box.noteSection.rows[4].row));
    // Controller 64 has no value in meters, and an unknown value is shown as dashes rather than as
    // off.
    EXPECT_EQ(std::get<DashboardSwitchRow::Model>(box.noteSection.rows[4].row).valueText, "--");

    inputs.watchedCCLabelStyle = WatchedCCLabelStyle::ccNumbersOnly;
    EXPECT_EQ(std::get<DashboardValueBarRow::Model>(boxOf(inputs, {220, 600}).noteSection.rows[3].row).title, "CC07");

    inputs.watchedControllers = fixtures::tenControllers();
    // Makes eleven watched controllers, of which ten get rows after the three others: 13 in all.
    inputs.watchedControllers.push_back(MIDIControllerDefinition::forNumber(0));
    EXPECT_EQ(boxOf(inputs, {220, 900}).noteSection.rows.size(), 3u + 10u);
}

TEST(ChannelBoxModel, RowsPastThePanelAreLeftOutWhole) {
    auto inputs = inputsFor(fixtures::empty(1));
    inputs.watchedControllers = fixtures::tenControllers();
    for (const double height : {110.0, 140.0, 200.0, 330.0}) {
        const auto box = boxOf(inputs, {120, height});
        // The lower edge that rows may reach is the box height less the panel's vertical padding;
        // half a unit is allowed for rounding. Fewer than 13 rows proves that some were left out
        // at each height tried.
        const float bottom = static_cast<float>(height - box.metrics.panel().panelVerticalPadding);
        ASSERT_FALSE(box.noteSection.rows.empty());
        EXPECT_LE(box.noteSection.rows.back().area.getBottom(), bottom + 0.5f) << height;
        EXPECT_LT(box.noteSection.rows.size(), 13u) << height;
    }
}

TEST(ChannelBoxModel, ProgramChipTexts) {
    auto inputs = inputsFor(fixtures::empty(1));
    const LayoutSize size{220, 300};
    EXPECT_EQ(texts(boxOf(inputs, size).programRow->texts), std::vector<std::string>{"PC \u2014"});
    inputs.showsDashboardRowLabels = false;
    EXPECT_EQ(texts(boxOf(inputs, size).programRow->texts), std::vector<std::string>{"\u2014"});
    // The newest program leads and two earlier ones follow: after 9, 1, 3, 5 the chip shows 5, 3,
    // 1 and the 9 has dropped out.
    for (const std::uint8_t program : {9, 1, 3, 5}) fixtures::play(inputs.channel, {0xC0, program});
    EXPECT_EQ(texts(boxOf(inputs, size).programRow->texts), (std::vector<std::string>{"5", "\u00b7 3", "\u00b7 1"}));
    inputs.showsDashboardRowLabels = true;
    const auto row = *boxOf(inputs, size).programRow;
    EXPECT_EQ(texts(row.texts), (std::vector<std::string>{"PC 5", "\u00b7 3", "\u00b7 1"}));
    EXPECT_EQ(row.chipBorder, MIDIPalette::amber().withMultipliedAlpha(0.56f));
    for (std::size_t i = 1; i < row.texts.size(); ++i) EXPECT_GE(row.texts[i].area.getX(), row.texts[i - 1].area.getRight());
}

TEST(ChannelBoxModel, LooksByActivityVisibilityAndLabel) {
    auto inputs = inputsFor(fixtures::empty(3));
    // The inactive look takes both this setting and an idle channel: the held notes below end it
    // while the setting stays on.
    inputs.usesInactivePanelState = true;
    auto box = boxOf(inputs, {120, 300});
    EXPECT_TRUE(box.isIdle && box.inactive && !box.recent);
    EXPECT_EQ(box.opacity, 0.58f);
    EXPECT_EQ(box.surface.gradientStart, MIDIPalette::dark067());
    EXPECT_EQ(box.noteSection.note.text, "\u2014");
    EXPECT_EQ(box.noteSection.note.colour, MIDIPalette::white30());
    EXPECT_EQ(box.header.label.text, "Ch. 3");
    EXPECT_TRUE(box.header.labelIsEditable);

    inputs.channel = fixtures::held(3);
    box = boxOf(inputs, {120, 300});
    EXPECT_TRUE(!box.isIdle && box.recent);
    EXPECT_EQ(box.opacity, 1.0f);
    EXPECT_EQ(box.surface.borderWidth, 1.25f);
    EXPECT_EQ(box.surface.border, MIDIPalette::green100().withMultipliedAlpha(0.62f));
    EXPECT_EQ(box.noteSection.note.colour, MIDIPalette::green100());

    // inputs keeps the held notes, so the dimming to 0.32 for a hidden channel wins over the full
    // opacity of a sounding one.
    inputs.isVisible = false;
    inputs.showsVisibilityToggle = true;
    inputs.label = "E string";
    inputs.labelIsGuitar = true;
    box = boxOf(inputs, {120, 300});
    EXPECT_EQ(box.opacity, 0.32f);
    EXPECT_EQ(box.header.eyeSymbol, "eye.slash");
    EXPECT_EQ(box.header.eyeColour, MIDIPalette::crimson().withMultipliedAlpha(0.72f));
    EXPECT_EQ(box.header.eyeTooltip, "Show this channel");
    EXPECT_FALSE(box.header.labelIsEditable);
    EXPECT_EQ(box.header.label.colour, MIDIPalette::green086().withMultipliedAlpha(0.92f));
    // A label of its own takes the header text, so the number moves into a separate field.
    ASSERT_TRUE(box.header.channelNumber);
    EXPECT_EQ(box.header.channelNumber->text, "Ch. 3");
}

// The glow takes three steps of the intensity and the panel's surface is blitted from an image:
// painted so, a box stays within 2/255 in every channel of every pixel of the box painted with the
// exact glow and the surface drawn, for intensities across their range, with and without a held note.
TEST(ChannelBoxPainting, SteppedGlowAndBlittedSurfaceStayWithinTwoLevelsOfTheExactRender) {
    const LayoutSize size{150, 420};
    const auto render = [&](const ChannelBoxModel& box, bool cached) {
        // Created without clearing, so the fill below is needed: it gives both renders the same
        // known ground under the translucent glow.
        juce::Image image(juce::Image::RGB, static_cast<int>(size.width), static_cast<int>(size.height), false);
        juce::Graphics g(image);
        g.fillAll(MIDIPalette::dark035());
        paintChannelBox(g, box, {.cachesSurface = cached});
        return image;
    };
    // The maximum is gathered over all renders and asserted once, so a failure reports the largest
    // difference.
    int worst = 0;
    for (const bool held : {false, true}) {
        // Steps of 3 run from 0 to 99, giving 34 intensities for each of the two channels.
        for (int percent = 0; percent <= 100; percent += 3) {
            auto channel = held ? fixtures::held(2) : fixtures::idle(2);
            // A message at this very moment makes the box recent, without which there would be no
            // glow to compare.
            channel.activityTimestamp = now;
            channel.activityIntensity = percent / 100.0;
            const auto inputs = inputsFor(channel);
            const auto stepped = boxOf(inputs, size);
            ASSERT_TRUE(stepped.recent);
            // The exact box is a copy of the stepped one with just the glow replaced, so a
            // difference can come from the glow or the cached surface and from nothing else.
            auto exact = stepped;
            const auto accent = ChannelActivity::of(channel, false, now).accent;
            // The opacity runs from 0.035 at intensity 0 to 0.06 at 1; 0.5 gives 0.0475.
            exact.surface.glow = withOpacity(accent, channel.activityIntensity * 0.025 + 0.035);
            const auto a = render(stepped, true);
            const auto b = render(exact, false);
            for (int y = 0; y < a.getHeight(); ++y) {
                for (int x = 0; x < a.getWidth(); ++x) {
                    const auto p = a.getPixelAt(x, y);
                    const auto q = b.getPixelAt(x, y);
                    worst = std::max({worst, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                      std::abs(p.getBlue() - q.getBlue())});
                }
            }
        }
    }
    EXPECT_LE(worst, 2);
}

TEST(ChannelBoxModel, ChangedAreasAreThePartsThatChanged) {
    auto inputs = inputsFor(fixtures::held(2));
    inputs.watchedControllers = fixtures::tenControllers();
    const ChannelMeterValues meters{std::nullopt, std::nullopt, fixtures::controllerValues()};
    const LayoutSize size{180, 700};
    // A second after the last message: no glow, the held notes' accent.
    const auto at = [&](const ChannelViewInputs& in, const ChannelMeterValues& m) {
        return ChannelBox::model(in, m, size, WallTime{now.secondsSinceReferenceDate + 1.0});
    };
    const auto before = at(inputs, meters);
    EXPECT_TRUE(ChannelBox::changedAreas(before, before).empty());

    // Another held note at the same velocity: its block and the event list, not the meters under it.
    auto played = inputs;
    fixtures::play(played.channel, {0x91, 72, 101});
    const auto after = at(played, meters);
    // Must hold for the rest to mean anything: a changed surface makes the whole box one area, as
    // at the end of this test.
    ASSERT_EQ(before.surface, after.surface);
    const auto areas = ChannelBox::changedAreas(before, after);
    const auto& rows = after.noteSection.rows;
    ASSERT_GE(rows.size(), 3u);
    const auto meets = [&](juce::Rectangle<float> part) {
        return std::any_of(areas.begin(), areas.end(), [&](auto area) { return area.intersects(part.toNearestInt()); });
    };
    EXPECT_TRUE(meets(after.noteSection.note.area));
    ASSERT_TRUE(after.eventList.has_value());
    EXPECT_TRUE(meets(after.eventList->bounds));
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(meets(rows[i].area)) << rows[i].id;

    // A controller's new value: its row alone.
    auto controllers = fixtures::controllerValues();
    controllers.set(74, 3);
    const auto turned = ChannelBox::changedAreas(before, at(inputs, {std::nullopt, std::nullopt, controllers}));
    const auto brightness = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.id == "cc-74"; });
    ASSERT_NE(brightness, rows.end());
    // Exactly one area, large enough for the row and clear of the note above it.
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_TRUE(turned.front().contains(brightness->area.toNearestInt()));
    EXPECT_FALSE(turned.front().intersects(after.noteSection.note.area.toNearestInt()));

    // The glow of a new message: the whole box.
    const auto glowing = ChannelBox::model(played, meters, size, now);
    // The surface's bounds are rounded outwards, so pixels it covers in part are included too.
    EXPECT_EQ(ChannelBox::changedAreas(before, glowing),
              std::vector<juce::Rectangle<int>>{before.surface.bounds.getSmallestIntegerContainer()});
}

TEST(ChannelBoxModel, NewMeterValuesTakenIntoTheRowsMakeTheBoxMadeAfresh) {
    auto inputs = inputsFor(fixtures::busy(4));
    inputs.watchedControllers = fixtures::tenControllers();
    const LayoutSize size{180, 700};
    const ChannelMeterValues meters{-2400, 90, fixtures::controllerValues()};
    auto controllers = fixtures::controllerValues();
    controllers.set(7, 1);
    controllers.set(64, 0);
    for (const ChannelMeterValues& next : {meters, ChannelMeterValues{-2400, 90, controllers},
                                           ChannelMeterValues{8191, 3, controllers}}) {
        // showMeterValues alters box in place, so every round starts from a box made with the old
        // meters. The first round passes those same meters again, the case in which nothing
        // changes.
        auto box = ChannelBox::model(inputs, meters, size, now);
        const auto areas = ChannelBox::showMeterValues(box, inputs, next);
        ASSERT_TRUE(areas.has_value());
        const auto fresh = ChannelBox::model(inputs, next, size, now);
        EXPECT_EQ(box, fresh);
        EXPECT_EQ(*areas, ChannelBox::changedAreas(ChannelBox::model(inputs, meters, size, now), fresh));
    }
    // A first bend adds its row where the box has room for it only with a value: the box is to be made anew.
    inputs.channel = fixtures::empty(4);
    auto box = ChannelBox::model(inputs, {}, {180, 240}, now);
    const auto unchanged = box;
    // 100 would bring in a bend row, which changes the layout. The call then returns no value and
    // leaves box as it was, so the caller still has a whole model until it builds a new one.
    EXPECT_FALSE(ChannelBox::showMeterValues(box, inputs, {100, std::nullopt, {}}).has_value());
    EXPECT_EQ(box, unchanged);
}

TEST(ChannelBoxModel, ABoxMadeFromThePreviousOneIsTheBoxMadeAfresh) {
    struct Moment {
        ChannelViewInputs inputs;
        ChannelMeterValues meters;
        LayoutSize size{180, 700};
        WallTime at = now;
    };
    Moment base{inputsFor(fixtures::busy(4)), {-2400, 90, fixtures::controllerValues()}};
    base.inputs.watchedControllers = fixtures::tenControllers();
    struct Change {
        const char* name;
        std::function<void(Moment&)> apply;
    };
    // Every entry is applied to a copy of the same base, so each stands for a small difference in
    // values, settings, rows, size or time. The name is printed when its comparison fails.
    const std::vector<Change> changes{
        {"nothing", [](Moment&) {}},
        {"a controller's value", [](Moment& m) { m.meters.controllers.set(7, 1); }},
        {"the sustain pedal up", [](Moment& m) { m.meters.controllers.set(64, 0); }},
        {"bend and pressure", [](Moment& m) { m.meters = {8191, 3, m.meters.controllers}; }},
        {"values gone", [](Moment& m) { m.meters = {}; }},
        {"a new note's velocity", [](Moment& m) { fixtures::play(m.inputs.channel, {0x93, 70, 11}); }},
        {"no row labels", [](Moment& m) { m.inputs.showsDashboardRowLabels = false; }},
        {"numbers for names", [](Moment& m) { m.inputs.watchedCCLabelStyle = WatchedCCLabelStyle::ccNumbersOnly; }},
        {"another bend range", [](Moment& m) { m.inputs.sourcePitchBendRange = PitchBendDisplayRange::semitones12; }},
        {"another bend scaling",
         [](Moment& m) {
             m.inputs.advancedPitchBendMeterScalingEnabled = true;
             m.inputs.pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones12;
         }},
        {"fewer controllers", [](Moment& m) { m.inputs.watchedControllers.resize(3); }},
        {"other controllers",
         [](Moment& m) {
             const std::int64_t numbers[] = {2, 64, 91};
             m.inputs.watchedControllers = MIDIControllerDefinition::definitions(numbers, watchedControllerLimit);
         }},
        {"a shorter box", [](Moment& m) { m.size = {180, 300}; }},
        {"a narrower box", [](Moment& m) { m.size = {100, 700}; }},
        {"no event list", [](Moment& m) { m.inputs.showChannelEventLists = false; }},
        {"a program row", [](Moment& m) { fixtures::play(m.inputs.channel, {0xC3, 5}); }},
        {"idle", [](Moment& m) { m.at = WallTime{now.secondsSinceReferenceDate + 60.0}; }},
        {"inactive",
         [](Moment& m) {
             // Sixty seconds on, the channel is idle, which the inactive look needs along with the
             // setting.
             m.inputs.usesInactivePanelState = true;
             m.at = WallTime{now.secondsSinceReferenceDate + 60.0};
         }},
    };
    const auto made = [](const Moment& m) { return ChannelBox::model(m.inputs, m.meters, m.size, m.at); };
    // From the base to each moment and back, and from each moment to the next.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto moment = base;
        changes[i].apply(moment);
        auto next = base;
        // The modulo pairs the last change with the first, which alters nothing.
        changes[(i + 1) % changes.size()].apply(next);
        // The step from one change to the next can differ in two ways at once, such as other
        // controllers and a shorter box, so nothing may be carried over from previous on the
        // strength of a single unchanged input.
        for (const auto& [from, to] : {std::pair{base, moment}, std::pair{moment, base}, std::pair{moment, next}}) {
            const auto previous = made(from);
            EXPECT_EQ(ChannelBox::model(to.inputs, to.meters, to.size, to.at, previous), made(to)) << changes[i].name;
        }
    }
}

TEST(ChannelBoxModel, EventLinesUseTheCompactNoteTextInNarrowBoxes) {
    auto inputs = inputsFor(fixtures::empty(1));
    fixtures::play(inputs.channel, {0x90, 60, 100});
    // at(0) throws on an empty list, which fails the test instead of reading past the end.
    const auto first = [&](double width) { return boxOf(inputs, {width, 300}).eventList->lines.at(0).text.text.toStdString(); };
    const auto event = inputs.channel.channelEvents().front();
    EXPECT_EQ(first(147), compactNoteText(event));
    EXPECT_EQ(first(148), compactText(event, PitchBendDisplayRange::semitones2));
    // Without this, two equal texts would hide on which side of 148 the form changes.
    EXPECT_NE(first(147), first(148));
}

} // namespace
} // namespace torvane
