#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <span>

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

// How a picture goes straight into the target: each pixel blended over the target's as JUCE blends
// it (set, for a picture without alpha), or, for an opaque picture, copied as it is.
enum class StraightPut { blend, copyOpaque };

// Puts `source` with its top left at `at` (the graphics' own coordinates) within the clip's
// rectangles as JUCE draws it there at full opacity, without JUCE's scan-line table of the
// picture's area made and cut down to the clip for every draw: in JUCE's software renderer, where
// nothing but a whole-pixel offset lies between the graphics and the target, the clip is a list of
// rectangles and the fill an opaque colour. False (nothing drawn) where it cannot.
bool putImageStraight(juce::Graphics& g, const juce::Image& source, juce::Point<int> at, StraightPut put);

// An opaque ARGB picture (opaqueImageForCopying) and where its top left stands in the graphics' coordinates.
struct PlacedImage {
    const juce::Image* image;
    juce::Point<int> at;
};

// Copies opaque pictures as putImageStraight copies each (StraightPut::copyOpaque), each pixel from
// the first of them that covers it, as if each were copied with the earlier ones' areas left out of
// the clip: row by row through all of them, one copy per picture and row where the clip's
// rectangles meet side by side. False (nothing drawn) where putImageStraight cannot copy them, or
// where a picture is not ARGB. At most eight pictures.
bool copyOpaqueImagesStraight(juce::Graphics& g, std::span<const PlacedImage> images);

// The whole-pixel offset of the graphics' origin in its target (ARGB), where putImageStraight can
// put a picture there at whatever colour the graphics fills with: JUCE's software renderer with
// nothing but such an offset between them and a clip of rectangles. None elsewhere.
std::optional<juce::Point<int>> wholePixelOrigin(juce::Graphics& g);

// An opaque picture (every pixel's alpha full) as putImageStraight copies it fastest into a
// window's picture: ARGB, each pixel as JUCE writes it when it draws `image` there.
juce::Image opaqueImageForCopying(const juce::Image& image);

// Whether the two images are valid and alike in size, format and every pixel.
bool samePixels(const juce::Image& a, const juce::Image& b);

// Draws an opaque picture at `x`, `y` at full opacity as drawImageWithinClip does, with the same
// pixels: copied straight into the target's rows where putImageStraight can, else drawn by JUCE.
void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, int x, int y);

} // namespace torvane
