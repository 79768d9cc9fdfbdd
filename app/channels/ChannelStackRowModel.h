#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>
#include <vector>

#include "app/channels/ChannelViewInputs.h"
#include "ui/PaintedText.h"
#include "platform/time/WallTime.h"
#include "ui/layout/LayoutSize.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The sizes of a channel stack row, from its own size: compact below 92 points high, else narrow
// below 820 wide, else wide.
struct ChannelStackRowMetrics {
    enum class SizeClass { compact, narrow, wide };

    LayoutSize size;
    ResponsiveMetrics responsiveMetrics;

    SizeClass sizeClass() const;
    // One of three values by size class.
    double byClass(double compact, double narrow, double wide) const;

    double horizontalPadding() const { return byClass(9, 9, 12); }
    double verticalPadding() const { return byClass(5, 5, 7); }
    double columnSpacing() const { return byClass(2, 2, 3); }
    double headerSpacing() const { return byClass(3, 3, 4); }
    double nameFontSize() const { return responsiveMetrics.mediumScaled(byClass(12.2, 12.2, 13.8)); }
    double separatorFontSize() const { return responsiveMetrics.mediumScaled(byClass(10.2, 10.2, 11.4)); }
    double noteFontSize() const { return responsiveMetrics.mediumScaled(byClass(18, 18, 21)); }
    double noteNameWidth() const { return responsiveMetrics.mediumScaled(byClass(52, 52, 64)); }
    double programFontSize() const { return responsiveMetrics.scaledClamped(byClass(10.8, 10.8, 12.2), 15.5); }
    double programSpacing() const { return byClass(3, 3, 4); }
    double attackFontSize() const { return responsiveMetrics.scaledClamped(byClass(10.2, 10.2, 11.2), 15.5); }
    double velocityBarHeight() const { return byClass(5, 5, 6); }
    double leftColumnWidth() const;
    // The row's height less its vertical padding, at least 1.
    double innerHeight() const;

    // The monitor cells.
    double cellRowSpacing() const { return byClass(5, 5, 6); }
    double cellSpacing() const { return byClass(6, 6, 8); }
    double cellWidth(double blockWidth) const;
    double cellHeight() const;
    double cellFontSize() const { return responsiveMetrics.scaledClamped(byClass(10.2, 10.2, 11.2), 15.5); }
    double cellHorizontalPadding() const { return byClass(6, 6, 8); }
    double cellVerticalPadding() const { return byClass(4, 4, 5); }
    double meterHeight() const;

    friend bool operator==(const ChannelStackRowMetrics&, const ChannelStackRowMetrics&) = default;
};

// How a monitor cell draws its meter.
struct StackMonitorCellStyle {
    enum class Kind { switchValue, unipolar, bipolar };
    Kind kind = Kind::unipolar;
    bool isOn = false;  // switchValue only
    friend bool operator==(const StackMonitorCellStyle&, const StackMonitorCellStyle&) = default;
};

// One of the twelve monitor cells of a stack row.
struct StackMonitorCellData {
    std::string id;
    std::string title;
    std::string value;
    juce::Colour accent;
    std::optional<double> fill;  // 0...1, or -1...1 for bipolar
    StackMonitorCellStyle style;
    bool hasData = false;
    std::string help;
    friend bool operator==(const StackMonitorCellData&, const StackMonitorCellData&) = default;
};

// A stack row laid out for its size at a moment, in its own coordinates.
struct ChannelStackRowModel {
    struct Cell {
        StackMonitorCellData data;
        juce::Rectangle<float> frame;
        juce::Colour background;
        juce::Colour outline;
        PaintedText title;
        PaintedText value;
        juce::Rectangle<float> track;
        juce::Colour trackColour;
        std::optional<juce::Rectangle<float>> centreLine;
        juce::Colour centreLineColour;
        std::optional<juce::Rectangle<float>> bar;
        juce::Colour barColour;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    ChannelStackRowMetrics metrics;
    bool isIdle = false;
    bool inactive = false;
    bool recent = false;
    float opacity = 1.0f;

    juce::Rectangle<float> bounds;
    juce::Colour gradientStart;  // leading
    juce::Colour gradientEnd;    // trailing
    juce::Colour glow;
    juce::Colour outline;
    float outlineWidth = 1.0f;

    juce::Rectangle<float> leftColumn;
    juce::Rectangle<float> labelArea;
    PaintedText label;
    std::string labelText;
    std::string placeholder;
    bool labelIsEditable = true;
    std::optional<PaintedText> separator;
    std::optional<PaintedText> channelTitle;
    PaintedText note;
    std::vector<PaintedText> programTexts;
    PaintedText attackVelocity;
    juce::Rectangle<float> velocityTrack;
    juce::Colour velocityTrackColour;
    std::optional<juce::Rectangle<float>> velocityBar;
    juce::Colour velocityBarColour;

    juce::Rectangle<float> cellBlock;
    std::vector<Cell> cells;

    friend bool operator==(const ChannelStackRowModel&, const ChannelStackRowModel&) = default;
};

namespace ChannelStackRow {
// The twelve cells: pitch bend, five controllers, pressure, five more controllers, empty slots
// filling each half.
std::vector<StackMonitorCellData> cells(const ChannelViewInputs& inputs, const ChannelMeterValues& meters);
// A watched controller's value text: "--", "On"/"Off" for a switch, else the number.
std::string watchedCCValueText(std::int64_t number, std::optional<std::int64_t> value);
// The attack velocity: the newest held note's, else the last played, else the channel's velocity.
std::optional<std::int64_t> attackVelocity(const ChannelState& channel);
// The row for its size at `now`. While the name is being edited its field takes all the room the
// name may have, and the separator and channel title stand at the header's end.
ChannelStackRowModel model(const ChannelViewInputs& inputs, const ChannelMeterValues& meters, LayoutSize size,
                           WallTime now, bool nameIsEditing = false);
// Gives the row, made for the same inputs, size and activity, the cells of new meter values, and
// returns the areas of the cells that changed, a pixel around each.
std::vector<juce::Rectangle<int>> showMeterValues(ChannelStackRowModel& row, const ChannelViewInputs& inputs,
                                                  const ChannelMeterValues& meters);
} // namespace ChannelStackRow

} // namespace torvane
