/*
 * Breaks a text into lines that fit a width and maps between x positions and character indices on
 * them. wrapLogText measures the whole text once with caretOffsets and picks each break from those
 * offsets, then lineOf measures the text drawn on that line again. indexAt and offsetOf work on
 * that second set, so their x counts from the line's own left edge while their indices count in
 * the whole text.
 */
#include "app/log/LogTextLines.h"

#include <algorithm>

#include "ui/FittedLine.h"

namespace torvane {
namespace {

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }

LogTextLine lineOf(const TabularFont& font, int start, int end, juce::String shown, bool cut) {
    LogTextLine line{start, end, std::move(shown), cut, {}};
    line.carets = caretOffsets(font, line.shown);
    return line;
}

} // namespace

// Finds the first boundary right of x and takes the nearer of it and the one before; a tie goes
// right. With carets 0, 10, 20, x = 12 gives start + 1 and x = 15 gives start + 2.
int LogTextLine::indexAt(float x) const {
    const auto after = std::upper_bound(carets.begin(), carets.end(), x);
    if (after == carets.begin()) return start;
    if (after == carets.end()) return end;
    const int before = static_cast<int>(after - carets.begin()) - 1;
    const int nearest = x - carets[static_cast<std::size_t>(before)] < *after - x ? before : before + 1;
    // On a cut line the ellipsis stands for the rest of the text.
    const int kept = cut ? shown.length() - 1 : shown.length();
    return nearest > kept ? end : start + nearest;
}

float LogTextLine::offsetOf(int index) const {
    if (carets.empty() || index <= start) return 0.0f;
    const int local = index - start;
    // A cut line covers more characters than it draws, so this test also keeps `local` inside
    // carets. For "ab…", start + 1 has its own offset, and start + 2 or later gives the full
    // width, ellipsis included.
    if (index >= end || (cut && local >= shown.length() - 1)) return width();
    return carets[static_cast<std::size_t>(local)];
}

std::vector<float> caretOffsets(const TabularFont& font, const juce::String& text) {
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.font().getGlyphPositions(text, glyphs, offsets);
    std::vector<float> carets{0.0f};
    carets.reserve(static_cast<std::size_t>(glyphs.size()) + 1);
    auto character = text.getCharPointer();
    for (int i = 0; i < glyphs.size(); ++i) {
        // Every digit advances by the same cell width, whatever the font's own advance is, so
        // offsets are summed again here instead of being copied from the font.
        const float advance = isDigit(character.getAndAdvance()) ? font.digitCellWidth() : offsets[i + 1] - offsets[i];
        carets.push_back(carets.back() + advance);
    }
    return carets;
}

std::vector<LogTextLine> wrapLogText(const TabularFont& font, const juce::String& text, float width, std::size_t maxLines) {
    std::vector<LogTextLine> lines;
    const int length = text.length();
    const auto carets = caretOffsets(font, text);
    const auto isSpace = [&](int i) { return text[i] == ' '; };
    // A text laid out at its own width may measure a hair wider the second time.
    const float room = width + 0.05f;
    int start = 0;
    while (start < length && isSpace(start)) ++start;
    while (start < length && maxLines > 0) {
        const float origin = carets[static_cast<std::size_t>(start)];
        // The most characters from `start` that fit.
        int fit = start;
        while (fit < length && carets[static_cast<std::size_t>(fit) + 1] - origin <= room) ++fit;
        int end = fit;
        // The last allowed line takes all that remains, which also ends the loop.
        if (lines.size() + 1 == maxLines || fit == length) {
            end = length;
        } else if (!isSpace(fit)) {
            // Goes back to the last space that fits. With room for four characters, "ab cd" has
            // fit = 4 and breaks at 2. Without such a space the word is split at fit, and at least
            // one character is taken so that a very narrow width still moves on.
            int space = fit;
            while (space > start && !isSpace(space)) --space;
            end = space > start ? space : std::max(fit, start + 1);
        }
        int trimmed = end;
        while (trimmed > start && isSpace(trimmed - 1)) --trimmed;
        const auto part = text.substring(start, trimmed);
        auto shown = lines.size() + 1 == maxLines ? FittedLine::fit(font, part, width, 1.0f).text : part;
        const bool cut = shown != part;
        lines.push_back(lineOf(font, start, trimmed, std::move(shown), cut));
        start = end;
        while (start < length && isSpace(start)) ++start;
    }
    return lines;
}

} // namespace torvane
