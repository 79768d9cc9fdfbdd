#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

namespace torvane {

// Fills a small shape lying within `bounds` as `fill` fills it, where points are pixels with the
// clip first cut down to the whole pixels around the bounds. JUCE's software renderer makes a
// shape's scan-line table over the clip's whole bounds: a bar or a marker a few pixels tall,
// filled under the clip of a whole panel's repaint, costs hundreds of lines. The pixels are the
// same: the table is made from the same path, and where the clip reaches all around the shape both
// tables hold the whole shape (where it does not, the table's edges may cut the shape differently,
// and the shape is filled under the clip as it is).
template <typename Fill>
void fillWithinBounds(juce::Graphics& g, juce::Rectangle<float> bounds, Fill&& fill) {
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f) {
        const auto around = bounds.getSmallestIntegerContainer().expanded(1);
        juce::Graphics::ScopedSaveState state(g);
        if (!g.reduceClipRegion(around)) return;  // nothing of the shape shows
        if (g.getClipBounds().contains(around)) {
            fill();
            return;
        }
    }
    std::forward<Fill>(fill)();
}

// Fills a small rounded rectangle in the graphics' colour as fillWithinBounds fills it with
// Graphics::fillRoundedRectangle, with the same pixels, for a shape filled at the same place again
// and again (an event list's markers): where JUCE's software renderer draws through a whole-pixel
// offset into an ARGB or RGB picture with a clip of rectangles that holds the pixels around the
// shape, the levels of the shape's scan-line table at that place in the picture are kept (a bounded
// number of places, the least recently used dropped) and blended as JUCE blends them. Message
// thread only.
void fillSmallRoundedRectangle(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

} // namespace torvane
