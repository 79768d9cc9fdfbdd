/*
 * Checks the values a multi-channel monitor is drawn from, without painting anything: card styles,
 * event colours, meter rows, and the geometry and text of whole models. Channel states are built
 * by playing raw MIDI bytes into fixtures; where age matters, the events are placed relative to
 * the fixtures' now and the same now is handed to the style code. The first three tests call the
 * style, colour and meter functions directly. The later ones share a fixture of channel states,
 * turn it into inputs for a direction and a height, and make a model from those for a given width.
 */
#include <gtest/gtest.h>

#include "audiounit/panels/MeterSpecs.h"
#include "audiounit/panels/MultiChannelMonitorModel.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using fixtures::now;

// The note goes on and off at the same moment, so nothing is held and the age alone decides
// between fresh, recent and idle. The intensity is written last so that it replaces whatever
// playing the note left there.
ChannelState releasedAt(double secondsAgo, double intensity) {
    auto state = fixtures::empty(1);
    fixtures::play(state, {0x90, 60, 100}, now - secondsAgo);
    fixtures::play(state, {0x80, 60, 0}, now - secondsAgo);
    state.activityIntensity = intensity;
    return state;
}

TEST(MonitorCardStyle, ByActivity) {
    const auto green = MIDIPalette::green086();
    // Both ends and the middle pin a straight line: at 0.5 the border's alpha is 0.36 + 0.15 =
    // 0.51, the glow's 0.16 + 0.11 = 0.27 and the glow's radius 7.5. Border width and opacity must
    // not follow the intensity.
    for (const double intensity : {0.0, 0.5, 1.0}) {
        const auto fresh = releasedAt(0.1, intensity);
        const auto style = MonitorCardStyle::of(&fresh, now);
        EXPECT_EQ(style.border, green.withMultipliedAlpha(static_cast<float>(0.36 + 0.3 * intensity)));
        EXPECT_EQ(style.glow, green.withMultipliedAlpha(static_cast<float>(0.16 + 0.22 * intensity)));
        EXPECT_FLOAT_EQ(style.glowRadius, static_cast<float>(5 + 5 * intensity));
        EXPECT_FLOAT_EQ(style.borderWidth, 1.05f);
        EXPECT_FLOAT_EQ(style.opacity, 1.0f);
    }
    // Held wins over fresh; recent and idle have no glow; idle and no state are dimmed.
    const auto held = fixtures::held(1);
    EXPECT_EQ(MonitorCardStyle::of(&held, now).border, MIDIPalette::green100().withMultipliedAlpha(0.62f));
    EXPECT_FLOAT_EQ(MonitorCardStyle::of(&held, now).glowRadius, 8.0f);
    // The intensity is well above zero here, so it is the age of three seconds that takes the glow
    // away.
    const auto recent = releasedAt(3.0, 0.5);
    EXPECT_FLOAT_EQ(MonitorCardStyle::of(&recent, now).glowRadius, 0.0f);
    EXPECT_FLOAT_EQ(MonitorCardStyle::of(&recent, now).opacity, 1.0f);
    const auto idle = releasedAt(6.0, 0.0);
    EXPECT_FLOAT_EQ(MonitorCardStyle::of(&idle, now).opacity, 0.84f);
    // A null state is valid input and stands for a channel without any state.
    EXPECT_FLOAT_EQ(MonitorCardStyle::of(nullptr, now).opacity, 0.84f);
}

TEST(MonitorEventAccent, ThePluginsOwnRule) {
    const WallTime at{0.0};
    // The type is given outright instead of being read from the bytes, which allows pairs such as
    // a control change that ends after its status byte. Time is the same for all and the id is
    // random, so only type and bytes can account for a colour.
    const auto typed = [&](MIDIEventType type, std::vector<std::uint8_t> bytes) { return MIDIEvent(Uuid::random(), type, MIDIBytes(bytes), at); };
    EXPECT_EQ(monitorEventAccentColor(typed(MIDIEventType::controlChange, {0xB0})), MIDIPalette::cyan());  // no controller number
    EXPECT_EQ(monitorEventAccentColor(typed(MIDIEventType::controlChange, {0xB0, 64, 1})), MIDIPalette::controllerColor(64));
    EXPECT_EQ(monitorEventAccentColor(typed(MIDIEventType::sysex, {0xF0, 1, 0xF7})), MIDIPalette::white58());
    EXPECT_EQ(monitorEventAccentColor(typed(MIDIEventType::unknown, {0xF2, 0, 0})), MIDIPalette::white58());
    EXPECT_EQ(monitorEventAccentColor(typed(MIDIEventType::noteOn, {0x90, 60, 1})), MIDIPalette::green086());
    EXPECT_EQ(monitorEventAccentColor(typed(MIDIEventType::channelPressure, {0xD0, 1})), MIDIPalette::pink());
}

TEST(MeterSpecs, ValuesAndTheirAbsence) {
    MeterSettings settings;
    settings.watchedControllers = MIDIControllerDefinition::definitions(std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74}, 10);
    auto none = meterSpecs(nullptr, settings);
    // Eight watched controllers plus the three rows that are there whatever is watched.
    ASSERT_EQ(none.size(), 11u);
    for (const auto& meter : none) {
        EXPECT_EQ(meter.valueText, "--");
        EXPECT_FALSE(meter.hasData);
    }
    // With empty rows hidden, a controller gets a row only once it has a value; the other three
    // rows stay, even without a state.
    settings.showEmptyCCRows = false;
    EXPECT_EQ(meterSpecs(nullptr, settings).size(), 3u);
    auto state = fixtures::empty(1);
    fixtures::play(state, {0xB0, 64, 63});
    fixtures::play(state, {0xB0, 7, 100});
    EXPECT_EQ(meterSpecs(&state, settings).size(), 5u);
    // Index 4 is the second controller row, after the three fixed ones. Rows do not follow the
    // order of playing: 64 was played first, yet 7 stands before it at index 3.
    const auto sustain = meterSpecs(&state, settings)[4];
    EXPECT_EQ(sustain.id, "cc-64");
    EXPECT_TRUE(sustain.isSwitchValue);
    EXPECT_EQ(sustain.valueText, "OFF");
    // The switch turns between 63, read as OFF above, and 64.
    fixtures::play(state, {0xB0, 64, 64});
    EXPECT_EQ(meterSpecs(&state, settings)[4].valueText, "ON");
    // The text is ON or OFF, but the fraction stays the raw value over 127: about 0.504 here, not
    // 1.
    EXPECT_DOUBLE_EQ(meterSpecs(&state, settings)[4].fraction, 64.0 / 127.0);
    // The held note's velocity wins over a newer last-played one.
    auto two = fixtures::empty(1);
    fixtures::play(two, {0x90, 60, 90});
    fixtures::play(two, {0x90, 62, 30});
    // Releasing 62 leaves 60 as the only held note, so its 90 must show although 30 was played
    // later.
    fixtures::play(two, {0x80, 62, 0});
    EXPECT_EQ(meterSpecs(&two, settings)[0].valueText, "90");
    // A source without bends: "PB 0" with a bend, "--" without.
    settings.sourcePitchBendRange = PitchBendDisplayRange::noBends;
    auto bent = fixtures::empty(1);
    // The bend is 100 * 128 = 12800, well off the centre of 8192, so the zeros below come from the
    // range and not from a wheel at rest.
    fixtures::play(bent, {0xE0, 0, 100});
    EXPECT_EQ(meterSpecs(&bent, settings)[1].valueText, "PB 0");
    EXPECT_DOUBLE_EQ(meterSpecs(&bent, settings)[1].fraction, 0.0);
    EXPECT_EQ(meterSpecs(&two, settings)[1].valueText, "--");
}

class MultiChannelModelTest : public ::testing::Test {
protected:
    // Keyed by channel number from 1, while a model's columns and rows count from 0: channel 2 is
    // columns[1]. Googletest makes a new fixture for each test, so notes played into these states
    // do not reach the next one.
    std::map<std::int64_t, ChannelState> states = MultiChannelPanelSpecimen::states(16);
};

TEST_F(MultiChannelModelTest, RailLabelsStandLevelWithTheirRowsAndCardsFitTheirArea) {
    for (const double height : {520.0, 600.0, 760.0}) {  // from 510 the event area is above its floor
        const auto in = MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::horizontal, height, false);
        const auto model = MultiChannelMonitorModel::make(in, 900);
        ASSERT_EQ(model.columns.size(), 8u);
        const auto& card = model.columns[1];  // busy: every meter has its row
        EXPECT_FLOAT_EQ(card.card.getHeight(), static_cast<float>(height));
        // The 5 is the card's padding; the 0.01 only absorbs float rounding.
        EXPECT_LE(card.eventBox.getBottom(), card.card.getBottom() - 5.0f + 0.01f);
        EXPECT_LE(card.programBox.getRight(), card.card.getRight() - 5.0f + 0.01f);
        // PCs, Notes, the meters and Events: each label's centre is its piece's centre.
        std::vector<juce::Rectangle<float>> pieces{card.programBox, card.noteBox};
        // The pieces must be collected in the rail's order from top to bottom, since labels and
        // pieces are compared by index.
        for (const auto& meter : card.meters) pieces.push_back(meter.area);
        pieces.push_back(card.eventBox);
        // This has to stop the test: the loop below indexes the labels by the number of pieces and
        // would read past their end if there were fewer.
        ASSERT_EQ(model.railLabels.size(), pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(model.railLabels[i].area.getCentreY(), pieces[i].getCentreY(), 0.01) << model.railLabels[i].text;
        }
    }
}

// Whether a model scrolls is known from its inputs and width before any card is made.
TEST_F(MultiChannelModelTest, WhetherAModelScrollsIsKnownBeforeItIsMade) {
    // Across, the width decides: sixteen channels scroll at 900 and fit at 3000. Down, the height
    // decides: sixteen rows outgrow 400 while four fit in 900.
    const struct {
        MultiChannelMonitorLayout layout;
        int channels;
        double height, width;
        bool fixedRail, scrolls;
    } cases[] = {
        {MultiChannelMonitorLayout::horizontal, 16, 600, 900, true, true},    {MultiChannelMonitorLayout::horizontal, 16, 600, 3000, true, false},
        {MultiChannelMonitorLayout::horizontal, 8, 600, 600, false, true},    {MultiChannelMonitorLayout::horizontal, 4, 600, 1200, false, false},
        {MultiChannelMonitorLayout::vertical, 16, 400, 900, false, true},     {MultiChannelMonitorLayout::vertical, 4, 900, 900, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.width << " x " << c.height);
        const auto in = MultiChannelPanelSpecimen::inputs(states, c.channels, c.layout, c.height, c.fixedRail);
        const auto model = MultiChannelMonitorModel::make(in, c.width);
        const bool made = c.layout == MultiChannelMonitorLayout::horizontal ? model.horizontal.scrolls : model.vertical.scrolls;
        EXPECT_EQ(made, c.scrolls);
        // The early answer is held against the finished model as well as the table, so the two
        // calculations cannot drift apart.
        EXPECT_EQ(MultiChannelMonitorModel::scrolls(in, c.width), made);
    }
}

// A model made from an earlier one takes the cards of the channels said to read as before where
// they stand as wide and high, and makes the others: told the truth, it equals a model made afresh.
TEST_F(MultiChannelModelTest, AModelMadeFromAnEarlierOneTakesOnlyTheCardsThatReadAsBefore) {
    const auto in = MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::horizontal, 600, false);
    const auto earlier = MultiChannelMonitorModel::make(in, 900);
    // The note is played after the inputs were made, and the next model made from those same
    // inputs must show it: the test relies on them seeing the fixture's states as they change.
    fixtures::play(states.at(2), {0x92, 64, 90}, now);
    const auto afresh = MultiChannelMonitorModel::make(in, 900);
    // Unless the note changes the card, a taken card and a newly made one could not be told apart
    // below.
    ASSERT_FALSE(afresh.columns[1] == earlier.columns[1]);
    const struct {
        const char* name;
        double width;
        // Asked with a channel number, not a column index.
        std::function<bool(std::int64_t)> unchanged;
        bool channel2Taken;  // its earlier card taken
    } cases[] = {
        {"told the truth", 900, [](std::int64_t channel) { return channel != 2; }, false},
        {"told every card reads as before", 900, [](std::int64_t) { return true; }, true},
        {"at another width", 1200, [](std::int64_t) { return true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MultiChannelMonitorModel::Earlier from{earlier, c.unchanged};
        const auto model = MultiChannelMonitorModel::make(in, c.width, &from);
        // Made again for each case because the width differs; the model made afresh at 900 would
        // not do for 1200.
        const auto fresh = MultiChannelMonitorModel::make(in, c.width);
        ASSERT_EQ(model.columns.size(), fresh.columns.size());
        // In the second case the answer for channel 2 is untrue, and the old card without the new
        // note is taken all the same: the caller's word is not checked against the state. At
        // another width even a yes does not help, as the card's size no longer matches.
        EXPECT_EQ(model.columns[1] == earlier.columns[1], c.channel2Taken);
        for (std::size_t i = 0; i < model.columns.size(); ++i) {
            // Column 1 is left out only where its outdated card was taken; wherever it was made
            // anew it must match like the others.
            if (i != 1 || !c.channel2Taken) {
                EXPECT_TRUE(model.columns[i] == fresh.columns[i]) << i;
            }
        }
    }
}

TEST_F(MultiChannelModelTest, ColumnsListTheirEventsAndRowsTheirTiles) {
    auto in = MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::horizontal, 600, false);
    auto model = MultiChannelMonitorModel::make(in, 900);
    EXPECT_FALSE(model.columns[1].events.empty());
    EXPECT_TRUE(model.columns[4].emptyEvents.has_value());  // a state without events
    EXPECT_EQ(model.columns[4].emptyEvents->text, "No Ch. 5 events yet");
    EXPECT_EQ(model.columns[0].name->text, "Lead Synth");
    EXPECT_EQ(model.columns[0].accessibilityText, "Channel 1, Lead Synth");
    // The smallest event area lists four lines.
    in.panelHeight = 10;
    model = MultiChannelMonitorModel::make(in, 900);
    // A panel height of 10 leaves no room at all, so the event box stands at its floor and is
    // taller than the panel asked for.
    EXPECT_FLOAT_EQ(model.columns[1].eventBox.getHeight(), 96.0f);
    EXPECT_EQ(model.columns[1].events.size(), 4u);

    // Vertical, four grid columns: two expression tiles and eight controller places, the ninth and
    // tenth controllers not shown.
    auto vertical = MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::vertical, 600, false);
    vertical.meters.watchedControllers = fixtures::tenControllers();
    const auto rows = MultiChannelMonitorModel::make(vertical, 600);
    // The tile counts below rest on this: four columns in two rows give eight controller places.
    ASSERT_EQ(rows.vertical.gridColumns, 4);
    const auto& row = rows.rows[1];
    EXPECT_EQ(row.tiles.size(), 2u + 8u);
    EXPECT_EQ(row.tiles[0].meter.id, "bend");
    EXPECT_EQ(row.tiles[1].meter.id, "pressure");
    // Index 7 is the eighth controller: the first eight in the list keep their places and the tail
    // is dropped.
    EXPECT_EQ(row.tiles.back().meter.id, "cc-" + std::to_string(fixtures::tenControllers()[7].number));
    // Five columns: all ten fit.
    EXPECT_EQ(MultiChannelMonitorModel::make(vertical, 1200).rows[1].tiles.back().meter.id,
              "cc-" + std::to_string(fixtures::tenControllers()[9].number));
    // A channel without state keeps two blank grid rows.
    const auto& empty = rows.rows[5];
    // Either form will do, a place with no meter id or a meter marked as having no data. Calling
    // back() needs at least one tile, so the row must not come out empty.
    EXPECT_TRUE(empty.tiles.back().meter.id.empty() || !empty.tiles.back().meter.hasData);
}

} // namespace
} // namespace torvane
