#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace torvane {

// Draws an image kept at `scale` (physical pixels per unit) at `origin`, in bands, leaving out
// the bands that lie outside the clip region: a repaint of one row of a tall card then copies that
// row's band, not the whole image (JUCE's software renderer builds its clip over the whole image
// otherwise). The image is drawn at full opacity. Both draws put the image's pixels into the target
// straight, as JUCE blends them, where they can (see copyOpaqueImageWithinClip).
void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin = {});
// Draws `image` with its top left at `at` in the graphics' own coordinates (no scaling), only the
// bands of its rows that meet the clip region and only the columns within the clip's bounds.
void drawImageAtWithinClip(juce::Graphics& g, const juce::Image& image, juce::Point<int> at);

// An opaque picture (every pixel's alpha full) as copyOpaqueImageWithinClip copies it fastest into
// a window's picture: ARGB, each pixel as JUCE writes it when it draws `image` there.
// The whole-pixel offset of `g`'s origin in its target, where `g` draws through JUCE's software
// renderer with nothing but such an offset between them and a clip made of rectangles; else none.
std::optional<juce::Point<int>> wholePixelOrigin(juce::Graphics& g);
// Blends `image` (at full opacity) with its top left at `at` in `g`'s coordinates straight into the
// target, within the clip, with the pixels JUCE's drawImageAt makes; false, having drawn nothing,
// where wholePixelOrigin has none.
bool blendImageIntoTarget(juce::Graphics& g, const juce::Image& image, juce::Point<int> at);

juce::Image opaqueImageForCopying(const juce::Image& image);
// Puts an opaque picture where drawImageWithinClip would draw it, with the same pixels. In JUCE's
// software renderer, when nothing but a whole-pixel offset lies between the picture and the target
// and the clip is a list of rectangles, the rows within the clip are copied into the target as
// they are (JUCE converts each pixel on its way through a scan-line table of the picture's area,
// made and cut down to the clip for every draw); anywhere else the picture is drawn as
// drawImageWithinClip draws it.
void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin = {});

} // namespace torvane
