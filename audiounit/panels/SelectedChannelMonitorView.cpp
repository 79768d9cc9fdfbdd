#include "audiounit/panels/SelectedChannelMonitorView.h"

#include "ui/JuceText.h"

namespace torvane {

SelectedChannelMonitorView::SelectedChannelMonitorView() {
    setOpaque(false);
    addChildComponent(identity_);
    addChildComponent(dot_);
}

void SelectedChannelMonitorView::setSnapshot(SelectedChannelMonitorSnapshot snapshot, float cornerRadius,
                                             std::optional<MonitorRollingEventLayout> rollingEventLayout, bool fillsAvailableHeight) {
    const bool same = snapshot == snapshot_ && cornerRadius == cornerRadius_ && rollingEventLayout == layout_ && fillsAvailableHeight == fills_;
    snapshot_ = std::move(snapshot);
    cornerRadius_ = cornerRadius;
    layout_ = rollingEventLayout;
    fills_ = fillsAvailableHeight;
    if (same) return;
    rebuild();
    repaint();
}

void SelectedChannelMonitorView::resized() { rebuild(); }

void SelectedChannelMonitorView::rebuild() {
    model_ = SelectedChannelMonitorModel::make(snapshot_, cornerRadius_, layout_, fills_, getLocalBounds().reduced(glowMargin).toFloat());
    const bool identity = !model_.identityAccessibilityText.empty();
    if (identity) {
        identity_.describe(toJuce(model_.identityAccessibilityText));
        identity_.setHelpText(model_.nameTooltip.value_or(juce::String()));  // the full name, as its tooltip
        identity_.setBounds(model_.identityArea.getSmallestIntegerContainer());
    }
    identity_.setVisible(identity);
    const bool dot = model_.showsPersistentChannelState;
    if (dot) {
        dot_.describe(toJuce(model_.dotAccessibilityText));
        const auto side = model_.dot.diameter;
        dot_.setBounds(juce::Rectangle<float>(side, side).withCentre(model_.dot.centre).getSmallestIntegerContainer());
    }
    dot_.setVisible(dot);
}

void SelectedChannelMonitorView::paint(juce::Graphics& g) { model_.paint(g); }

juce::String SelectedChannelMonitorView::getTooltip() {
    if (!model_.nameTooltip) return {};
    return model_.programLine.contains(getMouseXYRelative().toFloat()) ? *model_.nameTooltip : juce::String();
}

} // namespace torvane
