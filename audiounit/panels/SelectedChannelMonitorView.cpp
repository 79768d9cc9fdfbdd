#include "audiounit/panels/SelectedChannelMonitorView.h"

namespace torvane {

SelectedChannelMonitorView::SelectedChannelMonitorView() { setOpaque(false); }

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
    setTitle(juce::String::fromUTF8(model_.identityAccessibilityText.c_str()));
}

void SelectedChannelMonitorView::paint(juce::Graphics& g) { model_.paint(g); }

juce::String SelectedChannelMonitorView::getTooltip() {
    if (!model_.nameTooltip) return {};
    return model_.programLine.contains(getMouseXYRelative().toFloat()) ? *model_.nameTooltip : juce::String();
}

} // namespace torvane
