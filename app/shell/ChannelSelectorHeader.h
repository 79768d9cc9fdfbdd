#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

#include "app/channels/ChannelSelectorStrip.h"
#include "app/content/ChannelSelectorHeaderMetrics.h"
#include "app/shell/ShellButtons.h"

namespace torvane {

// The header above the channels: the selector's toggle and title and, while the selector is
// shown, the page buttons and the strip of sixteen channels (multi-channel area), or the strip of
// the inspected channel in two rows (single-channel inspector).
class ChannelSelectorHeader final : public juce::Component {
public:
    enum class Use { multiChannel, inspector };
    explicit ChannelSelectorHeader(Use use);

    std::function<void()> onToggle;
    std::function<void(int channel)> onSelect;
    std::function<void(const std::set<std::int64_t>& channels)> onPage;

    // `width` is the strip's width in the inspector (the column's); the multi-channel area's comes
    // from the metrics. Lays the header out once in its new bounds; repaints only what changed.
    void setState(const ChannelSelectorHeaderMetrics& metrics, ChannelSelectorStripModel::Mode mode, double width,
                  juce::Rectangle<int> bounds);
    const ChannelSelectorHeaderMetrics& metrics() const { return metrics_; }
    SelectorToggleButton& toggle() { return toggle_; }
    ChannelSelectorStrip& strip() { return strip_; }

    void paint(juce::Graphics& g) override;
    void resized() override {
        if (!holdsLayout_) layOut();
    }

private:
    void layOut();

    Use use_;
    ChannelSelectorHeaderMetrics metrics_;
    SelectorToggleButton toggle_;
    QuickActionButton showAll_{juce::CharPointer_UTF8("Show All"), juce::CharPointer_UTF8("Show channels 1\xe2\x80\x93" "16")};
    QuickActionButton firstEight_{juce::CharPointer_UTF8("Show 1\xe2\x80\x93" "8"), "Show channels 1 through 8"};
    QuickActionButton lastEight_{juce::CharPointer_UTF8("Show 9\xe2\x80\x93" "16"), "Show channels 9 through 16"};
    ChannelSelectorStrip strip_;
    juce::Rectangle<float> titleArea_;
    bool holdsLayout_ = false;
    bool painted_ = false;
};

} // namespace torvane
