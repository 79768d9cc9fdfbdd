#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>
#include <vector>

#include "audiounit/panels/SelectedChannelMonitorModel.h"
#include "ui/AccessiblePiece.h"

namespace torvane {

// The inspector build's panel: one channel in detail, painted from the store's snapshot. Its glow
// reaches into a margin around the panel. The channel identity, when shown, and the activity dot
// are there for assistive technology.
class SelectedChannelMonitorView final : public juce::Component, public juce::TooltipClient {
public:
    SelectedChannelMonitorView();

    void setSnapshot(SelectedChannelMonitorSnapshot snapshot, float cornerRadius = 8.0f,
                     std::optional<MonitorRollingEventLayout> rollingEventLayout = std::nullopt, bool fillsAvailableHeight = true);
    const SelectedChannelMonitorModel& model() const { return model_; }
    const AccessiblePiece& identityElement() const { return identity_; }
    const AccessiblePiece& dotElement() const { return dot_; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;

    static constexpr int glowMargin = 8;

private:
    void rebuild();
    // Returns whether the backdrop holds the content's still parts.
    bool paintBackdrop(juce::Graphics& g);

    SelectedChannelMonitorSnapshot snapshot_;
    float cornerRadius_ = 8.0f;
    std::optional<MonitorRollingEventLayout> layout_;
    bool fills_ = true;
    SelectedChannelMonitorModel model_;
    AccessiblePiece identity_{juce::AccessibilityRole::staticText};
    AccessiblePiece dot_{juce::AccessibilityRole::image};
    // The backdrop layer, drawn once per look and size. Two looks are kept: a channel under a flood
    // turns from held to fresh and back. At scale one the content's still parts are drawn over it,
    // where the panel stands in its window.
    struct StillParts {
        juce::Point<int> inWindow;
        bool persistent = false;
        juce::Rectangle<float> programLine, statusBlock, eventBox;
        juce::Colour programBorder;
        friend bool operator==(const StillParts&, const StillParts&) = default;
    };
    struct BackdropKey {
        juce::Rectangle<float> panel;
        float cornerRadius = 0.0f, glowRadius = 0.0f, scale = 0.0f;
        juce::Colour glow, tint;
        std::optional<StillParts> still;
        friend bool operator==(const BackdropKey&, const BackdropKey&) = default;
    };
    std::vector<std::pair<BackdropKey, juce::Image>> backdrops_;  // the latest last
};

} // namespace torvane
