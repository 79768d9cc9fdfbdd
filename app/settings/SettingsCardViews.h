#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "app/settings/SettingsCardModels.h"

namespace torvane {

// The preset rows, painted, or the line saying there are none; a click on a row loads its preset.
class UserSetupPresetList final : public juce::Component {
public:
    std::function<void(const TorvaneSetup&)> onPick;

    void setSection(UserSetupPresetSection section, const ResponsiveMetrics& metrics);
    const UserSetupPresetSection& section() const { return section_; }
    float preferredHeight() const;
    // The row under a point, if any.
    const UserSetupPresetSection::Row* rowAt(juce::Point<float> point) const;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    float rowHeight() const;

    UserSetupPresetSection section_;
    ResponsiveMetrics metrics_;
};

// The 128 controller rows, painted; only the rows in view are drawn. A click toggles an enabled
// row; the tooltip is that of the row under the mouse.
class WatchedControllerList final : public juce::Component, public juce::TooltipClient {
public:
    std::function<void(std::int64_t)> onToggle;

    void setRows(std::vector<WatchedCCOptionRow> rows);
    int rowIndexAt(juce::Point<float> point) const;
    juce::Rectangle<float> rowFrame(std::size_t index) const;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;
    juce::String getTooltip() override;

private:
    float rowHeight() const { return rows_.empty() ? 0.0f : rows_.front().height(); }

    std::vector<WatchedCCOptionRow> rows_;
};

// The list in a scrolling panel of its own height, on a dark rounded card with a green border.
class WatchedControllerListFrame final : public juce::Component {
public:
    WatchedControllerListFrame();
    ~WatchedControllerListFrame() override;

    WatchedControllerList& list() { return list_; }
    juce::Viewport& viewport() { return viewport_; }
    void setEditor(const WatchedControllerEditor& editor);

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Viewport viewport_;
    WatchedControllerList list_;
    float contentHeight_ = 0.0f;
};

// The count over the list ("8/10").
class WatchedControllerCount final : public juce::Component {
public:
    void setText(const std::string& text, const ResponsiveMetrics& metrics);
    void paint(juce::Graphics& g) override;

private:
    juce::String text_;
    ResponsiveMetrics metrics_;
};

// The summary under the list: the selected controllers and the default ones, each a heading over
// titles that wrap and grow downwards.
class WatchedControllerSummary final : public juce::Component {
public:
    void setEditor(const WatchedControllerEditor& editor, const ResponsiveMetrics& metrics);
    float heightFor(float width) const;
    void paint(juce::Graphics& g) override;

private:
    struct Block {
        juce::String heading;
        juce::String titles;
        juce::Colour titleColour;
    };
    juce::TextLayout layoutOf(const Block& block, float width) const;

    std::array<Block, 2> blocks_;
    ResponsiveMetrics metrics_;
};

} // namespace torvane
