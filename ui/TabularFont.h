#pragma once

#include <juce_graphics/juce_graphics.h>

#include "ui/GlyphLine.h"

namespace torvane {

// A font whose digits are laid out in cells as wide as its widest digit, so that changing numbers
// keep their width. Every other character keeps its own advance. On the message thread, texts'
// layouts are kept (a bounded number, for all fonts): a text met again is only placed.
class TabularFont {
public:
    // JUCE's default font, unmeasured: a placeholder until a real font is assigned.
    TabularFont();
    explicit TabularFont(juce::Font font);

    const juce::Font& font() const { return font_; }
    float height() const { return font_.getHeight(); }
    float digitCellWidth() const { return digitCellWidth_; }

    // Width of one line of text as it is drawn.
    float stringWidth(const juce::String& text) const;

    // Appends one line of text starting at x on the given baseline.
    void addLine(juce::GlyphArrangement& glyphs, const juce::String& text, float x, float baselineY) const;
    // The same line's glyphs, to be drawn.
    GlyphLine line(const juce::String& text, float x, float baselineY) const;

    // Draws one line of text in the area, placed by the justification (vertically centred on the
    // font's ascent and descent unless the justification says top or bottom). Text wider than the
    // area is not cut.
    void drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                  juce::Justification justification) const;
    // Draws as drawText does where the text's width is at most `widest` (true); else draws nothing
    // (false). The text is laid out once for both.
    bool drawTextNoWiderThan(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             juce::Justification justification, float widest) const;

private:
    juce::Font font_;
    float digitCellWidth_ = 0.0f;
};

} // namespace torvane
