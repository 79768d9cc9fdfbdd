#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane {

// Where JUCE's software renderer puts a graphics context's pixels, when nothing but a whole-pixel
// offset lies between the context's coordinates and a picture's and the clip is a list of
// rectangles: then a drawing can put its pixels into the picture itself, as JUCE would.
struct SoftwareTarget {
    juce::Image image;                        // the picture drawn into (a window's, or a layer's)
    juce::Point<int> offset;                  // added to the context's coordinates
    const juce::RectangleList<int>* clip;     // in the picture's pixels; nothing shows when null
    const juce::FillType* fill;               // the context's current fill (colour and opacity)

    // The target of a context drawn by JUCE's software renderer in the way above, or nothing.
    static std::optional<SoftwareTarget> of(juce::Graphics& g);
};

} // namespace torvane
