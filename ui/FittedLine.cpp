#include "ui/FittedLine.h"

#include <algorithm>

namespace torvane {
namespace {

const juce::String ellipsis = juce::String::charToString(0x2026);

// The longest cut of the text (at its tail, or its middle) that fits with the ellipsis; the
// ellipsis alone when nothing more fits.
juce::String cutToFit(const TabularFont& font, const juce::String& text, float width, FittedLine::Cut cut) {
    const int length = text.length();
    const auto candidate = [&](int kept) {
        if (cut == FittedLine::Cut::tail) return text.substring(0, kept).trimEnd() + ellipsis;
        const int front = (kept + 1) / 2;
        return text.substring(0, front).trimEnd() + ellipsis + text.substring(length - (kept - front)).trimStart();
    };
    // Binary search on the number of characters kept: the width grows with it.
    int low = 0;
    int high = length - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (font.stringWidth(candidate(middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return candidate(low);
}

// A text laid out at its own width may measure a hair wider the second time.
float fullSizeWidthFor(float width) { return width + 0.05f; }

} // namespace

FittedLine FittedLine::fit(const TabularFont& font, const juce::String& text, float width, float minimumScale, Cut cut) {
    const float natural = font.stringWidth(text);
    if (natural <= fullSizeWidthFor(width) || text.isEmpty()) return {font, text};
    const float minimum = std::clamp(minimumScale, 0.0f, 1.0f);
    float scale = std::clamp(width / natural, minimum, 1.0f);
    TabularFont scaled(font.font().withHeight(font.height() * scale));
    // Glyph widths do not shrink exactly in proportion (hinting, digit cells): step down a little more.
    while (scaled.stringWidth(text) > width && scale > minimum) {
        scale = std::max(minimum, scale * 0.98f);
        scaled = TabularFont(font.font().withHeight(font.height() * scale));
    }
    if (scaled.stringWidth(text) <= width) return {scaled, text};
    return {scaled, cutToFit(scaled, text, width, cut)};
}

void FittedLine::drawFitted(juce::Graphics& g, const TabularFont& font, const juce::String& text,
                            juce::Rectangle<float> area, juce::Justification justification, float minimumScale,
                            Cut cut) {
    if (font.drawTextNoWiderThan(g, text, area, justification, fullSizeWidthFor(area.getWidth()))) return;
    fit(font, text, area.getWidth(), minimumScale, cut).draw(g, area, justification);
}

} // namespace torvane
