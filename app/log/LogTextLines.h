#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "ui/TabularFont.h"

namespace torvane {

// One line of a text broken to fit a width: the characters [start, end) of the whole text, the
// text drawn (those characters, or on the last line of a limited text a cut ending in "…"), and
// the x offset of every character boundary of the text drawn (one more than its length).
struct LogTextLine {
    int start = 0;
    int end = 0;
    juce::String shown;
    bool cut = false;  // `shown` ends in "…" standing for the rest of the line
    std::vector<float> carets;

    float width() const { return carets.empty() ? 0.0f : carets.back(); }
    // The character of the whole text nearest to x (clamped to the line).
    int indexAt(float x) const;
    // The x offset of a character boundary of the whole text, clamped to the line.
    float offsetOf(int index) const;
};

// The x offset of every character boundary of one line of text as the font draws it.
std::vector<float> caretOffsets(const TabularFont& font, const juce::String& text);

// Breaks the text into lines no wider than `width`, at spaces (a word wider than a line is broken
// between characters); the spaces at a break belong to no line. With `maxLines`, the last line
// takes the rest of the text and is cut at its end with "…" when it is too wide.
std::vector<LogTextLine> wrapLogText(const TabularFont& font, const juce::String& text, float width,
                                     std::size_t maxLines = std::numeric_limits<std::size_t>::max());

} // namespace torvane
