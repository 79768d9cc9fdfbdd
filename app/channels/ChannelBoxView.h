#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

#include "app/channels/ChannelBoxModel.h"
#include "app/channels/EditableChannelLabel.h"
#include "app/engine/ExpressionDisplayStore.h"
#include "app/engine/WatchedCCDisplayStore.h"
#include "platform/reactive/SharedTicker.h"
#include "platform/reactive/Subscription.h"
#include "platform/time/WallClock.h"

namespace torvane {

// One channel as a panel: the model of ChannelBox painted, with the editable name and the eye
// button as the only children. It follows its own channel's meter displays and the shared half-
// second ticker (for idle dimming and the end of the activity glow), and repaints only the parts
// of the panel whose model changed. Main thread only.
class ChannelBoxView final : public juce::Component {
public:
    struct Services {
        Scheduler& scheduler;
        const WallClock& clock;
        SharedTicker& halfSecondTicker;
    };

    explicit ChannelBoxView(Services services);
    ~ChannelBoxView() override;

    std::function<void(const std::string&)> onLabelChange;
    std::function<void()> onToggleVisibility;

    void setInputs(ChannelBoxInputs inputs);
    // The channel's two meter displays, observed until replaced or the view goes.
    void setDisplays(WatchedCCChannelDisplay* controllers, ExpressionChannelDisplay* expression);

    const ChannelBoxInputs& inputs() const { return inputs_; }
    const ChannelBoxModel& model() const { return model_; }
    EditableChannelLabel& label() { return label_; }
    juce::Button* eyeButton();
    int paintCount() const { return paintCount_; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class EyeButton;

    ChannelMeterValues meterValues() const;
    void rebuild();
    void repaintChanges(const ChannelBoxModel& before);
    void applyOpacity(bool animated);

    Services services_;
    ChannelBoxInputs inputs_;
    ChannelBoxModel model_;
    bool hasModel_ = false;
    bool shownVisible_ = true;
    WatchedCCChannelDisplay* controllerDisplay_ = nullptr;
    ExpressionChannelDisplay* expressionDisplay_ = nullptr;
    Subscription controllerSubscription_;
    Subscription bendSubscription_;
    Subscription pressureSubscription_;
    Subscription tickSubscription_;
    EditableChannelLabel label_;
    std::unique_ptr<EyeButton> eye_;
    int paintCount_ = 0;
};

} // namespace torvane
