#include "app/channels/ChannelPanelComponent.h"

namespace torvane {

ChannelPanelComponent::ChannelPanelComponent(Services services) : services_(services), label_(services.scheduler) {
    setOpaque(false);
    addAndMakeVisible(label_);
    tickSubscription_ = services_.halfSecondTicker.subscribe([this] { rebuild(); });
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
    controllerSubscription_ = controllers ? controllers->values.subscribe([this](const ControllerValues&) { rebuild(); })
                                          : Subscription();
    bendSubscription_ = expression ? expression->pitchBend.subscribe([this](const auto&) { rebuild(); }) : Subscription();
    pressureSubscription_ = expression ? expression->pressure.subscribe([this](const auto&) { rebuild(); }) : Subscription();
    rebuild();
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
