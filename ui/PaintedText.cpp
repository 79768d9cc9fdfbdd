/*
 * Prepares single lines of view text and paints them, with the colour set on the context and the
 * stored font, area, scale and cut handed to FittedLine.
 */
#include "ui/PaintedText.h"

#include "ui/AppTypography.h"

namespace torvane {

void PaintedText::paint(juce::Graphics& g) const {
    if (text.isEmpty() || area.isEmpty()) return;
    g.setColour(colour);
    FittedLine::drawFitted(g, font, text, area, justification, minimumScale, cut);
}

juce::Colour withOpacity(juce::Colour colour, double opacity) {
    // Scales the alpha the colour already has, so alpha 0.5 with opacity 0.5 ends near 0.25.
    return colour.withMultipliedAlpha(static_cast<float>(opacity));
}

PaintedText textLine(const std::string& text, double size, FontWeight weight, juce::Rectangle<float> area,
                     juce::Colour colour, float minimumScale, juce::Justification justification) {
    PaintedText painted;
    painted.text = juce::String::fromUTF8(text.c_str());
    painted.font = AppTypography::font(static_cast<float>(size), weight);
    painted.area = area;
    painted.colour = colour;
    painted.justification = justification;
    painted.minimumScale = minimumScale;
    return painted;
}

} // namespace torvane
