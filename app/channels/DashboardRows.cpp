/*
 * Builds plain models of the meter rows from a value, colours and the box's metrics. Each model()
 * first sets the parts that no value touches, such as lengths and title, then calls showValueIn to
 * fill in the rest. Calling showValueIn alone on a finished model therefore swaps its value
 * without laying the row out again. A missing value is a state of its own, shown as "--", and is
 * kept apart from zero.
 */
#include "app/channels/DashboardRows.h"

#include <algorithm>
#include <cmath>

#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using SizeClass = ChannelBoxSizeClass;

DashboardRowFrame frameOf(const ChannelBoxMetrics& metrics, bool showsTitle, double titleWidth, double valueWidth) {
    const bool tiny = metrics.sizeClass() == SizeClass::tiny;
    const ResponsiveMetrics& scales = metrics.responsiveMetrics;
    DashboardRowFrame frame;
    frame.height = metrics.dashboardRowHeight();
    frame.spacing = metrics.byClass(3, 3, 4, 6);
    frame.barHeight = metrics.byClass(4, 5, 5, 6);
    frame.showsTitle = showsTitle;
    frame.titleWidth = titleWidth;
    frame.titleFontSize = scales.scaledClamped(tiny ? 8.0 : 9.6, 13.5);
    frame.valueWidth = valueWidth;
    frame.valueFontSize = scales.scaledClamped(tiny ? 8.5 : 10.2, 14.0);
    return frame;
}

// Multiplies the alpha the colour already has: a colour at 0.5 taken at 0.42 ends at 0.21.
juce::Colour opacity(juce::Colour colour, double alpha) { return colour.withMultipliedAlpha(static_cast<float>(alpha)); }

juce::Colour titleColour(bool hasValue, juce::Colour accent, bool inactive) {
    if (!hasValue) return MIDIPalette::white30();
    return opacity(accent, inactive ? 0.55 : 0.9);
}

juce::Colour valueColour(bool hasValue, bool inactive, double inactiveOpacity) {
    if (!hasValue) return MIDIPalette::white30();
    return inactive ? opacity(MIDIPalette::white58(), inactiveOpacity) : MIDIPalette::white92();
}

juce::Colour trackColour(bool inactive) { return juce::Colours::white.withAlpha(inactive ? 0.055f : 0.095f); }

// The bar of the value and switch rows.
DashboardBar valueBar(std::optional<std::int64_t> value, juce::Colour accent, bool inactive) {
    DashboardBar bar;
    bar.track = trackColour(inactive);
    if (value) {
        // Values out of range are held to the ends of the bar: 64 gives about 0.504 and 200 gives
        // 1, though the value text still reads 200.
        bar.fraction = std::clamp(static_cast<double>(*value) / 127.0, 0.0, 1.0);
        // On a bar 100 wide, a value of 1 would fill 0.79 and is raised to 3; zero keeps a mark 2
        // wide, which tells it from no value.
        bar.minimumWidth = *value == 0 ? 2.0 : 3.0;
        bar.fill = opacity(accent, inactive ? 0.42 : 0.78);
    }
    return bar;
}

} // namespace

double DashboardBar::fillWidth(double barWidth) const {
    if (!fraction) return 0.0;
    return std::max(minimumWidth, barWidth * *fraction);
}

DashboardValueBarRow::Model DashboardValueBarRow::model() const {
    // Content 100 wide gives 24; 200 gives 48, which the size class cuts to 28 or 36; below about
    // 92 the floor of 22 holds.
    const double defaultValueWidth =
        std::min(metrics.byClass(28, 28, 36, 36), std::max(22.0, 0.24 * metrics.contentWidth()));
    Model made;
    made.frame = frameOf(metrics, showsLabel, labelWidth.value_or(metrics.dashboardLabelWidth()),
                         valueWidth.value_or(defaultValueWidth));
    made.title = title;
    showValueIn(made);
    return made;
}

void DashboardValueBarRow::showValueIn(Model& made) const {
    made.titleColour = titleColour(value.has_value(), accent, inactive);
    made.bar = valueBar(value, accent, inactive);
    made.valueText = value ? std::to_string(*value) : "--";
    made.valueColour = valueColour(value.has_value(), inactive, 0.7);
}

juce::Colour DashboardSwitchRow::pillColor() const {
    if (!value) return juce::Colours::white.withAlpha(inactive ? 0.045f : 0.07f);
    // The split at 64 must match the one in showValueIn, or the pill's colour would contradict its
    // "ON" or "OFF".
    if (*value >= 64) return opacity(accent, inactive ? 0.2 : 0.42);
    return juce::Colours::white.withAlpha(inactive ? 0.055f : 0.095f);
}

DashboardSwitchRow::Model DashboardSwitchRow::model() const {
    const double pillWidth = std::min(metrics.byClass(32, 32, 40, 40), std::max(26.0, 0.3 * metrics.contentWidth()));
    Model made;
    // The pill's width is also the value column's, so the two cannot drift apart.
    made.frame = frameOf(metrics, showsLabel, metrics.dashboardLabelWidth(), pillWidth);
    made.title = title;
    made.pillWidth = pillWidth;
    made.pillHeight = std::max(11.0, metrics.dashboardRowHeight() - 2.0);
    showValueIn(made);
    return made;
}

void DashboardSwitchRow::showValueIn(Model& made) const {
    made.titleColour = titleColour(value.has_value(), accent, inactive);
    made.bar = valueBar(value, accent, inactive);
    made.valueText = !value ? "--" : *value >= 64 ? "ON" : "OFF";
    made.valueColour = valueColour(value.has_value(), inactive, 0.68);
    made.pillColour = pillColor();
}

// In a bar 100 wide, 0.5 gives {50, 25} and -0.5 gives {25, 25}; -0.01 is widened to 2 and gives
// {48, 2}. Zero takes the second branch and also gives {48, 2}, so hasFill has to be checked
// first.
std::pair<double, double> PitchBendDashboardRow::Model::fillSpan(double barWidth) const {
    const double half = barWidth / 2.0;
    const double width = std::max(std::abs(fraction) * half, 2.0);
    return fraction > 0 ? std::pair{half, width} : std::pair{half - width, width};
}

PitchBendDashboardRow::Model PitchBendDashboardRow::model() const {
    Model made;
    made.frame = frameOf(metrics, showsLabel, metrics.dashboardLabelWidth(), metrics.pitchBendValueWidth());
    // Has to follow frameOf, whose frame carries the default of 0.72.
    made.frame.valueMinimumScale = 0.86;
    made.title = "Pitch Bend";
    made.track = trackColour(inactive);
    made.centreLine = juce::Colours::white.withAlpha(inactive ? 0.16f : 0.26f);
    made.fill = opacity(MIDIPalette::purple(), inactive ? 0.42 : 0.78);
    showValueIn(made);
    return made;
}

void PitchBendDashboardRow::showValueIn(Model& made) const {
    made.titleColour = titleColour(value.has_value(), MIDIPalette::purple(), inactive);
    made.fraction = value && sourceRange != PitchBendDisplayRange::noBends
                        ? meterFraction(value, sourceRange, usesAdvancedMeterScaling, meterDisplayRange)
                        : 0.0;
    // A centred bend has a value but no fill, which keeps fillSpan's minimum width from showing a
    // bend that isn't there.
    made.hasFill = value.has_value() && made.fraction != 0.0;
    if (!value) {
        made.valueText = "--";
    } else if (sourceRange == PitchBendDisplayRange::noBends) {
        made.valueText = "PB 0";
    } else {
        // Reached only with a value and a range that bends; the dereference relies on semitones
        // giving a result for these.
        made.valueText = semitoneText(*semitones(value, sourceRange));
    }
    made.valueColour = valueColour(value.has_value(), inactive, 0.7);
}

} // namespace torvane
