#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/channels/ChannelBoxView.h"
#include "app/channels/ChannelGridView.h"
#include "app/shell/ChannelSelectorHeader.h"
#include "app/content/ContentActions.h"

namespace torvane {

// What both channel areas are given at each evaluation.
struct ChannelAreaInputs {
    MainWindowLayoutPlan plan;
    ResponsiveMetrics metrics;
    bool usesInactivePanelState = false;
};

// Several channels (or none): the selector header over the channel grid, with the stream log's
// column beside them when it is shown and fits.
class MultiChannelArea final : public juce::Component {
public:
    MultiChannelArea(ContentActions& actions, ChannelPanelComponent::Services services);

    void update(const ChannelAreaInputs& inputs);
    // The channels' new values, all else as the last update left it (the content view lays the
    // area out again when anything else changed): only the channels that changed reach the grid.
    void showChannels(const ChannelAreaInputs& inputs);
    // Where the stream log goes; empty when it is not shown.
    juce::Rectangle<int> logArea() const { return logArea_; }
    ChannelSelectorHeader& header() { return header_; }
    ChannelGridView& grid() { return grid_; }

private:
    ContentActions& actions_;
    ChannelSelectorHeader header_{ChannelSelectorHeader::Use::multiChannel};
    ChannelGridView grid_;
    juce::Rectangle<int> logArea_;
};

// Exactly one channel: its box in a fixed-width column under the selector header, the stream
// log's column beside it when it is shown and fits.
class SingleChannelInspectorArea final : public juce::Component {
public:
    SingleChannelInspectorArea(ContentActions& actions, ChannelPanelComponent::Services services);

    void update(const ChannelAreaInputs& inputs);
    // The channel's new values, in the box as it is laid out.
    void showChannel(const ChannelAreaInputs& inputs);
    juce::Rectangle<int> logArea() const { return logArea_; }
    ChannelSelectorHeader& header() { return header_; }
    ChannelBoxView& box() { return box_; }

private:
    ContentActions& actions_;
    ChannelSelectorHeader header_{ChannelSelectorHeader::Use::inspector};
    ChannelBoxView box_;
    std::int64_t boxChannel_ = 0;
    juce::Rectangle<int> logArea_;
};

} // namespace torvane
