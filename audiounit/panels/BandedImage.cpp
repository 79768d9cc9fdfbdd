/*
 * Draws ready-made pictures while limiting the work to the parts the clip region meets. Where the
 * position allows, the drawing functions first try putImageStraight and otherwise fall back to
 * JUCE draws of sub-images, with neighbouring 24-row bands joined into runs. shownWithinClip works
 * the other way, reading the target's pixels into a picture that can be put back later.
 */
#include "audiounit/panels/BandedImage.h"

#include <algorithm>
#include <cstring>

namespace torvane {

void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    constexpr int band = 24;  // physical pixels
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    // toInt drops fractions, so the comparison below holds only for whole coordinates: 12.5
    // becomes 12 and fails it.
    const auto at = origin.toInt();
    if (scale == 1.0f && at.toFloat() == origin && putImageStraight(g, image, at, StraightPut::blend)) return;
    const auto placement = juce::AffineTransform::scale(1.0f / scale).translated(origin);
    // Each draw intersects the clip region with its own area, which costs more than the copying when
    // the region is many rectangles: neighbouring bands the clip meets are drawn as one.
    const auto draw = [&](int top, int bottom) {
        // Also absorbs the empty starting run when the first band the clip meets is not at row 0.
        if (bottom <= top) return;
        g.drawImageTransformed(image.getClippedImage({0, top, image.getWidth(), bottom - top}),
                               juce::AffineTransform::translation(0.0f, static_cast<float>(top)).followedBy(placement));
    };
    int runStart = 0, runEnd = 0;
    for (int y = 0; y < image.getHeight(); y += band) {
        const juce::Rectangle<int> rows(0, y, image.getWidth(), std::min(band, image.getHeight() - y));
        if (g.clipRegionIntersects(rows.toFloat().transformedBy(placement).getSmallestIntegerContainer())) {
            // A gap ends the run: if the clip meets the bands at 0, 24 and 72, reaching 72 draws
            // rows 0 to 48 and starts anew.
            if (runEnd != y) {
                draw(runStart, runEnd);
                runStart = y;
            }
            runEnd = rows.getBottom();
        }
    }
    // The last run is still pending when the loop ends.
    draw(runStart, runEnd);
}

void drawImageAtWithinClip(juce::Graphics& g, const juce::Image& image, juce::Point<int> at) {
    constexpr int band = 24;
    const auto shown = image.getBounds().translated(at.x, at.y).getIntersection(g.getClipBounds());
    if (shown.isEmpty() || putImageStraight(g, image, at, StraightPut::blend)) return;
    const auto draw = [&](int top, int bottom) {
        if (bottom <= top) return;
        const juce::Rectangle<int> area(shown.getX(), top, shown.getWidth(), bottom - top);
        // Subtracting the position turns the area into image coordinates: with the image at y 100,
        // a run from y 130 starts at image row 30.
        g.drawImageAt(image.getClippedImage(area - at), area.getX(), area.getY());
    };
    int runStart = shown.getY(), runEnd = shown.getY();
    for (int y = shown.getY(); y < shown.getBottom(); y += band) {
        const juce::Rectangle<int> rows(shown.getX(), y, shown.getWidth(), std::min(band, shown.getBottom() - y));
        if (g.clipRegionIntersects(rows)) {
            if (runEnd != y) {
                draw(runStart, runEnd);
                runStart = y;
            }
            runEnd = rows.getBottom();
        }
    }
    draw(runStart, runEnd);
}

void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    const auto at = origin.toInt();
    if (scale == 1.0f && at.toFloat() == origin) {
        juce::Graphics::ScopedSaveState state(g);
        g.setOpacity(1.0f);
        // When the straight copy is refused, control leaves this block, the saved state is
        // restored and the ordinary draw takes over.
        if (putImageStraight(g, image, at, StraightPut::copyOpaque)) return;
    }
    drawImageWithinClip(g, image, scale, origin);
}

std::optional<juce::Image> shownWithinClip(juce::Graphics& g, juce::Rectangle<int> area) {
    auto target = SoftwareTarget::of(g);
    // Rows are copied byte for byte into an ARGB picture below, so the target must have that
    // format too.
    if (!target || target->clip == nullptr || target->image.getFormat() != juce::Image::ARGB || area.isEmpty()) return std::nullopt;
    const auto pixels = area + target->offset;
    // All or nothing: an area only partly inside the target or the clip gives no picture.
    if (!target->image.getBounds().contains(pixels) || !target->clip->containsRectangle(pixels)) return std::nullopt;
    // Left uncleared, since the loop below overwrites each row in full.
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData from(target->image, pixels.getX(), pixels.getY(), pixels.getWidth(), pixels.getHeight(), juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(image, juce::Image::BitmapData::writeOnly);
    // Only the pixels of a row are counted, as the two pictures may differ in line stride.
    const auto bytes = static_cast<std::size_t>(area.getWidth() * from.pixelStride);
    for (int y = 0; y < area.getHeight(); ++y) std::memcpy(to.getLinePointer(y), from.getLinePointer(y), bytes);
    return image;
}

} // namespace torvane
