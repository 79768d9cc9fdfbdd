/*
 * Draws two small buttons of the channel area and keeps keyboard focus away from them, so that
 * clicking one leaves the keys where they were. The setters store what the next paint reads and
 * ask for a repaint only when a value they compare has changed, so repeating a call with the same
 * values costs no redraw.
 */
#include "app/shell/ShellButtons.h"

#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {

QuickActionButton::QuickActionButton(const juce::String& text, const juce::String& help) : juce::Button(text) {
    setTooltip(help);
    setTitle(text);
    setWantsKeyboardFocus(false);
    // Refusing focus is not enough: a click could still pass it to a parent that wants it.
    setMouseClickGrabsKeyboardFocus(false);
}

void QuickActionButton::setMetrics(const ResponsiveMetrics& metrics) {
    if (metrics == style_.responsiveMetrics) return;
    style_.responsiveMetrics = metrics;
    repaint();
}

int QuickActionButton::idealWidth() const { return static_cast<int>(style_.idealWidth(getButtonText())); }

void QuickActionButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
    style_.paint(g, getLocalBounds().toFloat(), getButtonText(), down, highlighted);
}

SelectorToggleButton::SelectorToggleButton() : juce::Button("Channel selector") {
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void SelectorToggleButton::setLook(bool expanded, const ResponsiveMetrics& metrics, const juce::String& help,
                                   const juce::String& title) {
    if (expanded == expanded_ && metrics == metrics_ && help == getTooltip()) return;
    expanded_ = expanded;
    metrics_ = metrics;
    setTooltip(help);
    setTitle(title);
    repaint();
}

void SelectorToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
    // The outline is 0.8 wide and centred on its path, so an inset of 0.4 keeps its outer half
    // within the bounds.
    const auto area = getLocalBounds().toFloat().reduced(0.4f);
    // Down is tested first: a pressed button under the mouse gets 0.09, not 0.06.
    g.setColour(juce::Colours::white.withAlpha(down ? 0.09f : highlighted ? 0.06f : 0.035f));
    g.fillRoundedRectangle(area, 6.0f);
    g.setColour(juce::Colours::white.withAlpha(0.09f));
    g.drawRoundedRectangle(area, 6.0f, 0.8f);
    const float side = static_cast<float>(metrics_.utilityScaled(9));
    SymbolIcons::draw(g, expanded_ ? "chevron.down" : "chevron.right", area.withSizeKeepingCentre(side, side),
                      MIDIPalette::white58().withMultipliedAlpha(0.95f));
}

} // namespace torvane
