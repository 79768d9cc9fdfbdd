#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane {

// A channel panel's surface: a rounded rectangle filled with a linear gradient (the glow already
// laid over its end colours) and outlined.
struct PanelSurface {
    juce::Rectangle<float> bounds;
    juce::Colour gradientStart;
    juce::Point<float> gradientFrom;
    juce::Colour gradientEnd;
    juce::Point<float> gradientTo;
    juce::Colour outline;
    float outlineWidth = 1.0f;
    float cornerRadius = 8.0f;
    friend bool operator==(const PanelSurface&, const PanelSurface&) = default;
};

// Paints the surface. Where the context maps points to pixels one to one, each surface is drawn
// once into an image, kept while it is among the most recently painted looks and sizes, and blitted
// (the gradient costs far more than the copy); elsewhere, and with `cached` false, it is drawn.
// Message thread only.
void paintPanelSurface(juce::Graphics& g, const PanelSurface& surface, bool cached = true);

// Paints the surface over the flat `backdrop` (shown at its rounded corners), all of the clip within
// the surface's bounds opaque: where the context maps points to pixels one to one, a copy from an
// image of the two, made as the surface's image is blitted over a filled backdrop; elsewhere the
// backdrop is filled and the surface drawn. The clip must lie within the surface's bounds.
void paintOpaquePanelSurface(juce::Graphics& g, const PanelSurface& surface, juce::Colour backdrop);

// The image's pixels without their alpha (an image that is opaque throughout): drawing it copies
// them rather than blending them.
juce::Image opaqueCopy(const juce::Image& image);

} // namespace torvane
