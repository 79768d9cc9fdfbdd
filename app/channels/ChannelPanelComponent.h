#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

#include "app/channels/ChannelViewInputs.h"
#include "app/channels/EditableChannelLabel.h"
#include "app/channels/OpacityFade.h"
#include "app/channels/StillLayerImages.h"
#include "app/engine/ExpressionDisplayStore.h"
#include "app/engine/WatchedCCDisplayStore.h"
#include "platform/reactive/SharedTicker.h"
#include "platform/reactive/Subscription.h"
#include "platform/time/WallClock.h"
#include "ui/FrameClock.h"

namespace torvane {

// What a channel's panel on screen (a box or a stack row) shares: its inputs, its channel's two
// meter displays and the shared half-second ticker (followed while time can change the model), each
// of which makes it rebuild its model, and the editable name. Main thread only.
class ChannelPanelComponent : public juce::Component {
public:
    struct Services {
        Scheduler& scheduler;
        const WallClock& clock;
        SharedTicker& halfSecondTicker;
    };

    explicit ChannelPanelComponent(Services services);
    ~ChannelPanelComponent() override;

    std::function<void(const std::string&)> onLabelChange;

    void setInputs(ChannelViewInputs inputs);
    // Takes the inputs where they differ from the present ones, handing those back in their place
    // (their storage to be written again without allocating); false, both left as they were, where
    // they are the same.
    bool exchangeInputs(ChannelViewInputs& inputs);
    // The channel's two meter displays, observed until replaced or the view goes.
    void setDisplays(WatchedCCChannelDisplay* controllers, ExpressionChannelDisplay* expression);

    const ChannelViewInputs& inputs() const { return inputs_; }
    EditableChannelLabel& label() { return label_; }
    int paintCount() const { return paintCount_; }
    // The smallest rectangle holding every clip the panel painted since the last reset.
    juce::Rectangle<int> paintedArea() const { return paintedArea_; }
    void resetPaintedArea() { paintedArea_ = {}; }

    void resized() override { refresh(); }

    // The flat colour the panel stands on, where its parent paints one: the panel then paints
    // opaque (nothing behind it is painted again when it repaints), its surface copied from an
    // image pre-blended over that colour. While its opacity is below one it paints as without.
    void setBackdrop(std::optional<juce::Colour> backdrop);

protected:
    // What may have changed since the model was made: anything, or the meters' values alone (and the clock).
    enum class Change { anything, meterValues };
    // Makes the model anew from the inputs, the meters, the size and the clock, and repaints what changed.
    virtual void rebuild(Change change) = 0;
    // Whether the passing of time can still change the model (a glow to end, a channel to turn
    // idle); the panel follows the half-second ticker only then.
    virtual bool followsTime() const = 0;
    // Rebuilds, and once more if something asked for it while the rebuild ran (a rename field that
    // closes as the label takes new inputs): never one rebuild inside another.
    void refresh(Change change = Change::anything);

    ChannelMeterValues meterValues() const;
    LayoutSize size() const { return {static_cast<double>(getWidth()), static_cast<double>(getHeight())}; }
    WallTime now() const { return services_.clock.now(); }
    void placeLabel(juce::Rectangle<float> area, const std::string& text, const std::string& placeholder,
                    bool isEditable, const PaintedText& look);
    // Showing or hiding the channel fades in 0.12 s; appearing, turning idle or active changes at once.
    void showOpacity(float opacity);
    void countPaint(const juce::Graphics& g) {
        ++paintCount_;
        const auto clip = g.getClipBounds();
        paintedArea_ = paintedArea_.isEmpty() ? clip : paintedArea_.getUnion(clip);
    }
    void rebuildAtNextFrame();
    void followTimeWhileItMatters();
    // The backdrop to paint over now: none while the panel's alpha is below one.
    std::optional<juce::Colour> backdropNow() const;
    // Where the panel stands in its window, and the part of it its parents leave shown.
    WindowPlace windowPlace() const;

    Services services_;

private:
    ChannelViewInputs inputs_;
    WatchedCCChannelDisplay* controllerDisplay_ = nullptr;
    ExpressionChannelDisplay* expressionDisplay_ = nullptr;
    Subscription controllerSubscription_;
    Subscription bendSubscription_;
    Subscription pressureSubscription_;
    Subscription tickSubscription_;
    bool isFollowingTime_ = false;
    FrameAttachment frame_;
    bool rebuildPending_ = false;
    EditableChannelLabel label_;
    OpacityFade fade_;
    bool hasInputs_ = false;
    std::optional<float> targetOpacity_;
    std::optional<bool> shownVisible_;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    int paintCount_ = 0;
    juce::Rectangle<int> paintedArea_;
    std::optional<juce::Colour> backdrop_;
};

} // namespace torvane
