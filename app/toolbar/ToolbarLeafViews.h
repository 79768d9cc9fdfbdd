#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The square icon buttons of the toolbar (pause, clear, pin, settings, log, fit) and the panic
// button: a symbol on a rounded card with a border and, for some, a glow around it.
struct ToolbarIconButtonLook {
    std::string systemName;
    juce::Colour foreground;
    juce::Colour background;
    juce::Colour border;
    juce::Colour glow;  // transparent: none

    friend bool operator==(const ToolbarIconButtonLook&, const ToolbarIconButtonLook&) = default;
};

// Paints the button into its frame (M(34) by M(28)); the symbol is sized like a B(12) glyph.
void paintToolbarIconButton(juce::Graphics& g, const ToolbarIconButtonLook& look, juce::Rectangle<float> frame,
                            const ResponsiveMetrics& metrics, bool pressed);

// The panic button's look, lit on the even steps of the panic flash.
ToolbarIconButtonLook panicToolbarButtonLook(bool lit);

// The matrix of sixteen channel cells of the mode button: the cells and their opacities.
struct ChannelModeMatrixIcon {
    bool isSingleChannel = false;
    int selectedChannel = 1;
    std::set<int> activeChannels;
    ResponsiveMetrics responsiveMetrics;

    double side() const { return responsiveMetrics.mediumScaled(13); }
    double gap() const { return std::max(0.11 * side(), 1.0); }
    double cellSide() const { return (side() - 3.0 * gap()) / 4.0; }
    double cellRadius() const { return std::max(0.28 * cellSide(), 0.8); }
    // Channel 1 first, row by row.
    std::vector<float> cellOpacities() const;
    void paint(juce::Graphics& g, juce::Rectangle<float> area) const;
    friend bool operator==(const ChannelModeMatrixIcon&, const ChannelModeMatrixIcon&) = default;
};

// A text button of the toolbar's trailing group (mode, layout, order): an icon, the title at its
// full width and an optional menu chevron on a faint card, M(28) high.
struct ToolbarSelectorLabel {
    std::string systemName;  // empty: the matrix icon stands in its place
    std::string title;
    bool showsMenuIndicator = false;
    std::optional<ChannelModeMatrixIcon> matrix;
    ResponsiveMetrics responsiveMetrics;

    // The width the label takes: it is never squeezed.
    float width() const;
    void paint(juce::Graphics& g, juce::Rectangle<float> frame, bool pressed) const;
    friend bool operator==(const ToolbarSelectorLabel&, const ToolbarSelectorLabel&) = default;
};

// A row of the watched-controller editor: the state circle, the controller's colour bar, "CC07
// Volume" and, when the limit of ten is reached for an unwatched one, "MAX".
struct WatchedCCOptionRow {
    std::int64_t number = 0;
    std::string displayName;
    bool isSelected = false;
    bool isDisabled = false;
    ResponsiveMetrics responsiveMetrics;

    // "CC" with at least two digits, a space and the name.
    std::string nameText() const;
    std::string tooltip() const { return isDisabled ? "Watched CC limit is 10." : nameText(); }
    float opacity() const { return isDisabled ? 0.54f : 1.0f; }
    float height() const;
    void paint(juce::Graphics& g, juce::Rectangle<float> frame) const;
};

} // namespace torvane
