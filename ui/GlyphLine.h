#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace torvane {

// A line of glyphs in one font on one baseline, as a text's layout places them, drawn with the
// pixels JUCE draws for the same glyphs (juce::GlyphArrangement::draw), faster.
//
// JUCE draws each glyph by copying its cached outline table, moving it, cutting it to the clip and
// walking it. Here, where JUCE's software renderer draws into an ARGB or RGB picture through a
// whole-pixel offset, a list of clip rectangles and a solid colour, a glyph the clip holds whole is
// blended from a kept mask of the levels that walk gives its pixels at that sub-pixel position and
// strengthening (JUCE strengthens light colours); a glyph the clip cuts takes JUCE's own steps from
// a kept outline table. A line of glyphs whose masks meet in no pixel is blended at once from one
// mask of them all, kept for the glyphs at their places, where the clip holds it (or empties whole
// rows of it). Any other context draws as JUCE draws. Masks, line masks and tables are kept for
// all lines, a bounded number of them, the least recently used dropped first: message thread only.
struct GlyphLine {
    struct Glyph {
        int number = 0;       // in the font's typeface
        float x = 0.0f;       // left edge, where JUCE places the glyph
        float advance = 0.0f;
        float right() const { return x + advance; }
    };

    juce::Font font;
    float baseline = 0.0f;
    std::vector<Glyph> glyphs;  // those drawn: blank characters are left out

    // Draws the glyphs in the context's current fill.
    void draw(juce::Graphics& g) const;
};

} // namespace torvane
