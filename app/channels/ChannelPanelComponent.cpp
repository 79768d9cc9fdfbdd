/*
 * Keeps a channel panel's model in step with its inputs, meters, size and the clock, by sending
 * every change through refresh to the subclass's rebuild. Meter values are gathered until the next
 * frame while the panel is on screen; new inputs act at once. After each refresh the panel joins
 * or leaves the half-second ticker, as the new model requires. The editable name and the opacity
 * fade are driven from here too, when a subclass asks for them.
 */
#include "app/channels/ChannelPanelComponent.h"

namespace torvane {

ChannelPanelComponent::ChannelPanelComponent(Services services)
    : services_(services), label_(services.scheduler), fade_(services.scheduler, [this](float alpha) { setAlpha(alpha); }) {
    setOpaque(false);
    addAndMakeVisible(label_);
    // Opening or closing the name field can change what the panel shows, so either rebuilds it.
    label_.onEditingChanged = [this] { refresh(); };
}

ChannelPanelComponent::~ChannelPanelComponent() = default;

void ChannelPanelComponent::setInputs(ChannelViewInputs inputs) {
    // Unlike exchangeInputs, this rebuilds even where the inputs are equal.
    inputs_ = std::move(inputs);
    hasInputs_ = true;
    refresh();
}

bool ChannelPanelComponent::exchangeInputs(ChannelViewInputs& inputs) {
    if (inputs == inputs_) return false;
    std::swap(inputs, inputs_);
    hasInputs_ = true;
    refresh();
    return true;
}

void ChannelPanelComponent::setDisplays(WatchedCCChannelDisplay* controllers, ExpressionChannelDisplay* expression) {
    // The pointers are stored before the refresh below reads them through meterValues. Assigning
    // each subscription ends the one to the former display, and a null display leaves it empty.
    controllerDisplay_ = controllers;
    expressionDisplay_ = expression;
    controllerSubscription_ =
        controllers ? controllers->values.subscribe([this](const ControllerValues&) { rebuildAtNextFrame(); }) : Subscription();
    bendSubscription_ =
        expression ? expression->pitchBend.subscribe([this](const auto&) { rebuildAtNextFrame(); }) : Subscription();
    pressureSubscription_ =
        expression ? expression->pressure.subscribe([this](const auto&) { rebuildAtNextFrame(); }) : Subscription();
    refresh();
}

void ChannelPanelComponent::refresh(Change change) {
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        rebuild(change);
        // The flag does not say what the nested request was about, so the repeat assumes anything
        // may have changed, even if the first pass was for meter values alone.
        change = Change::anything;
    } while (refreshAgain_);
    refreshing_ = false;
    // Asked only after the last rebuild, when the model is final.
    followTimeWhileItMatters();
}

// The shared ticker runs only while some panel's model can still change with time: a still
// window wakes for nothing.
void ChannelPanelComponent::followTimeWhileItMatters() {
    const bool follows = followsTime();
    if (follows == isFollowingTime_) return;
    isFollowingTime_ = follows;
    if (follows) {
        tickSubscription_ = services_.halfSecondTicker.subscribe([this] { refresh(); });
    } else {
        tickSubscription_.reset();
    }
}

// The meters publish one after another (controllers, bend, pressure): on screen, what they change
// is taken in once, at the display's next frame, in the same pass as every other repaint.
void ChannelPanelComponent::rebuildAtNextFrame() {
    // Without a window there is no frame to wait for, so the model is rebuilt at once.
    if (getPeer() == nullptr) {
        refresh(Change::meterValues);
        return;
    }
    rebuildPending_ = true;
    if (frame_.isEmpty()) {
        frame_ = FrameAttachment(this, [this] {
            if (!rebuildPending_) return;
            // Cleared before the refresh, so a value published while it runs can ask for another
            // frame.
            rebuildPending_ = false;
            refresh(Change::meterValues);
        });
    }
    frame_.wantNextFrame();
}

void ChannelPanelComponent::setBackdrop(std::optional<juce::Colour> backdrop) {
    if (backdrop == backdrop_) return;
    backdrop_ = backdrop;
    setOpaque(backdrop.has_value());
    repaint();
}

std::optional<juce::Colour> ChannelPanelComponent::backdropNow() const {
    if (getAlpha() < 1.0f) return std::nullopt;
    return backdrop_;
}

WindowPlace ChannelPanelComponent::windowPlace() const {
    auto shown = getLocalBounds();
    // Each ancestor's bounds, brought into the panel's own coordinates, cut the rectangle further.
    // A panel 100 wide of which a viewport shows the first 60 ends with a shown width of 60.
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent()) {
        shown = shown.getIntersection(getLocalArea(parent, parent->getLocalBounds()));
    }
    const auto* window = getTopLevelComponent();
    return {window->getLocalPoint(this, juce::Point<int>()), window->getLocalArea(this, shown)};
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
    // Rounded outwards so the field covers the whole area: 2.5 to 10.5 becomes 2 to 11.
    label_.place(area.getSmallestIntegerContainer());
    label_.setInputs(text, placeholder, isEditable,
                     [this](const std::string& committed) {
                         if (onLabelChange) onLabelChange(committed);
                     },
                     look);
}

void ChannelPanelComponent::showOpacity(float opacity) {
    // Only the opacity fades: the bounds stay wherever the layout puts them meanwhile.
    const bool animated = hasInputs_ && shownVisible_ && *shownVisible_ != inputs_.isVisible;
    if (hasInputs_) shownVisible_ = inputs_.isVisible;
    // An unchanged target leaves a fade already under way to finish.
    if (targetOpacity_ == opacity) return;
    targetOpacity_ = opacity;
    if (animated) {
        fade_.fadeTo(opacity, std::chrono::milliseconds(120));
    } else {
        fade_.jumpTo(opacity);
    }
}

} // namespace torvane
