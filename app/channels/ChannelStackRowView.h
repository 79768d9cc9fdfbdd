#pragma once

#include "app/channels/ChannelPanelComponent.h"
#include "app/channels/ChannelStackRowModel.h"
#include "app/channels/ChannelStackRowPainting.h"

namespace torvane {

// One channel as a full-width row of the channel stack: the model of ChannelStackRow painted, the
// editable name its only child, each cell's help as the tooltip where the mouse rests. It repaints
// only what changed: the left column or single cells.
class ChannelStackRowView final : public ChannelPanelComponent, public juce::TooltipClient {
public:
    explicit ChannelStackRowView(Services services);

    const ChannelStackRowModel& model() const { return model_; }

    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    void rebuild(Change change) override;
    bool followsTime() const override { return !hasModel_ || model_.recent || !model_.isIdle; }
    void repaintChanges(const ChannelStackRowModel& before);

    ChannelStackRowModel model_;
    bool hasModel_ = false;
    // A row under a flood takes up to eight looks in turn (a held note's accent by four glow
    // steps); at most 2 MB of them are kept.
    ChannelStackRowStillLayers stillLayers_{2048 * 1024};
};

} // namespace torvane
