/*
 * Checks the display models behind the value, switch and pitch bend rows without painting
 * anything. Each test builds a row from plain inputs, calls model() and compares the texts,
 * colours and sizes that come back, so a failure points at the arithmetic and not at the drawing.
 * The tests share box() for the metrics and one accent colour, and keep no state between them.
 * Missing values are passed as nullopt and must stay distinct from zero throughout.
 */
#include <gtest/gtest.h>

#include "app/channels/DashboardRows.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// The responsive metrics sit at the reference size with scale 1.0, so the points expected below
// are unscaled numbers that can be worked out by hand.
ChannelBoxMetrics box(double width, double height) {
    return ChannelBoxMetrics{{width, height}, true, ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0}};
}

const juce::Colour accent = MIDIPalette::cyan();

DashboardValueBarRow velocity(std::optional<std::int64_t> value, bool inactive = false) {
    return DashboardValueBarRow{"Vel", value, accent, inactive, box(120, 200), true, std::nullopt, std::nullopt};
}

TEST(DashboardValueBarRow, FillsFromTheLeadingEndWithAMinimumWidth) {
    // Zero and a negative value are told apart: 0 gives a 2-point sliver, while -5 gives the
    // 3-point minimum. 1 of 127 on a 100-point bar would be 0.79 points and is raised to 3. A bar
    // 127 points wide makes one point per step, so 64 fills 64.
    const struct {
        std::optional<std::int64_t> value;
        double barWidth;
        double fill;
        const char* text;
    } cases[] = {
        {0, 100, 2, "0"},         // a sliver at the leading end
        {1, 100, 3, "1"},         // at least 3 points
        {64, 127, 64, "64"},
        {127, 100, 100, "127"},   // full width
        {200, 100, 100, "200"},   // and never more
        {-5, 100, 3, "-5"},       // a negative value fills nothing but the minimum
        {std::nullopt, 100, 0, "--"},
    };
    for (const auto& c : cases) {
        const auto model = velocity(c.value).model();
        EXPECT_DOUBLE_EQ(model.bar.fillWidth(c.barWidth), c.fill) << c.text;
        EXPECT_EQ(model.valueText, c.text);
    }
}

TEST(DashboardValueBarRow, ColoursFollowValueAndIdleState) {
    const auto none = velocity(std::nullopt).model();
    EXPECT_EQ(none.titleColour, MIDIPalette::white30());
    EXPECT_EQ(none.valueColour, MIDIPalette::white30());
    // No value is an empty fraction and not a fraction of 0, which is how the bar can stay empty
    // instead of showing the sliver that 0 gets.
    EXPECT_FALSE(none.bar.fraction.has_value());
    EXPECT_EQ(none.bar.track, juce::Colours::white.withAlpha(0.095f));

    const auto live = velocity(100).model();
    EXPECT_EQ(live.titleColour, accent.withMultipliedAlpha(0.9f));
    EXPECT_EQ(live.bar.fill, accent.withMultipliedAlpha(0.78f));
    EXPECT_EQ(live.valueColour, MIDIPalette::white92());

    const auto idle = velocity(100, true).model();
    // The accent's own alpha is multiplied, so a translucent accent would stay translucent in
    // proportion; the track is plain white with its alpha replaced.
    EXPECT_EQ(idle.titleColour, accent.withMultipliedAlpha(0.55f));
    EXPECT_EQ(idle.bar.fill, accent.withMultipliedAlpha(0.42f));
    EXPECT_EQ(idle.bar.track, juce::Colours::white.withAlpha(0.055f));
    EXPECT_EQ(idle.valueColour, MIDIPalette::white58().withMultipliedAlpha(0.7f));
}

TEST(DashboardValueBarRow, FrameFromTheBoxMetricsAndOverrides) {
    const auto regular = velocity(10).model().frame;
    EXPECT_DOUBLE_EQ(regular.height, 15);
    EXPECT_DOUBLE_EQ(regular.spacing, 4);
    EXPECT_DOUBLE_EQ(regular.barHeight, 5);
    // 34.96 is 0.38 x 92, the same 92 that the value width is reckoned from.
    EXPECT_DOUBLE_EQ(regular.titleWidth, 34.96);
    EXPECT_DOUBLE_EQ(regular.valueWidth, 22.08);  // max(22, 0.24 x 92), under 36
    EXPECT_DOUBLE_EQ(regular.titleFontSize, 9.6);
    EXPECT_DOUBLE_EQ(regular.valueFontSize, 10.2);

    // The last two arguments set the title and value widths outright. The 18 comes through
    // although it is under the floor of 22 that holds for the computed width, and the title keeps
    // its 30 even when it is not shown.
    DashboardValueBarRow tiny{"CC74", 5, accent, false, box(60, 100), false, 30.0, 18.0};
    const auto frame = tiny.model().frame;
    EXPECT_FALSE(frame.showsTitle);
    EXPECT_DOUBLE_EQ(frame.spacing, 3);
    EXPECT_DOUBLE_EQ(frame.barHeight, 4);
    EXPECT_DOUBLE_EQ(frame.titleFontSize, 8);
    EXPECT_DOUBLE_EQ(frame.valueFontSize, 8.5);
    EXPECT_DOUBLE_EQ(frame.titleWidth, 30);
    EXPECT_DOUBLE_EQ(frame.valueWidth, 18);
}

TEST(DashboardSwitchRow, OnAndOffOnTheirPills) {
    const auto row = [](std::optional<std::int64_t> value, bool inactive) {
        return DashboardSwitchRow{"Sustain", value, accent, inactive, box(120, 200), true}.model();
    };
    // 63 and 64 are the two sides of the usual MIDI switch threshold: 0 to 63 reads as off, 64 to
    // 127 as on.
    EXPECT_EQ(row(63, false).valueText, "OFF");
    EXPECT_EQ(row(63, false).pillColour, juce::Colours::white.withAlpha(0.095f));
    EXPECT_EQ(row(64, false).valueText, "ON");
    EXPECT_EQ(row(64, false).pillColour, accent.withMultipliedAlpha(0.42f));
    EXPECT_EQ(row(64, true).pillColour, accent.withMultipliedAlpha(0.2f));
    EXPECT_EQ(row(std::nullopt, false).valueText, "--");
    // A missing value has a pill of its own, fainter than the one for OFF (0.07 against 0.095), so
    // unknown does not look like off.
    EXPECT_EQ(row(std::nullopt, false).pillColour, juce::Colours::white.withAlpha(0.07f));
    EXPECT_EQ(row(std::nullopt, true).pillColour, juce::Colours::white.withAlpha(0.045f));
    EXPECT_EQ(row(10, true).valueColour, MIDIPalette::white58().withMultipliedAlpha(0.68f));
    const auto model = row(64, false);
    EXPECT_DOUBLE_EQ(model.pillWidth, 27.6);  // max(26, 0.3 x 92), under 40
    EXPECT_DOUBLE_EQ(model.pillHeight, 13);
    // The value column takes the pill's width, so the two must change together.
    EXPECT_DOUBLE_EQ(model.frame.valueWidth, model.pillWidth);
}

TEST(PitchBendDashboardRow, GrowsFromTheCentreTowardTheBend) {
    // The source is the range the raw value spans, the meter the range the bar shows. At 8191 a
    // source of 48 semitones bends by almost 48, far past a meter of 2, so the fraction is held at
    // 1.0.
    const auto row = [](std::optional<std::int64_t> value, PitchBendDisplayRange source, bool advanced = false,
                        PitchBendDisplayRange meter = PitchBendDisplayRange::semitones2) {
        return PitchBendDashboardRow{value, source, advanced, meter, false, box(120, 200), true}.model();
    };
    using R = PitchBendDisplayRange;
    const double bar = 100;

    const auto centre = row(0, R::semitones2);
    EXPECT_FALSE(centre.hasFill);
    EXPECT_EQ(centre.valueText, "0 ct");

    // Bends are signed 14-bit values from -8192 to 8191. A span is a start and a width, not a
    // start and an end: here it starts at 0 and is 50 wide.
    const auto down = row(-8192, R::semitones2);
    EXPECT_TRUE(down.hasFill);
    EXPECT_EQ(down.fillSpan(bar), (std::pair{0.0, 50.0}));  // from the leading end to the centre
    EXPECT_EQ(down.valueText, "-2.0 st");

    const auto up = row(8191, R::semitones2);
    EXPECT_DOUBLE_EQ(up.fillSpan(bar).first, 50);
    // 8191/8192 of the 50 points is 49.994, hence a tolerance instead of an exact comparison.
    EXPECT_NEAR(up.fillSpan(bar).second, 50, 0.01);  // almost to the trailing end

    // A tiny bend below the centre keeps its 2-point minimum on its own side of the line.
    const auto slightlyDown = row(-1, R::semitones2);
    // One step down is about 0.006 points, raised to 2. The start moves back to 48 so that the
    // span still ends on the centre line at 50.
    EXPECT_EQ(slightlyDown.fillSpan(bar), (std::pair{48.0, 2.0}));
    EXPECT_EQ(row(1, R::semitones2).fillSpan(bar), (std::pair{50.0, 2.0}));

    // A meter narrower than the source fills its whole half with large bends.
    EXPECT_DOUBLE_EQ(row(8191, R::semitones48, true, R::semitones2).fraction, 1.0);

    // A source without bends overrides the value: even 4000 shows the fixed text and leaves the
    // bar empty.
    const auto noBends = row(4000, R::noBends);
    EXPECT_EQ(noBends.valueText, "PB 0");
    EXPECT_FALSE(noBends.hasFill);

    const auto none = row(std::nullopt, R::semitones2);
    EXPECT_EQ(none.valueText, "--");
    EXPECT_EQ(none.titleColour, MIDIPalette::white30());
    EXPECT_FALSE(none.hasFill);
    EXPECT_EQ(row(100, R::semitones2).titleColour, MIDIPalette::purple().withMultipliedAlpha(0.9f));
    EXPECT_DOUBLE_EQ(none.frame.valueWidth, 42);
    EXPECT_DOUBLE_EQ(none.frame.valueMinimumScale, 0.86);
}

} // namespace
} // namespace torvane
