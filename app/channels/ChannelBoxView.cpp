#include "app/channels/ChannelBoxView.h"

#include "app/channels/ChannelBoxPainting.h"
#include "ui/SymbolIcons.h"

namespace torvane {

// The eye button: the symbol of the model in its colour; it never takes the keyboard focus.
class ChannelBoxView::EyeButton final : public juce::Button {
public:
    EyeButton() : juce::Button("Channel visibility") {
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
    }
    void setLook(const std::string& symbol, juce::Colour colour, const std::string& tooltip) {
        if (symbol == symbol_ && colour == colour_) return;
        symbol_ = symbol;
        colour_ = colour;
        setTooltip(tooltip);
        setTitle(tooltip);
        repaint();
    }
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override {
        const auto colour = down ? colour_.brighter(0.3f) : highlighted ? colour_.brighter(0.15f) : colour_;
        SymbolIcons::draw(g, symbol_, getLocalBounds().toFloat().reduced(1.0f), colour);
    }

private:
    std::string symbol_;
    juce::Colour colour_;
};

ChannelBoxView::ChannelBoxView(Services services) : services_(services), label_(services.scheduler) {
    setOpaque(false);
    setPaintingIsUnclipped(false);
    addAndMakeVisible(label_);
    tickSubscription_ = services_.halfSecondTicker.subscribe([this] { rebuild(); });
}

ChannelBoxView::~ChannelBoxView() { juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false); }

void ChannelBoxView::setInputs(ChannelBoxInputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
}

void ChannelBoxView::setDisplays(WatchedCCChannelDisplay* controllers, ExpressionChannelDisplay* expression) {
    controllerDisplay_ = controllers;
    expressionDisplay_ = expression;
    controllerSubscription_ = controllers ? controllers->values.subscribe([this](const ControllerValues&) { rebuild(); })
                                          : Subscription();
    bendSubscription_ = expression ? expression->pitchBend.subscribe([this](const auto&) { rebuild(); }) : Subscription();
    pressureSubscription_ = expression ? expression->pressure.subscribe([this](const auto&) { rebuild(); }) : Subscription();
    rebuild();
}

ChannelMeterValues ChannelBoxView::meterValues() const {
    ChannelMeterValues values;
    if (controllerDisplay_) values.controllers = controllerDisplay_->values.get();
    if (expressionDisplay_) {
        values.pitchBend = expressionDisplay_->pitchBend.get();
        values.pressure = expressionDisplay_->pressure.get();
    }
    return values;
}

void ChannelBoxView::rebuild() {
    const LayoutSize size{static_cast<double>(getWidth()), static_cast<double>(getHeight())};
    ChannelBoxModel next = ChannelBox::model(inputs_, meterValues(), size, services_.clock.now());
    if (hasModel_ && next == model_) return;
    const ChannelBoxModel before = std::exchange(model_, std::move(next));
    const bool first = !hasModel_;
    hasModel_ = true;

    const auto& header = model_.header;
    label_.setBounds(header.labelArea.getSmallestIntegerContainer());
    label_.setInputs(header.labelText, header.placeholder, header.labelIsEditable,
                     [this](const std::string& text) {
                         if (onLabelChange) onLabelChange(text);
                     },
                     header.label);
    if (header.eyeButton) {
        if (!eye_) {
            eye_ = std::make_unique<EyeButton>();
            eye_->onClick = [this] {
                if (onToggleVisibility) onToggleVisibility();
            };
            addAndMakeVisible(*eye_);
        }
        eye_->setBounds(header.eyeButton->getSmallestIntegerContainer());
        eye_->setLook(header.eyeSymbol, header.eyeColour, header.eyeTooltip);
    } else if (eye_) {
        removeChildComponent(eye_.get());
        eye_.reset();
    }
    // Only showing or hiding the channel fades; turning idle or active dims at once.
    if (first || before.opacity != model_.opacity) applyOpacity(!first && inputs_.isVisible != shownVisible_);
    shownVisible_ = inputs_.isVisible;
    if (first) {
        repaint();
    } else {
        repaintChanges(before);
    }
}

void ChannelBoxView::applyOpacity(bool animated) {
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (!animated) {
        animator.cancelAnimation(this, false);
        setAlpha(model_.opacity);
        return;
    }
    // Ease-out: starts at full speed and slows to rest.
    animator.animateComponent(this, getBounds(), model_.opacity, 120, false, 2.0, 0.0);
}

void ChannelBoxView::repaintChanges(const ChannelBoxModel& before) {
    const auto area = [](juce::Rectangle<float> r) { return r.getSmallestIntegerContainer().expanded(1); };
    if (before.metrics != model_.metrics || before.surface != model_.surface ||
        before.programRow.has_value() != model_.programRow.has_value() ||
        before.eventList.has_value() != model_.eventList.has_value() ||
        before.noteSection.bounds != model_.noteSection.bounds) {
        repaint();
        return;
    }
    if (before.header != model_.header) repaint(area(model_.header.bounds));
    if (model_.programRow && before.programRow != model_.programRow) repaint(area(model_.programRow->bounds));
    if (model_.eventList && before.eventList != model_.eventList) repaint(area(model_.eventList->bounds));
    const auto& was = before.noteSection;
    const auto& now = model_.noteSection;
    if (was == now) return;
    if (was.fill != now.fill || was.heading != now.heading || was.heldSummary != now.heldSummary ||
        was.note != now.note || was.rows.size() != now.rows.size()) {
        repaint(area(now.bounds));
        return;
    }
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
        if (was.rows[i] != now.rows[i]) repaint(area(now.rows[i].area));
    }
}

void ChannelBoxView::paint(juce::Graphics& g) {
    ++paintCount_;
    if (!hasModel_) return;
    paintChannelBox(g, model_, {.paintsLabel = false, .paintsEye = false, .appliesOpacity = false});
}

void ChannelBoxView::resized() { rebuild(); }

juce::Button* ChannelBoxView::eyeButton() { return eye_.get(); }

} // namespace torvane
