#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane::testing {

// How many pixels of two pictures of one size differ in colour (alpha aside).
inline int differingPixels(const juce::Image& a, const juce::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            differing += (a.getPixelAt(x, y).getARGB() | 0xff000000) != (b.getPixelAt(x, y).getARGB() | 0xff000000);
        }
    }
    return differing;
}

} // namespace torvane::testing
