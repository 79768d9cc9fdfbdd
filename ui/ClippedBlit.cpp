#include "ui/ClippedBlit.h"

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
    // The last one to three pixels (a border's or a glow's narrow strip is mostly these): two, then one.
    if (i + 2 <= width) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + i));
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(target + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)), zero));
        i += 2;
    }
    if (i < width) {
        juce::uint32 pixel;
        std::memcpy(&pixel, source + i, sizeof pixel);
        const __m128i s = _mm_cvtsi32_si128(static_cast<int>(pixel));
        std::memcpy(&pixel, target + i, sizeof pixel);
        const __m128i d = _mm_cvtsi32_si128(static_cast<int>(pixel));
        pixel = static_cast<juce::uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)), zero)));
        std::memcpy(static_cast<void*>(target + i), &pixel, sizeof pixel);
        ++i;
    }
#endif
    for (; i < width; ++i) target[i].blend(source[i]);
}

} // namespace

std::optional<SoftwareTarget> SoftwareTarget::of(juce::Graphics& g) {
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr) return std::nullopt;
    auto& state = SoftwareRendererState::of(*renderer);
    if (!state.transform.isOnlyTranslated) return std::nullopt;
    const juce::RectangleList<int>* clip = nullptr;
    if (state.clip != nullptr) {
        const auto* rectangles = dynamic_cast<const RectangleListClip*>(state.clip.get());
        if (rectangles == nullptr) return std::nullopt;
        clip = &rectangles->clip;
    }
    return SoftwareTarget{state.image, state.transform.offset, clip, &state.fillType};
}


bool putImageStraight(juce::Graphics& g, const juce::Image& source, juce::Point<int> at, StraightPut put) {
    auto target = SoftwareTarget::of(g);
    if (!target) return false;
    if (target->clip == nullptr) return true;  // nothing shows
    if (!target->fill->isColour() || target->fill->colour.getAlpha() != 255) return false;
    const auto targetFormat = target->image.getFormat();
    const auto sourceFormat = source.getFormat();
    if (targetFormat != juce::Image::ARGB && !(targetFormat == juce::Image::RGB && sourceFormat == juce::Image::RGB)) return false;
    if (sourceFormat != juce::Image::ARGB && sourceFormat != juce::Image::RGB) return false;
    const auto placed = source.getBounds() + at + target->offset;
    const juce::Image::BitmapData from(source, juce::Image::BitmapData::readOnly);
    // Pixels are copied as they are between pictures that lay them out alike (a window's picture
    // without alpha may take four bytes a pixel).
    if (targetFormat == juce::Image::RGB && juce::Image::BitmapData(target->image, 0, 0, 1, 1).pixelStride != from.pixelStride) return false;
    const bool copies = targetFormat == sourceFormat && (sourceFormat == juce::Image::RGB || put == StraightPut::copyOpaque);
    for (const auto& rectangle : *target->clip) {
        const auto area = rectangle.getIntersection(placed).getIntersection(target->image.getBounds());
        if (area.isEmpty()) continue;
        const juce::Image::BitmapData to(target->image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::readWrite);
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

std::optional<juce::Point<int>> wholePixelOrigin(juce::Graphics& g) {
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (renderer == nullptr) return std::nullopt;
    auto& state = SoftwareRendererState::of(*renderer);
    if (!state.transform.isOnlyTranslated || state.image.getFormat() != juce::Image::ARGB || state.clip == nullptr ||
        dynamic_cast<const RectangleListClip*>(state.clip.get()) == nullptr) {
        return std::nullopt;
    }
    return state.transform.offset;
}

juce::Image opaqueImageForCopying(const juce::Image& image) {
    if (image.getFormat() == juce::Image::ARGB) return image;
    juce::Image copy(juce::Image::ARGB, image.getWidth(), image.getHeight(), false);
    juce::Graphics(copy).drawImageAt(image, 0, 0);
    return copy;
}

bool samePixels(const juce::Image& a, const juce::Image& b) {
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat()) return false;
    const juce::Image::BitmapData left(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData right(b, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<std::size_t>(left.width * left.pixelStride);
    for (int y = 0; y < left.height; ++y) {
        if (std::memcmp(left.getLinePointer(y), right.getLinePointer(y), rowBytes) != 0) return false;
    }
    return true;
}

void copyOpaqueImageWithinClip(juce::Graphics& g, const juce::Image& image, int x, int y) {
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    if (!putImageStraight(g, image, {x, y}, StraightPut::copyOpaque)) drawImageWithinClip(g, image, x, y);
}

} // namespace torvane
