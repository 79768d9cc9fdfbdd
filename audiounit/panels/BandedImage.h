#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "ui/ClippedBlit.h"

namespace torvane {

// Draws an image kept at `scale` (physical pixels per unit) at `origin`, in bands, leaving out
// the bands that lie outside the clip region: a repaint of one row of a tall card then copies that
// row's band, not the whole image (JUCE's software renderer builds its clip over the whole image
// otherwise). The image is drawn at full opacity. Both draws put the image's pixels into the target
// straight, as JUCE blends them, where they can (putImageStraight).
void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin = {});
// Draws `image` with its top left at `at` in the graphics' own coordinates (no scaling), only the
// bands of its rows that meet the clip region and only the columns within the clip's bounds.
void drawImageAtWithinClip(juce::Graphics& g, const juce::Image& image, juce::Point<int> at);

// Puts an opaque picture (opaqueImageForCopying) where drawImageWithinClip would draw it, with the
// same pixels: at whole pixels and scale one, its rows within the clip copied straight into the
// target where putImageStraight can; anywhere else drawn as drawImageWithinClip draws it.
void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin = {});

// What the target shows in `area` (the graphics' own coordinates) so far, as an opaque picture that
// copyOpaqueImageWithinClip puts back there unchanged: where the graphics draws straight into an
// ARGB picture (putImageStraight's target) and the clip holds the whole area. None elsewhere.
std::optional<juce::Image> shownWithinClip(juce::Graphics& g, juce::Rectangle<int> area);

} // namespace torvane
