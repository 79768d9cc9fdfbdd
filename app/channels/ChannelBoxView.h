#pragma once

#include <functional>
#include <memory>

#include "app/channels/ChannelBoxModel.h"
#include "app/channels/ChannelBoxPainting.h"
#include "app/channels/ChannelPanelComponent.h"

namespace torvane {

// One channel as a panel: the model of ChannelBox painted, with the editable name and the eye
// button as the only children, each controller row's help as the tooltip where the mouse rests.
// It repaints only the parts of the panel whose model changed.
class ChannelBoxView final : public ChannelPanelComponent, public juce::TooltipClient {
public:
    explicit ChannelBoxView(Services services);
    ~ChannelBoxView() override;

    std::function<void()> onToggleVisibility;

    const ChannelBoxModel& model() const { return model_; }
    juce::Button* eyeButton();

    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override { return tooltipAt(getMouseXYRelative().toFloat()); }
    // The help of the meter row at the position ("CC07 Volume"), empty elsewhere.
    juce::String tooltipAt(juce::Point<float> position) const;

private:
    class EyeButton;

    void rebuild(Change change) override;
    // Takes new meter values into the rows alone, where nothing else changed; false where it cannot.
    bool showMeterValues();
    bool followsTime() const override { return !hasModel_ || model_.recent || !model_.isIdle; }
    void repaintChanges(const ChannelBoxModel& before);

    ChannelBoxModel model_;
    bool hasModel_ = false;
    std::unique_ptr<EyeButton> eye_;
    // A box under a flood takes up to eight looks in turn (a held note's accent by four glow
    // steps); at most 2 MB of them are kept.
    ChannelBoxStillLayers stillLayers_{2048 * 1024};
    void forgetStillLayer() {
        stillLayer_.reset();
        foundStillImage_ = {};
    }

    // The still layer of the model, made at the first paint that needs it after it changed, and its
    // image among stillLayers_ (kept until one of them is drawn anew).
    std::optional<ChannelBoxModel> stillLayer_;
    FoundStillImage foundStillImage_;
};

} // namespace torvane
