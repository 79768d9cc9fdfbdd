#include "ui/ClippedBlit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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


namespace {

// How the pixels of one source go into the target, and where they lie.
struct StraightSource {
    const juce::uint8* pixels = nullptr;  // the source's top left pixel
    int lineStride = 0, pixelStride = 0;
    juce::Rectangle<int> placed;          // in the target's pixels
};

enum class RowPut { copy, setFromRGB, blend };

// A part of one row band put from one source: the target's columns x to x + width.
struct Run {
    int x = 0, width = 0;
    int source = 0;
};

// The rows top to bottom of runs put side by side into the target, whose pixels take as many bytes
// as the sources' where they are copied, else are ARGB: each row through all the runs before the next.
template <RowPut how>
void putRows(const juce::Image::BitmapData& target, const StraightSource* sources, const Run* runs, std::size_t count, int top, int bottom) {
    constexpr std::size_t atOnce = 16;
    for (std::size_t first = 0; first < count; first += atOnce) {
        const std::size_t n = std::min(atOnce, count - first);
        const juce::uint8* in[atOnce];
        juce::uint8* out[atOnce];
        int inStride[atOnce], width[atOnce];
        for (std::size_t i = 0; i < n; ++i) {
            const auto& run = runs[first + i];
            const auto& source = sources[run.source];
            in[i] = source.pixels + (top - source.placed.getY()) * source.lineStride + (run.x - source.placed.getX()) * source.pixelStride;
            out[i] = target.getLinePointer(top) + run.x * target.pixelStride;
            inStride[i] = source.lineStride;
            width[i] = how == RowPut::copy ? run.width * source.pixelStride : run.width;
        }
        // A window's rows lie thousands of bytes apart, where the processor's prefetchers do not
        // follow: the target's row a few rows ahead is asked for while this one is put.
        constexpr int ahead = 6;
        const auto byteWidth = [&](std::size_t i) { return how == RowPut::copy ? width[i] : width[i] * target.pixelStride; };
        for (int y = top; y < bottom; ++y) {
            if (y + ahead < bottom) {
                for (std::size_t i = 0; i < n; ++i) {
                    const auto* next = out[i] + ahead * target.lineStride;
                    const auto* end = next + byteWidth(i);
                    for (next = next - (reinterpret_cast<std::uintptr_t>(next) & 63); next < end; next += 64) __builtin_prefetch(next, 1);
                }
            }
            for (std::size_t i = 0; i < n; ++i) {
                if constexpr (how == RowPut::copy) {
                    std::memcpy(out[i], in[i], static_cast<std::size_t>(width[i]));
                } else if constexpr (how == RowPut::setFromRGB) {
                    auto* to = reinterpret_cast<juce::PixelARGB*>(out[i]);
                    const auto* from = in[i];
                    for (int x = 0; x < width[i]; ++x, from += sources[runs[first + i].source].pixelStride) to[x].set(*reinterpret_cast<const juce::PixelRGB*>(from));
                } else {
                    blendRow(reinterpret_cast<juce::PixelARGB*>(out[i]), reinterpret_cast<const juce::PixelARGB*>(in[i]), width[i]);
                }
                in[i] += inStride[i];
                out[i] += target.lineStride;
            }
        }
    }
}

void putRows(RowPut how, const juce::Image::BitmapData& target, const StraightSource* sources, const Run* runs, std::size_t count, int top, int bottom) {
    switch (how) {
        case RowPut::copy: putRows<RowPut::copy>(target, sources, runs, count, top, bottom); break;
        case RowPut::setFromRGB: putRows<RowPut::setFromRGB>(target, sources, runs, count, top, bottom); break;
        case RowPut::blend: putRows<RowPut::blend>(target, sources, runs, count, top, bottom); break;
    }
}

// The scratch lists of a put, kept between puts on the thread that paints so a put allocates nothing.
struct PutScratch {
    std::vector<juce::Rectangle<int>> areas;
    std::vector<int> edges;
    std::vector<juce::Range<int>> clipRuns;
    std::vector<Run> runs;
    std::vector<Run> pending;
};

// Puts the sources into the target's rows within `clip`, each pixel from the first source that
// covers it. The clip's rectangles (which never overlap) and the sources are cut into bands of rows
// alike throughout; in each band, neighbouring columns from one source are put together, and a row
// is put through all its runs before the next: one copy per source and row where the clip's
// rectangles meet side by side, and every row of the target visited once.
void putSources(const juce::Image::BitmapData& target, const juce::RectangleList<int>& clip, const StraightSource* sources, int count, RowPut how) {
    thread_local PutScratch scratch;
    auto& [areas, edges, clipRuns, runs, pending] = scratch;
    juce::Rectangle<int> reach;
    for (int i = 0; i < count; ++i) reach = reach.getUnion(sources[i].placed);
    reach = reach.getIntersection({target.width, target.height});
    areas.clear();
    for (const auto& rectangle : clip) {
        const auto area = rectangle.getIntersection(reach);
        if (!area.isEmpty()) areas.push_back(area);
    }
    if (areas.empty()) return;
    if (count == 1) {
        // One source: the bands are worth finding only where two of the clip's rectangles meet side by side.
        bool meet = false;
        for (std::size_t i = 0; i < areas.size() && !meet; ++i) {
            for (std::size_t j = 0; j < areas.size() && !meet; ++j) {
                meet = areas[i].getRight() == areas[j].getX() && areas[i].getY() < areas[j].getBottom() && areas[j].getY() < areas[i].getBottom();
            }
        }
        if (!meet) {
            for (const auto& area : areas) {
                const Run run{area.getX(), area.getWidth(), 0};
                putRows(how, target, sources, &run, 1, area.getY(), area.getBottom());
            }
            return;
        }
    }
    edges.clear();
    for (const auto& area : areas) {
        edges.push_back(area.getY());
        edges.push_back(area.getBottom());
    }
    for (int i = 0; i < count; ++i) {
        edges.push_back(std::clamp(sources[i].placed.getY(), reach.getY(), reach.getBottom()));
        edges.push_back(std::clamp(sources[i].placed.getBottom(), reach.getY(), reach.getBottom()));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band], bottom = edges[band + 1];
        clipRuns.clear();
        for (const auto& area : areas) {
            if (area.getY() <= top && area.getBottom() >= bottom) clipRuns.emplace_back(area.getX(), area.getRight());
        }
        if (clipRuns.empty()) continue;
        std::sort(clipRuns.begin(), clipRuns.end(), [](const auto& a, const auto& b) { return a.getStart() < b.getStart(); });
        // The clip's columns in this band, those that meet taken as one.
        std::size_t merged = 0;
        for (std::size_t i = 1; i < clipRuns.size(); ++i) {
            if (clipRuns[i].getStart() <= clipRuns[merged].getEnd()) {
                clipRuns[merged] = clipRuns[merged].getUnionWith(clipRuns[i]);
            } else {
                clipRuns[++merged] = clipRuns[i];
            }
        }
        clipRuns.resize(merged + 1);
        // Each source's columns within the clip, less those an earlier source covers.
        runs.clear();
        for (int s = 0; s < count; ++s) {
            const auto& placed = sources[s].placed;
            if (placed.getY() > top || placed.getBottom() < bottom) continue;
            const juce::Range<int> columns(placed.getX(), placed.getRight());
            pending.clear();
            for (const auto& clipRun : clipRuns) {
                const auto within = clipRun.getIntersectionWith(columns);
                if (!within.isEmpty()) pending.push_back({within.getStart(), within.getLength(), s});
            }
            for (int earlier = 0; earlier < s && !pending.empty(); ++earlier) {
                const auto& covered = sources[earlier].placed;
                if (covered.getY() > top || covered.getBottom() < bottom) continue;
                for (std::size_t i = 0; i < pending.size();) {
                    const auto run = pending[i];
                    const int left = std::max(run.x, covered.getX()), right = std::min(run.x + run.width, covered.getRight());
                    if (left >= right) {
                        ++i;
                        continue;
                    }
                    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                    if (run.x < left) pending.push_back({run.x, left - run.x, s});
                    if (right < run.x + run.width) pending.push_back({right, run.x + run.width - right, s});
                }
            }
            runs.insert(runs.end(), pending.begin(), pending.end());
        }
        if (runs.empty()) continue;
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
        putRows(how, target, sources, runs.data(), runs.size(), top, bottom);
    }
}

// Whether the target can take the sources' pixels straight, and how.
std::optional<RowPut> rowPut(const SoftwareTarget& target, const juce::Image& source, StraightPut put) {
    if (!target.fill->isColour() || target.fill->colour.getAlpha() != 255) return std::nullopt;
    const auto targetFormat = target.image.getFormat();
    const auto sourceFormat = source.getFormat();
    if (targetFormat != juce::Image::ARGB && !(targetFormat == juce::Image::RGB && sourceFormat == juce::Image::RGB)) return std::nullopt;
    if (sourceFormat != juce::Image::ARGB && sourceFormat != juce::Image::RGB) return std::nullopt;
    const bool copies = targetFormat == sourceFormat && (sourceFormat == juce::Image::RGB || put == StraightPut::copyOpaque);
    return copies ? RowPut::copy : sourceFormat == juce::Image::RGB ? RowPut::setFromRGB : RowPut::blend;
}

} // namespace

bool putImageStraight(juce::Graphics& g, const juce::Image& source, juce::Point<int> at, StraightPut put) {
    auto target = SoftwareTarget::of(g);
    if (!target) return false;
    if (target->clip == nullptr) return true;  // nothing shows
    const auto how = rowPut(*target, source, put);
    if (!how) return false;
    const juce::Image::BitmapData from(source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(target->image, juce::Image::BitmapData::readWrite);
    // Pixels are copied as they are between pictures that lay them out alike (a window's picture
    // without alpha may take four bytes a pixel).
    if (target->image.getFormat() == juce::Image::RGB && to.pixelStride != from.pixelStride) return false;
    const StraightSource placed{from.data, from.lineStride, from.pixelStride, source.getBounds() + at + target->offset};
    putSources(to, *target->clip, &placed, 1, *how);
    return true;
}

bool copyOpaqueImagesStraight(juce::Graphics& g, std::span<const PlacedImage> images) {
    constexpr std::size_t most = 8;
    if (images.size() > most) return false;
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    auto target = SoftwareTarget::of(g);
    if (!target) return false;
    if (target->clip == nullptr) return true;  // nothing shows
    if (target->image.getFormat() != juce::Image::ARGB) return false;
    for (const auto& image : images) {
        if (image.image->getFormat() != juce::Image::ARGB || rowPut(*target, *image.image, StraightPut::copyOpaque) != RowPut::copy) return false;
    }
    std::array<std::optional<juce::Image::BitmapData>, most> from;
    std::array<StraightSource, most> sources;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& data = from[i].emplace(*images[i].image, juce::Image::BitmapData::readOnly);
        sources[i] = {data.data, data.lineStride, data.pixelStride, images[i].image->getBounds() + images[i].at + target->offset};
    }
    const juce::Image::BitmapData to(target->image, juce::Image::BitmapData::readWrite);
    putSources(to, *target->clip, sources.data(), static_cast<int>(images.size()), RowPut::copy);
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
