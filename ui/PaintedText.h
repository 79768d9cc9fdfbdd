#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

#include "ui/FittedLine.h"
#include "ui/FontWeight.h"
#include "ui/TabularFont.h"

namespace torvane {

// One line of a view's text as its model holds it: the font made when the model was built, where
// the line goes, its colour and how it fits (shrinking to a minimum scale, then cut with "…").
struct PaintedText {
    juce::String text;
    TabularFont font;
    juce::Rectangle<float> area;
    juce::Colour colour;
    juce::Justification justification = juce::Justification::centredLeft;
    float minimumScale = 1.0f;
    FittedLine::Cut cut = FittedLine::Cut::tail;

    void paint(juce::Graphics& g) const;
    // The width the text takes at full size.
    float naturalWidth() const { return font.stringWidth(text); }

    friend bool operator==(const PaintedText& a, const PaintedText& b) {
        return a.text == b.text && a.font.font() == b.font.font() && a.area == b.area && a.colour == b.colour &&
               a.justification == b.justification && a.minimumScale == b.minimumScale && a.cut == b.cut;
    }
};

// The colour with its opacity multiplied by `opacity`.
juce::Colour withOpacity(juce::Colour colour, double opacity);

// A line of text in the application font, made when a model is built.
PaintedText textLine(const std::string& text, double size, FontWeight weight, juce::Rectangle<float> area,
                     juce::Colour colour, float minimumScale = 1.0f,
                     juce::Justification justification = juce::Justification::centredLeft);

} // namespace torvane
