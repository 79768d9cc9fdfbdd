#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/PitchBendDisplayRange.h"
#include "ui/layout/ChannelBoxMetrics.h"

namespace torvane {

// The one-line meters of a channel box's note section, as plain models: a title at the left, a bar
// taking the remaining width and a value text at the right. Every length comes from the box's
// metrics, so the rows of a box and the labels of the channel stack's rail line up.

// What every row shares: its height, spacing, title and value columns and fonts.
struct DashboardRowFrame {
    double height = 0;
    double spacing = 0;
    double barHeight = 0;
    bool showsTitle = false;
    double titleWidth = 0;
    double titleFontSize = 0;  // bold
    double valueWidth = 0;
    double valueFontSize = 0;  // bold
    double valueMinimumScale = 0.72;

    friend bool operator==(const DashboardRowFrame&, const DashboardRowFrame&) = default;
};

// A bar from the leading edge: a track, and a fill as wide as max(minimum, bar width x fraction)
// when there is a value.
struct DashboardBar {
    juce::Colour track;
    std::optional<double> fraction;  // 0...1; none without a value
    double minimumWidth = 0;
    juce::Colour fill;

    double fillWidth(double barWidth) const;

    friend bool operator==(const DashboardBar&, const DashboardBar&) = default;
};

// A value from 0 to 127: attack velocity, pressure, a continuous controller.
struct DashboardValueBarRow {
    std::string title;
    std::optional<std::int64_t> value;
    juce::Colour accent;
    bool inactive = false;
    ChannelBoxMetrics metrics;
    bool showsLabel = true;
    std::optional<double> labelWidth;
    std::optional<double> valueWidth;

    struct Model {
        DashboardRowFrame frame;
        std::string title;
        juce::Colour titleColour;
        DashboardBar bar;
        std::string valueText;
        juce::Colour valueColour;
        friend bool operator==(const Model&, const Model&) = default;
    };
    Model model() const;
    // Gives a model made by a row alike but for its value this row's value: the parts that follow
    // the value change, the others stay.
    void showValueIn(Model& made) const;
};

// A switch controller (the sustain pedal): the bar and "ON" or "OFF" on a pill.
struct DashboardSwitchRow {
    std::string title;
    std::optional<std::int64_t> value;
    juce::Colour accent;
    bool inactive = false;
    ChannelBoxMetrics metrics;
    bool showsLabel = true;

    juce::Colour pillColor() const;

    struct Model {
        DashboardRowFrame frame;
        std::string title;
        juce::Colour titleColour;
        DashboardBar bar;
        std::string valueText;
        juce::Colour valueColour;
        double pillWidth = 0;
        double pillHeight = 0;
        juce::Colour pillColour;
        friend bool operator==(const Model&, const Model&) = default;
    };
    Model model() const;
    void showValueIn(Model& made) const;
};

// Pitch bend around a centre line: the fill grows from the centre toward the side of the bend.
struct PitchBendDashboardRow {
    std::optional<std::int64_t> value;  // -8192...8191
    PitchBendDisplayRange sourceRange = PitchBendDisplayRange::semitones2;
    bool usesAdvancedMeterScaling = false;
    PitchBendDisplayRange meterDisplayRange = PitchBendDisplayRange::semitones2;
    bool inactive = false;
    ChannelBoxMetrics metrics;
    bool showsLabel = true;

    struct Model {
        DashboardRowFrame frame;
        std::string title;
        juce::Colour titleColour;
        juce::Colour track;
        juce::Colour centreLine;
        double fraction = 0;  // -1...1
        bool hasFill = false;
        juce::Colour fill;
        std::string valueText;
        juce::Colour valueColour;

        // Where the fill lies in a bar of this width (leading x and width). A bend below the centre
        // ends at the centre line whatever its minimum width.
        std::pair<double, double> fillSpan(double barWidth) const;

        friend bool operator==(const Model&, const Model&) = default;
    };
    Model model() const;
    void showValueIn(Model& made) const;
};

} // namespace torvane
