/*
 * Measures and draws two kinds of text button from the values passed in, keeping nothing between
 * calls. In each style font() serves both idealWidth and paint, so the measured width and the
 * drawn text follow the same responsive scale.
 */
#include "app/toolbar/ActionButtonStyles.h"

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/MIDIPalette.h"

namespace torvane {

TabularFont SettingsActionButtonStyle::font() const {
    return AppTypography::font(static_cast<float>(responsiveMetrics.utilityScaled(10.5)), FontWeight::medium);
}

float SettingsActionButtonStyle::idealWidth(const juce::String& text) const {
    // The padding of 18 leaves slack: paint takes 1 for the card's inset and 12 for its margins,
    // so a text 60 wide gets a 78 wide frame and 65 to fit into.
    return std::ceil(font().stringWidth(text) + 18.0f);
}

void SettingsActionButtonStyle::paint(juce::Graphics& g, juce::Rectangle<float> frame, const juce::String& text, bool pressed,
                                      bool enabled) const {
    const auto card = frame.reduced(0.5f);
    // The layer fades fill, outline and text together as one picture; it must be ended below under
    // the same condition.
    if (!enabled) g.beginTransparencyLayer(0.45f);
    // The pressed alphas multiply the accent's own: an accent at 0.5 fills at 0.1 and outlines at
    // 0.24.
    g.setColour(pressed ? accent.withMultipliedAlpha(0.2f) : juce::Colours::white.withAlpha(0.052f));
    g.fillRoundedRectangle(card, 7.0f);
    g.setColour(pressed ? accent.withMultipliedAlpha(0.48f) : juce::Colours::white.withAlpha(0.105f));
    g.drawRoundedRectangle(card, 7.0f, 0.8f);
    g.setColour(pressed ? MIDIPalette::white92() : MIDIPalette::white92().withMultipliedAlpha(0.88f));
    // One line: a narrowed button shrinks its title a little before it cuts it.
    FittedLine::fit(font(), text, card.getWidth() - 12.0f, 0.8f).draw(g, card, juce::Justification::centred);
    if (!enabled) g.endTransparencyLayer();
}

TabularFont ChannelSelectorQuickActionButtonStyle::font() const {
    return AppTypography::font(static_cast<float>(responsiveMetrics.utilityScaled(10.5)), FontWeight::medium);
}

float ChannelSelectorQuickActionButtonStyle::idealWidth(const juce::String& text) const {
    return std::ceil(font().stringWidth(text) + 20.0f);
}

void ChannelSelectorQuickActionButtonStyle::paint(juce::Graphics& g, juce::Rectangle<float> frame, const juce::String& text,
                                                  bool pressed, bool highlighted) const {
    const auto area = frame.reduced(0.4f);
    // Pressed wins over highlighted, and the highlight changes the fill alone, not the outline or
    // text.
    g.setColour(juce::Colours::white.withAlpha(pressed ? 0.15f : highlighted ? 0.11f : 0.085f));
    g.fillRoundedRectangle(area, 7.0f);
    g.setColour(juce::Colours::white.withAlpha(pressed ? 0.26f : 0.18f));
    g.drawRoundedRectangle(area, 7.0f, 0.8f);
    g.setColour(pressed ? MIDIPalette::white92() : juce::Colours::white.withAlpha(0.84f));
    font().drawText(g, text, area.reduced(10.0f, 0.0f), juce::Justification::centred);
}

} // namespace torvane
