#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/toolbar/ActionButtonStyles.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// A quick button of the channel area ("Show All", "Show 1–8", "Show 9–16") in the channel
// selector's quick-action style. Never takes the keyboard focus.
class QuickActionButton final : public juce::Button {
public:
    QuickActionButton(const juce::String& text, const juce::String& help);
    void setMetrics(const ResponsiveMetrics& metrics);
    // The width the label needs with its padding.
    int idealWidth() const;
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    ChannelSelectorQuickActionButtonStyle style_;
};

// The chevron that shows or hides the channel selector.
class SelectorToggleButton final : public juce::Button {
public:
    SelectorToggleButton();
    void setLook(bool expanded, const ResponsiveMetrics& metrics, const juce::String& help, const juce::String& title);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    bool expanded_ = false;
    ResponsiveMetrics metrics_;
};

} // namespace torvane
