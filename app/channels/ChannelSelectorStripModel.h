#pragma once

#include <juce_graphics/juce_graphics.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The two modes of a channel selector strip: the inspected channel, or the visible ones.
struct ChannelSelectorInspection {
    int selectedChannel = 1;
};
struct ChannelSelectorVisibility {
    std::set<int> visibleChannels;
};

// Sixteen numbered channel buttons in one row or two rows of eight, as a plain model: which
// channels are active, where each button sits, its colours and texts. In visibility mode a button
// shows and toggles a channel's visibility; in inspection mode it shows and picks the inspected
// channel. What a press means is the caller's.
struct ChannelSelectorStripModel {
    using Inspection = ChannelSelectorInspection;
    using Visibility = ChannelSelectorVisibility;
    using Mode = std::variant<Inspection, Visibility>;
    enum class Layout { twoRows, singleRowWhenPossible };

    struct Button {
        int channel = 1;
        bool active = false;
        juce::Rectangle<float> frame;  // within the strip
        std::string label;
        float fontSize = 0;  // bold
        juce::Colour text;
        juce::Colour background;
        juce::Colour border;
        std::string helpText;
        std::string accessibilityLabel;

        static constexpr float cornerRadius = 6.0f;

        friend bool operator==(const Button&, const Button&) = default;
    };

    Mode mode;
    Layout layout = Layout::singleRowWhenPossible;
    double width = 0;
    ResponsiveMetrics responsiveMetrics;

    double gap() const;
    double buttonWidth() const;
    double buttonHeight() const;
    // The channels of each row, in order: one row of sixteen, or 1...8 and 9...16.
    std::vector<std::vector<int>> rows() const;
    bool isActive(int channel) const;
    // Every button, channel 1 to 16.
    std::vector<Button> buttons() const;
    // The height the rows take.
    double height() const;
};

} // namespace torvane
