#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ui/TabularFont.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The text buttons of the settings cards ("Reset", the logging, startup and preset buttons): the
// faint card at rest, whatever the accent; the accent only while pressed. The accent is used as
// given (the placing card chooses its opacity). Stateless: the button that wears it keeps its text
// and its pressed state.
struct SettingsActionButtonStyle {
    ResponsiveMetrics responsiveMetrics;
    juce::Colour accent;

    TabularFont font() const;
    // The width the text needs with the style's padding.
    float idealWidth(const juce::String& text) const;
    // A disabled button is drawn faded.
    void paint(juce::Graphics& g, juce::Rectangle<float> frame, const juce::String& text, bool pressed,
               bool enabled = true) const;
};

// The quick buttons of the channel selector ("Show All", "Show 1–8", "Show 9–16"): a text on a faint
// rounded card that brightens under the pointer and while pressed. It has no accent.
struct ChannelSelectorQuickActionButtonStyle {
    ResponsiveMetrics responsiveMetrics;

    TabularFont font() const;
    float idealWidth(const juce::String& text) const;
    void paint(juce::Graphics& g, juce::Rectangle<float> frame, const juce::String& text, bool pressed,
               bool highlighted = false) const;
};

} // namespace torvane
