#include "app/channels/ChannelPanelComponent.h"

namespace torvane {

ChannelPanelComponent::ChannelPanelComponent(Services services) : services_(services), label_(services.scheduler) {
    setOpaque(false);
    addAndMakeVisible(label_);
    tickSubscription_ = services_.halfSecondTicker.subscribe([this] {
        if (followsTime()) rebuild();
    });
}

ChannelPanelComponent::~ChannelPanelComponent() {
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
}

void ChannelPanelComponent::setInputs(ChannelViewInputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
}

void ChannelPanelComponent::setDisplays(WatchedCCChannelDisplay* controllers, ExpressionChannelDisplay* expression) {
    controllerDisplay_ = controllers;
    expressionDisplay_ = expression;
    controllerSubscription_ =
        controllers ? controllers->values.subscribe([this](const ControllerValues&) { rebuildAtNextFrame(); }) : Subscription();
    bendSubscription_ =
        expression ? expression->pitchBend.subscribe([this](const auto&) { rebuildAtNextFrame(); }) : Subscription();
    pressureSubscription_ =
        expression ? expression->pressure.subscribe([this](const auto&) { rebuildAtNextFrame(); }) : Subscription();
    rebuild();
}

// The meters publish one after another (controllers, bend, pressure): on screen, what they change
// is taken in once, at the display's next frame, in the same pass as every other repaint.
void ChannelPanelComponent::rebuildAtNextFrame() {
    if (getPeer() == nullptr) {
        rebuild();
        return;
    }
    rebuildPending_ = true;
    if (frame_.isEmpty()) {
        frame_ = juce::VBlankAttachment(this, [this] {
            if (!rebuildPending_) return;
            rebuildPending_ = false;
            rebuild();
        });
    }
}

ChannelMeterValues ChannelPanelComponent::meterValues() const {
    ChannelMeterValues values;
    if (controllerDisplay_) values.controllers = controllerDisplay_->values.get();
    if (expressionDisplay_) {
        values.pitchBend = expressionDisplay_->pitchBend.get();
        values.pressure = expressionDisplay_->pressure.get();
    }
    return values;
}

void ChannelPanelComponent::placeLabel(juce::Rectangle<float> area, const std::string& text,
                                       const std::string& placeholder, bool isEditable, const PaintedText& look) {
    label_.setBounds(area.getSmallestIntegerContainer());
    label_.setInputs(text, placeholder, isEditable,
                     [this](const std::string& committed) {
                         if (onLabelChange) onLabelChange(committed);
                     },
                     look);
}

void ChannelPanelComponent::showOpacity(float opacity) {
    const bool animated = shownOpacity_ && inputs_.isVisible != shownVisible_;
    shownVisible_ = inputs_.isVisible;
    if (shownOpacity_ == opacity) return;
    shownOpacity_ = opacity;
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (!animated) {
        animator.cancelAnimation(this, false);
        setAlpha(opacity);
        return;
    }
    // Ease-out: starts at full speed and slows to rest.
    animator.animateComponent(this, getBounds(), opacity, 120, false, 2.0, 0.0);
}

} // namespace torvane
