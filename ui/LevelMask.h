#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace torvane {

// The levels JUCE's walk of a shape's scan-line table hands its solid-colour filler, pixel by
// pixel: each as the multiplier JUCE's PixelARGB::multiplyAlpha takes, so that the colour blended
// there is the fill's colour multiplied by it (a pixel's level a blends the colour scaled by a / 256,
// a run's level l by (l + 1) / 256, a full pixel the colour itself). 0 leaves the pixel as it is.
// Blended where the table was, the mask puts the pixels JUCE's fill of the table puts there.
struct LevelMask {
    juce::Rectangle<int> bounds;  // the table's bounds (moved by whole pixels where it is drawn)
    std::vector<std::uint8_t> levels;  // row by row
    std::vector<std::pair<std::uint16_t, std::uint16_t>> spans;  // each row's columns from its first level to past its last
    bool exact = true;  // false where the walk did not hand each pixel once, within the bounds

    // The levels of the table's walk.
    static LevelMask of(const juce::EdgeTable& table);
    // The mask of levels given row by row over the bounds.
    static LevelMask ofLevels(juce::Rectangle<int> bounds, std::vector<std::uint8_t> levels);

    // Columns at the left and right of the bounds, blank in every row, that JUCE's cut of the
    // table may take away (any of them, in any rows) leaving every other level as it is: a clip
    // that holds the rest draws the same pixels as one that holds the whole.
    struct Sides {
        int left = 0;
        int right = 0;
        juce::Rectangle<int> trimmed(juce::Rectangle<int> placed) const { return placed.withTrimmedLeft(left).withTrimmedRight(right); }
    };
    // The blank side columns, at most `most` a side: those the clip may cut, if their cut changes nothing.
    Sides blankSides(int most) const;
    // Of the blank sides, those whose cuts from the table (the one the mask was made of) change no
    // other level: found by cutting each choice of them and walking the table again.
    Sides cuttableSides(const juce::EdgeTable& table, int most) const;
};

// Whether the clip holds the area whole: then JUCE's cut of a table with these bounds changes nothing.
bool clipHolds(const juce::RectangleList<int>& clip, juce::Rectangle<int> area);

// The rows of `placed` (a bit for each from the top) JUCE's cut to the clip empties whole: those
// a rectangle of the area outside the clip crosses from side to side. Nothing where such a
// rectangle crosses some row only in part: JUCE's cut changes the levels next to it.
std::optional<std::uint64_t> rowsCutAway(const juce::RectangleList<int>& clip, juce::Rectangle<int> placed);

// Blends the colour over `count` ARGB pixels side by side, each multiplied by its level as
// blendLevelMask does (PixelARGB::multiplyAlpha, then PixelARGB::blend): the same pixels, several
// at a time where the processor allows.
void blendLevelRun(juce::PixelARGB* pixels, const std::uint8_t* levels, int count, juce::PixelARGB colour);

// Blends the mask's rows at `at`, but for the rows in `skipped` (a bit for each row from the top).
// Each row blended must lie in the picture from side to side of the mask's bounds: pixels beside
// a row's levels may be put back as they were.
template <class Pixel>
void blendLevelMask(const juce::Image::BitmapData& pixels, const LevelMask& mask, juce::Point<int> at,
                    juce::PixelARGB colour, std::uint64_t skipped = 0) {
    const int width = mask.bounds.getWidth();
    const auto* levels = mask.levels.data();
    for (int row = 0; row < mask.bounds.getHeight(); ++row, levels += width) {
        const auto [first, end] = mask.spans[static_cast<std::size_t>(row)];
        if (((skipped >> row) & 1u) != 0 || first == end) continue;
        auto* line = pixels.getPixelPointer(at.x + first, at.y + row);
        if constexpr (std::is_same_v<Pixel, juce::PixelARGB>) {
            if (pixels.pixelStride == sizeof(juce::PixelARGB)) {
                // The run widened to whole fours within the row where it fits: the levels beside
                // the span are 0, which leave their pixels as they are.
                int from = first;
                const int length = (end - first + 3) & ~3;
                if (from + length > width) from = std::max(0, width - length);
                const int to = std::min(width, from + length);
                blendLevelRun(reinterpret_cast<juce::PixelARGB*>(line) + (from - first), levels + from, to - from, colour);
                continue;
            }
        }
        for (int i = first; i < end; ++i, line += pixels.pixelStride) {
            if (levels[i] == 0) continue;
            auto source = colour;
            source.multiplyAlpha(static_cast<int>(levels[i]));
            reinterpret_cast<Pixel*>(line)->blend(source);
        }
    }
}

} // namespace torvane
