#pragma once

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace torvane::testing {

// An X server's image of a window or screen area as an RGB picture.
inline juce::Image pictureOf(XImage& shot, int width, int height) {
    juce::Image image(juce::Image::RGB, width, height, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto pixel = XGetPixel(&shot, x, y);
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(pixel >> 16), static_cast<juce::uint8>(pixel >> 8),
                                                static_cast<juce::uint8>(pixel)));
        }
    }
    return image;
}

} // namespace torvane::testing
