#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane {

// Copies an image to `x`, `y` as Graphics::drawImageAt does, but only the part the clip reaches.
// JUCE blits an image through a scan-line table of the image's whole area cut down to the clip: for
// a repaint of a few rows over a tall still picture, most of that table is made to be thrown away.
inline void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, int x, int y) {
    const juce::Rectangle<int> placed(x, y, image.getWidth(), image.getHeight());
    const auto reached = g.getClipBounds().getIntersection(placed);
    if (reached.isEmpty()) return;
    if (reached == placed) {
        g.drawImageAt(image, x, y);
        return;
    }
    g.drawImageAt(image.getClippedImage(reached - placed.getPosition()), reached.getX(), reached.getY());
}

} // namespace torvane
