#include "app/shell/ShellButtons.h"

#include "ui/AppTypography.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {

QuickActionButton::QuickActionButton(const juce::String& text, const juce::String& help) : juce::Button(text) {
    setTooltip(help);
    setTitle(text);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void QuickActionButton::setMetrics(const ResponsiveMetrics& metrics) {
    if (metrics == metrics_) return;
    metrics_ = metrics;
    repaint();
}

int QuickActionButton::idealWidth() const {
    const auto font = AppTypography::font(static_cast<float>(metrics_.utilityScaled(10.5)), FontWeight::medium);
    return static_cast<int>(std::ceil(font.stringWidth(getButtonText()) + 20.0f));
}

void QuickActionButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
    const auto area = getLocalBounds().toFloat().reduced(0.4f);
    g.setColour(juce::Colours::white.withAlpha(down ? 0.15f : highlighted ? 0.11f : 0.085f));
    g.fillRoundedRectangle(area, 7.0f);
    g.setColour(juce::Colours::white.withAlpha(down ? 0.26f : 0.18f));
    g.drawRoundedRectangle(area, 7.0f, 0.8f);
    const auto font = AppTypography::font(static_cast<float>(metrics_.utilityScaled(10.5)), FontWeight::medium);
    g.setColour(down ? MIDIPalette::white92() : juce::Colours::white.withAlpha(0.84f));
    font.drawText(g, getButtonText(), area.reduced(10.0f, 0.0f), juce::Justification::centred);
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
    const auto area = getLocalBounds().toFloat().reduced(0.4f);
    g.setColour(juce::Colours::white.withAlpha(down ? 0.09f : highlighted ? 0.06f : 0.035f));
    g.fillRoundedRectangle(area, 6.0f);
    g.setColour(juce::Colours::white.withAlpha(0.09f));
    g.drawRoundedRectangle(area, 6.0f, 0.8f);
    const float side = static_cast<float>(metrics_.utilityScaled(9));
    SymbolIcons::draw(g, expanded_ ? "chevron.down" : "chevron.right", area.withSizeKeepingCentre(side, side),
                      MIDIPalette::white58().withMultipliedAlpha(0.95f));
}

} // namespace torvane
