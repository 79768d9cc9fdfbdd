#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ui/TabularFont.h"

namespace torvane {

// One line of text made to fit a width the way the views want it: first the whole line shrinks
// evenly, down to a minimum scale of its size, then what is still too wide is cut at its tail (or
// in its middle) with an ellipsis. Glyphs are never squashed sideways.
struct FittedLine {
    enum class Cut { tail, middle };

    TabularFont font;
    juce::String text;

    static FittedLine fit(const TabularFont& font, const juce::String& text, float width, float minimumScale,
                          Cut cut = Cut::tail);

    // Draws the text fitted to the area's width as fit fits it, placed by the justification: a text
    // that fits at full size is laid out only once.
    static void drawFitted(juce::Graphics& g, const TabularFont& font, const juce::String& text,
                           juce::Rectangle<float> area, juce::Justification justification, float minimumScale,
                           Cut cut = Cut::tail);

    // Draws the line in the area, placed by the justification.
    void draw(juce::Graphics& g, juce::Rectangle<float> area, juce::Justification justification) const {
        font.drawText(g, text, area, justification);
    }
};

} // namespace torvane
