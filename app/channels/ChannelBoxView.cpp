/*
 * Keeps the model of one channel, paints it and repaints what changed. For new meter values
 * rebuild first tries showMeterValues, which updates the rows of the model in place; if that
 * refuses, or for any other change, a new model is made and compared with the old one to find the
 * areas to repaint. Both paths drop the still layer and its found image together once they no
 * longer fit, and paint makes them again when there is a backdrop.
 */
#include "app/channels/ChannelBoxView.h"

#include "app/channels/ChannelBoxPainting.h"
#include "app/channels/ChannelLooks.h"
#include "ui/SymbolIcons.h"

namespace torvane {

// The eye button: the symbol of the model in its colour; it never takes the keyboard focus.
class ChannelBoxView::EyeButton final : public juce::Button {
public:
    EyeButton() : juce::Button("Channel visibility") {
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
    }
    void setLook(const std::string& symbol, float symbolSize, juce::Colour colour, const std::string& tooltip) {
        if (symbol == symbol_ && symbolSize == symbolSize_ && colour == colour_) return;
        symbol_ = symbol;
        symbolSize_ = symbolSize;
        colour_ = colour;
        setTooltip(tooltip);
        setTitle(tooltip);
        repaint();
    }
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override {
        // Pressed wins over hovered, as the pointer is usually over the button while it is held
        // down.
        const auto colour = down ? colour_.brighter(0.3f) : highlighted ? colour_.brighter(0.15f) : colour_;
        SymbolIcons::draw(g, symbol_, getLocalBounds().toFloat().withSizeKeepingCentre(symbolSize_, symbolSize_), colour);
    }

private:
    std::string symbol_;
    float symbolSize_ = 0.0f;
    juce::Colour colour_;
};

ChannelBoxView::ChannelBoxView(Services services) : ChannelPanelComponent(services) {}

// Defined here, where EyeButton is complete: the unique_ptr to it could not be destroyed from the
// header.
ChannelBoxView::~ChannelBoxView() = default;

void ChannelBoxView::rebuild(Change change) {
    if (change == Change::meterValues && showMeterValues()) return;
    ChannelBoxModel next = hasModel_ ? ChannelBox::model(inputs(), meterValues(), size(), now(), model_)
                                     : ChannelBox::model(inputs(), meterValues(), size(), now());
    if (hasModel_ && next == model_) return;
    // The old model is kept until the end, for the still layer test and for repaintChanges.
    const ChannelBoxModel before = std::exchange(model_, std::move(next));
    if (stillLayer_ && !sameStillLayer(before, model_)) forgetStillLayer();
    const bool first = !hasModel_;
    hasModel_ = true;

    const auto& header = model_.header;
    placeLabel(header.labelArea, header.labelText, header.placeholder, header.labelIsEditable, header.label);
    if (header.eyeButton) {
        if (!eye_) {
            eye_ = std::make_unique<EyeButton>();
            eye_->onClick = [this] {
                // Looked up at the click, so the callback may be set or replaced after the button
                // is made.
                if (onToggleVisibility) onToggleVisibility();
            };
            addAndMakeVisible(*eye_);
        }
        eye_->setBounds(header.eyeButton->getSmallestIntegerContainer());
        eye_->setLook(header.eyeSymbol, header.eyeSymbolSize, header.eyeColour, header.eyeTooltip);
    } else if (eye_) {
        removeChildComponent(eye_.get());
        eye_.reset();
    }
    // The component carries the opacity, which is why paint passes appliesOpacity as false; doing
    // both would fade the panel twice.
    showOpacity(model_.opacity);
    if (first) {
        repaint();
    } else {
        repaintChanges(before);
    }
}

bool ChannelBoxView::showMeterValues() {
    if (!hasModel_) return false;
    const auto activity = ChannelActivity::of(inputs().channel, inputs().usesInactivePanelState, now());
    // Tested before the model is touched: a change of activity alters more than the meter rows, so
    // rebuild has to make the whole model.
    if (activity.isIdle != model_.isIdle || activity.inactive != model_.inactive || activity.recent != model_.recent) {
        return false;
    }
    const auto areas = ChannelBox::showMeterValues(model_, inputs(), meterValues());
    if (!areas) return false;
    // Has to follow the update above, since it compares the kept layer with the rows' new values.
    if (stillLayer_ && !stillLayerHolds(*stillLayer_, model_, *areas)) forgetStillLayer();
    for (const auto& area : *areas) repaint(area);
    return true;
}

void ChannelBoxView::repaintChanges(const ChannelBoxModel& before) {
    for (const auto& area : ChannelBox::changedAreas(before, model_)) repaint(area);
}

void ChannelBoxView::paint(juce::Graphics& g) {
    countPaint(g);
    const auto backdrop = backdropNow();
    if (!hasModel_) {
        if (backdrop) g.fillAll(*backdrop);
        return;
    }
    // Without a backdrop the box is never blitted, so the still layer is not made until one is
    // known.
    if (!stillLayer_ && backdrop) stillLayer_ = stillLayerOf(model_);
    paintChannelBox(g, model_,
                    {.paintsLabel = false,
                     .paintsEye = false,
                     .appliesOpacity = false,
                     .backdrop = backdrop,
                     .stillLayers = &stillLayers_,
                     .windowPlace = windowPlace(),
                     .stillLayer = stillLayer_ ? &*stillLayer_ : nullptr,
                     .foundStillImage = &foundStillImage_});
}

juce::String ChannelBoxView::tooltipAt(juce::Point<float> position) const {
    if (!hasModel_) return {};
    for (const auto& row : model_.noteSection.rows) {
        if (row.area.contains(position)) return juce::String::fromUTF8(row.tooltip.c_str());
    }
    return {};
}

// Null while the model has no eye button. The view owns the button and rebuild may destroy it, so
// the pointer should not be kept across updates.
juce::Button* ChannelBoxView::eyeButton() { return eye_.get(); }

} // namespace torvane
