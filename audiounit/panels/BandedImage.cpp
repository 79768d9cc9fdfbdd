#include "audiounit/panels/BandedImage.h"

#include <algorithm>
#include <cstring>

namespace torvane {

void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    constexpr int band = 24;  // physical pixels
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    const auto placement = juce::AffineTransform::scale(1.0f / scale).translated(origin);
    // Each draw intersects the clip region with its own area, which costs more than the copying when
    // the region is many rectangles: neighbouring bands the clip meets are drawn as one.
    const auto draw = [&](int top, int bottom) {
        if (bottom <= top) return;
        g.drawImageTransformed(image.getClippedImage({0, top, image.getWidth(), bottom - top}),
                               juce::AffineTransform::translation(0.0f, static_cast<float>(top)).followedBy(placement));
    };
    int runStart = 0, runEnd = 0;
    for (int y = 0; y < image.getHeight(); y += band) {
        const juce::Rectangle<int> rows(0, y, image.getWidth(), std::min(band, image.getHeight() - y));
        if (g.clipRegionIntersects(rows.toFloat().transformedBy(placement).getSmallestIntegerContainer())) {
            if (runEnd != y) {
                draw(runStart, runEnd);
                runStart = y;
            }
            runEnd = rows.getBottom();
        }
    }
    draw(runStart, runEnd);
}

void drawImageAtWithinClip(juce::Graphics& g, const juce::Image& image, juce::Point<int> at) {
    constexpr int band = 24;
    const auto shown = image.getBounds().translated(at.x, at.y).getIntersection(g.getClipBounds());
    if (shown.isEmpty()) return;
    const auto draw = [&](int top, int bottom) {
        if (bottom <= top) return;
        const juce::Rectangle<int> area(shown.getX(), top, shown.getWidth(), bottom - top);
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

} // namespace torvane

namespace torvane {
namespace {

// The software renderer's current state (its target, offset and clip), which JUCE keeps protected.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer {
    static juce::RenderingHelpers::SoftwareRendererSavedState& of(juce::LowLevelGraphicsSoftwareRenderer& renderer) {
        return *(renderer.*&SoftwareRendererState::stack);
    }
};

using RectangleListClip = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>::RectangleListRegion;

// Copies `source` to `at` (in the target's pixels) within the clip's rectangles; false where that
// cannot be done straight.
bool copyIntoTarget(juce::Graphics& g, const juce::Image& source, juce::Point<int> at) {
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr) return false;
    auto& state = SoftwareRendererState::of(*renderer);
    if (!state.transform.isOnlyTranslated) return false;
    if (state.clip == nullptr) return true;  // nothing shows
    const auto* clip = dynamic_cast<const RectangleListClip*>(state.clip.get());
    if (clip == nullptr) return false;
    const auto targetFormat = state.image.getFormat();
    const auto sourceFormat = source.getFormat();
    const bool same = targetFormat == sourceFormat && (sourceFormat == juce::Image::ARGB || sourceFormat == juce::Image::RGB);
    if (!same && !(targetFormat == juce::Image::ARGB && sourceFormat == juce::Image::RGB)) return false;
    const auto placed = source.getBounds() + at + state.transform.offset;
    const juce::Image::BitmapData from(source, juce::Image::BitmapData::readOnly);
    for (const auto& rectangle : clip->clip) {
        const auto area = rectangle.getIntersection(placed).getIntersection(state.image.getBounds());
        if (area.isEmpty()) continue;
        const juce::Image::BitmapData to(state.image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::readWrite);
        const int x = area.getX() - placed.getX();
        for (int row = 0; row < area.getHeight(); ++row) {
            const auto* in = from.getPixelPointer(x, area.getY() - placed.getY() + row);
            auto* out = to.getLinePointer(row);
            if (same) {
                std::memcpy(out, in, static_cast<std::size_t>(area.getWidth() * from.pixelStride));
                continue;
            }
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(out);
            for (int i = 0; i < area.getWidth(); ++i, in += from.pixelStride) pixel[i].set(*reinterpret_cast<const juce::PixelRGB*>(in));
        }
    }
    return true;
}

} // namespace

juce::Image opaqueImageForCopying(const juce::Image& image) {
    if (image.getFormat() == juce::Image::ARGB) return image;
    juce::Image copy(juce::Image::ARGB, image.getWidth(), image.getHeight(), false);
    juce::Graphics(copy).drawImageAt(image, 0, 0);
    return copy;
}

void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    const auto at = origin.toInt();
    if (scale == 1.0f && at.toFloat() == origin && copyIntoTarget(g, image, at)) return;
    drawImageWithinClip(g, image, scale, origin);
}

} // namespace torvane
