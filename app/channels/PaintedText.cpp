/*
 * Draws a single line of text fitted to the width of its area, and nothing when either is empty.
 */
#include "app/channels/PaintedText.h"

namespace torvane {

void PaintedText::paint(juce::Graphics& g) const {
    if (text.isEmpty() || area.isEmpty()) return;
    const auto line = FittedLine::fit(font, text, area.getWidth(), minimumScale, cut);
    g.setColour(colour);
    line.draw(g, area, justification);
}

} // namespace torvane
