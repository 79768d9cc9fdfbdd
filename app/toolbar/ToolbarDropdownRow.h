#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// One row of a popover list: a check mark that keeps its room when hidden, an optional symbol, the
// title (cut in the middle when long) and an optional trailing text, on a card coloured by
// whether the row is selected and highlighted.
struct ToolbarDropdownRow {
    std::string title;
    std::optional<std::string> systemName;
    std::optional<std::string> trailingText;
    bool isSelected = false;
    bool isHighlighted = false;
    bool isEnabled = true;
    ResponsiveMetrics responsiveMetrics;

    juce::Colour fill() const;
    juce::Colour border() const;
    float height() const;
    // Where the title starts, from the row's leading edge.
    float titleOffset() const;
    void paint(juce::Graphics& g, juce::Rectangle<float> frame) const;
    friend bool operator==(const ToolbarDropdownRow&, const ToolbarDropdownRow&) = default;
};

} // namespace torvane
