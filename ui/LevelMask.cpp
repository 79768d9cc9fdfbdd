/*
 * Turns a juce::EdgeTable into one level per pixel and blends runs of such levels in a solid
 * colour with JUCE's own pixel arithmetic. A recorder takes the table's walk into the levels,
 * which are then scanned for the span of nonzero levels in each row. The exact flag tells whether
 * the levels stand for that walk in full; the search for side columns that a clip may cut relies
 * on it, and repeats the walk on cut copies of the table. The clip functions use no mask: they
 * tell whether a clip holds an area whole, or which whole rows it takes away.
 */
#include "ui/LevelMask.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TORVANE_LEVEL_RUN_SSE2 1
#endif

namespace torvane {
namespace {

struct MaskRecorder {
    LevelMask& mask;
    // Sized from the levels, so these must have their full size before the recorder is made.
    std::vector<bool> handed = std::vector<bool>(mask.levels.size());
    int row = 0;

    void setEdgeTableYPos(int y) { row = (y - mask.bounds.getY()) * mask.bounds.getWidth(); }
    void put(int x, int level) {
        const int column = x - mask.bounds.getX();
        const auto at = static_cast<std::size_t>(row + column);
        // A pixel handed over twice would be blended twice by JUCE, which one level cannot
        // express; the first level stays and the mask stops being exact.
        if (column < 0 || column >= mask.bounds.getWidth() || handed[at]) {
            mask.exact = false;
            return;
        }
        handed[at] = true;
        mask.levels[at] = static_cast<std::uint8_t>(level);
    }
    // JUCE multiplies a single pixel's colour by alpha itself, but blending here multiplies by
    // level + 1, hence one less.
    void handleEdgeTablePixel(int x, int alpha) { put(x, alpha - 1); }
    void handleEdgeTablePixelFull(int x) { put(x, 255); }
    void handleEdgeTableLine(int x, int width, int level) {
        for (int i = 0; i < width; ++i) put(x + i, std::min(level, 255));
    }
    void handleEdgeTableLineFull(int x, int width) {
        for (int i = 0; i < width; ++i) put(x + i, 255);
    }
};

} // namespace

LevelMask LevelMask::of(const juce::EdgeTable& table) {
    LevelMask made{table.getMaximumBounds(), {}, {}};
    made.levels.assign(static_cast<std::size_t>(made.bounds.getWidth() * made.bounds.getHeight()), 0);
    made.exact = made.bounds.getWidth() <= 0xffff;
    MaskRecorder recorder{made};
    table.iterate(recorder);
    // Kept aside because ofLevels sets the flag from the width alone.
    const bool exact = made.exact;
    made = ofLevels(made.bounds, std::move(made.levels));
    made.exact = exact;
    return made;
}

LevelMask LevelMask::ofLevels(juce::Rectangle<int> bounds, std::vector<std::uint8_t> levels) {
    LevelMask made{bounds, std::move(levels), {}};
    // Spans hold columns in 16 bits, so a wider mask cannot be exact.
    made.exact = bounds.getWidth() <= 0xffff;
    const int width = bounds.getWidth();
    made.spans.reserve(static_cast<std::size_t>(bounds.getHeight()));
    for (int row = 0; row < bounds.getHeight(); ++row) {
        const auto* rowLevels = made.levels.data() + row * width;
        // Levels 0 0 7 9 0 give the span 2 to 4, end excluded; a blank row of that width gives 5
        // to 5.
        int first = 0, end = width;
        while (first < end && rowLevels[first] == 0) ++first;
        while (end > first && rowLevels[end - 1] == 0) --end;
        made.spans.emplace_back(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(end));
    }
    return made;
}

LevelMask::Sides LevelMask::blankSides(int most) const {
    const int width = bounds.getWidth();
    Sides blank{most, most};
    for (const auto& [first, end] : spans) {
        if (first == end) continue;
        blank.left = std::min<int>(blank.left, first);
        blank.right = std::min<int>(blank.right, width - end);
    }
    // With width 5, most 3 and the one span 2 to 4, the sides are 2 and 1. Sides that meet or
    // overlap leave no column between them and are given up.
    if (blank.left + blank.right >= width) return {};
    return blank;
}

LevelMask::Sides LevelMask::cuttableSides(const juce::EdgeTable& table, int most) const {
    if (!exact) return {};
    const int width = bounds.getWidth();
    // Each choice of the side's columns (a bit per column from the edge inwards) cut in every row:
    // a cut in fewer rows changes those rows alone, as it does in all. A cut at one side leaves the
    // walk at the other as it is.
    const auto unchangedBy = [&](unsigned columns, bool left) {
        juce::EdgeTable cut(table);
        for (int i = 0; (columns >> i) != 0; ++i) {
            if (((columns >> i) & 1u) == 0) continue;
            const int column = bounds.getX() + (left ? i : width - 1 - i);
            cut.excludeRectangle({column, bounds.getY(), 1, bounds.getHeight()});
        }
        const auto walked = of(cut);
        return walked.exact && walked.bounds == bounds && walked.levels == levels;
    };
    // With 2 blank columns the sets 1, 2 and 3 are tried; one failure drops the innermost column
    // and starts over. The walks double with each column, so `most` has to stay small.
    const auto cuttable = [&](int blank, bool left) {
        while (blank > 0) {
            bool all = true;
            for (unsigned columns = 1; columns < (1u << blank) && all; ++columns) all = unchangedBy(columns, left);
            if (all) break;
            --blank;
        }
        return blank;
    };
    const auto blank = blankSides(most);
    return {cuttable(blank.left, true), cuttable(blank.right, false)};
}

void blendLevelRun(juce::PixelARGB* pixels, const std::uint8_t* levels, int count, juce::PixelARGB colour) {
    int i = 0;
#if TORVANE_LEVEL_RUN_SSE2
    // Four pixels at a time, each colour channel in 16 bits: the source channel c * (level + 1) >> 8
    // (multiplyAlpha), then s + (d * (256 - source alpha) >> 8) saturated at 255 (blend), as JUCE
    // computes them two channels to a word.
    const __m128i zero = _mm_setzero_si128();
    const __m128i channels = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour.getNativeARGB())), zero);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(256);
    const auto blendTwo = [&](__m128i multipliers, __m128i destination) {
        // The largest product, 255 * 256, still fits in 16 unsigned bits. An opaque colour's
        // channel 200 at level 127 gives 200 * 128 >> 8 = 100 with alpha 127; over 80 that keeps
        // 80 * 129 >> 8 = 40, making 140.
        const __m128i source = _mm_srli_epi16(_mm_mullo_epi16(channels, multipliers), 8);
        // Each pixel's alpha (its fourth channel) spread over its four channels.
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(destination, _mm_sub_epi16(full, alpha)), 8);
        return _mm_add_epi16(source, kept);
    };
    const auto blendFour = [&](void* four, std::uint32_t fourLevels) {
        const __m128i multipliers = _mm_add_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(fourLevels)), zero), one);
        // Doubled here and again by the 32-bit unpacking, each pixel's multiplier covers its four
        // channels.
        const __m128i pairs = _mm_unpacklo_epi16(multipliers, multipliers);
        auto* at = reinterpret_cast<__m128i*>(four);
        const __m128i destination = _mm_loadu_si128(at);
        const __m128i low = blendTwo(_mm_unpacklo_epi32(pairs, pairs), _mm_unpacklo_epi8(destination, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi32(pairs, pairs), _mm_unpackhi_epi8(destination, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    };
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, levels + i, sizeof four);
        // A zero level within a mixed group is harmless: its multiplier 1 shifts the source down
        // to 0 and the destination, times 256, comes back unchanged.
        if (four != 0) blendFour(pixels + i, four);
    }
#endif
    for (; i < count; ++i) {
        if (levels[i] == 0) continue;
        auto source = colour;
        source.multiplyAlpha(static_cast<int>(levels[i]));
        pixels[i].blend(source);
    }
}

bool clipHolds(const juce::RectangleList<int>& clip, juce::Rectangle<int> area) {
    for (const auto& rectangle : clip) {
        if (rectangle.contains(area)) return true;
    }
    // An area from 5 to 15 may lie across rectangles 0 to 10 and 10 to 20; a single rectangle was
    // already settled above.
    return clip.getNumRectangles() > 1 && clip.containsRectangle(area);
}

std::optional<std::uint64_t> rowsCutAway(const juce::RectangleList<int>& clip, juce::Rectangle<int> placed) {
    // Each row takes one bit of the result.
    if (placed.getHeight() > 64) return std::nullopt;
    juce::RectangleList<int> outside(placed);
    outside.subtract(clip);
    std::uint64_t rows = 0;
    for (const auto& rectangle : outside) {
        // A piece narrower than the area means a row may be cut in part, which a row bit cannot
        // say.
        if (rectangle.getX() > placed.getX() || rectangle.getRight() < placed.getRight()) return std::nullopt;
        // For an area starting at y 10, a piece from 10 to 13 sets bits 0 to 2, giving 7; 0 means
        // nothing is cut.
        for (int y = rectangle.getY(); y < rectangle.getBottom(); ++y) rows |= std::uint64_t{1} << (y - placed.getY());
    }
    return rows;
}

} // namespace torvane
