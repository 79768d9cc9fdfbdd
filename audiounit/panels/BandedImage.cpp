#include "audiounit/panels/BandedImage.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvane {

namespace {

// The software renderer's current state (its target, offset and clip), which JUCE keeps protected.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer {
    static juce::RenderingHelpers::SoftwareRendererSavedState& of(juce::LowLevelGraphicsSoftwareRenderer& renderer) {
        return *(renderer.*&SoftwareRendererState::stack);
    }
};

using RectangleListClip = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>::RectangleListRegion;

// Blends a row of pixels over another as JUCE's PixelARGB::blend does, pixel by pixel: each
// component becomes min(255, source + target * (256 - source alpha) / 256).
void blendRow(juce::PixelARGB* target, const juce::PixelARGB* source, int width) {
    int i = 0;
#if defined(__SSE2__)
    static_assert(juce::PixelARGB::indexA == 3, "alpha is the fourth byte of a pixel");
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    const auto blendHalf = [&](__m128i s, __m128i d) {
        // Two pixels, a component in each 16-bit lane (blue, green, red, alpha); each pixel's
        // alpha across its four lanes.
        const __m128i alpha = _mm_sub_epi16(whole, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
        return _mm_add_epi16(s, _mm_srli_epi16(_mm_mullo_epi16(d, alpha), 8));
    };
    for (; i + 4 <= width; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        const __m128i low = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));  // at most 255
    }
#endif
    for (; i < width; ++i) target[i].blend(source[i]);
}

enum class Put { blend, copyOpaque };

// Puts `source` at `at` (in the target's pixels) within the clip's rectangles as JUCE would draw it
// at full opacity there: each pixel blended over the target (or set, for a source without alpha),
// or, for an opaque source, copied as it is. False where that cannot be done straight.
bool putIntoTarget(juce::Graphics& g, const juce::Image& source, juce::Point<int> at, Put put) {
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr) return false;
    auto& state = SoftwareRendererState::of(*renderer);
    if (!state.transform.isOnlyTranslated) return false;
    if (state.clip == nullptr) return true;  // nothing shows
    if (!state.fillType.isColour() || state.fillType.colour.getAlpha() != 255) return false;
    const auto* clip = dynamic_cast<const RectangleListClip*>(state.clip.get());
    if (clip == nullptr) return false;
    const auto targetFormat = state.image.getFormat();
    const auto sourceFormat = source.getFormat();
    if (targetFormat != juce::Image::ARGB && !(targetFormat == juce::Image::RGB && sourceFormat == juce::Image::RGB)) return false;
    if (sourceFormat != juce::Image::ARGB && sourceFormat != juce::Image::RGB) return false;
    const auto placed = source.getBounds() + at + state.transform.offset;
    const juce::Image::BitmapData from(source, juce::Image::BitmapData::readOnly);
    // Pixels are copied as they are between pictures that lay them out alike (a window's picture
    // without alpha may take four bytes a pixel).
    if (targetFormat == juce::Image::RGB && juce::Image::BitmapData(state.image, 0, 0, 1, 1).pixelStride != from.pixelStride) return false;
    const bool copies = targetFormat == sourceFormat && (sourceFormat == juce::Image::RGB || put == Put::copyOpaque);
    for (const auto& rectangle : clip->clip) {
        const auto area = rectangle.getIntersection(placed).getIntersection(state.image.getBounds());
        if (area.isEmpty()) continue;
        const juce::Image::BitmapData to(state.image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::readWrite);
        const int x = area.getX() - placed.getX();
        const int width = area.getWidth();
        for (int row = 0; row < area.getHeight(); ++row) {
            const auto* in = from.getPixelPointer(x, area.getY() - placed.getY() + row);
            auto* out = reinterpret_cast<juce::PixelARGB*>(to.getLinePointer(row));
            if (copies) {
                std::memcpy(out, in, static_cast<std::size_t>(width * from.pixelStride));
            } else if (sourceFormat == juce::Image::RGB) {
                for (int i = 0; i < width; ++i, in += from.pixelStride) out[i].set(*reinterpret_cast<const juce::PixelRGB*>(in));
            } else {
                blendRow(out, reinterpret_cast<const juce::PixelARGB*>(in), width);
            }
        }
    }
    return true;
}

} // namespace

std::optional<juce::Point<int>> wholePixelOrigin(juce::Graphics& g) {
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr) return std::nullopt;
    auto& state = SoftwareRendererState::of(*renderer);
    if (!state.transform.isOnlyTranslated || state.clip == nullptr || dynamic_cast<const RectangleListClip*>(state.clip.get()) == nullptr) {
        return std::nullopt;
    }
    if (state.image.getFormat() != juce::Image::ARGB) return std::nullopt;
    return state.transform.offset;
}

bool blendImageIntoTarget(juce::Graphics& g, const juce::Image& image, juce::Point<int> at) {
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    return putIntoTarget(g, image, at, Put::blend);
}

void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    constexpr int band = 24;  // physical pixels
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    const auto at = origin.toInt();
    if (scale == 1.0f && at.toFloat() == origin && putIntoTarget(g, image, at, Put::blend)) return;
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
    if (shown.isEmpty() || putIntoTarget(g, image, at, Put::blend)) return;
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

juce::Image opaqueImageForCopying(const juce::Image& image) {
    if (image.getFormat() == juce::Image::ARGB) return image;
    juce::Image copy(juce::Image::ARGB, image.getWidth(), image.getHeight(), false);
    juce::Graphics(copy).drawImageAt(image, 0, 0);
    return copy;
}

void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    const auto at = origin.toInt();
    if (scale == 1.0f && at.toFloat() == origin) {
        juce::Graphics::ScopedSaveState state(g);
        g.setOpacity(1.0f);
        if (putIntoTarget(g, image, at, Put::copyOpaque)) return;
    }
    drawImageWithinClip(g, image, scale, origin);
}

} // namespace torvane
