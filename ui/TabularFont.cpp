#include "ui/TabularFont.h"

#include <algorithm>

namespace torvane {
namespace {

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }
// Characters JUCE lays out as whitespace: they draw nothing.
bool isBlank(juce::juce_wchar c) { return c == 0xa0 || juce::CharacterFunctions::isWhitespace(c); }

} // namespace

// Copying a font made once is a reference count; making JUCE's default font takes a lock each time.
TabularFont::TabularFont() : font_([]() -> const juce::Font& {
                                 static const juce::Font placeholder;
                                 return placeholder;
                             }()) {}

TabularFont::TabularFont(juce::Font font) : font_(std::move(font)) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        digitCellWidth_ = std::max(digitCellWidth_, font_.getStringWidthFloat(juce::String::charToString(digit)));
    }
}

template <class Place>
void TabularFont::layOut(const juce::String& text, float x, Place&& place) const {
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    font_.getGlyphPositions(text, glyphNumbers, offsets);

    auto character = text.getCharPointer();
    float cursor = x;
    for (int i = 0; i < glyphNumbers.size(); ++i) {
        const juce::juce_wchar c = character.getAndAdvance();
        const float advance = offsets[i + 1] - offsets[i];
        if (isDigit(c)) {
            place(c, glyphNumbers[i], cursor + (digitCellWidth_ - advance) / 2.0f, advance);
            cursor += digitCellWidth_;
        } else {
            place(c, glyphNumbers[i], cursor, advance);
            cursor += advance;
        }
    }
}

void TabularFont::addLine(juce::GlyphArrangement& glyphs, const juce::String& text, float x,
                          float baselineY) const {
    layOut(text, x, [&](juce::juce_wchar c, int glyph, float left, float advance) {
        glyphs.addGlyph({font_, c, glyph, left, baselineY, advance, isBlank(c)});
    });
}

GlyphLine TabularFont::line(const juce::String& text, float x, float baselineY) const {
    GlyphLine line{font_, baselineY, {}};
    line.glyphs.reserve(static_cast<std::size_t>(text.length()));
    layOut(text, x, [&](juce::juce_wchar c, int glyph, float left, float advance) {
        if (!isBlank(c)) line.glyphs.push_back({glyph, left, advance});
    });
    return line;
}

float TabularFont::stringWidth(const juce::String& text) const {
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    font_.getGlyphPositions(text, glyphNumbers, offsets);

    auto character = text.getCharPointer();
    float width = 0.0f;
    for (int i = 0; i < glyphNumbers.size(); ++i) {
        width += isDigit(character.getAndAdvance()) ? digitCellWidth_ : offsets[i + 1] - offsets[i];
    }
    return width;
}

void TabularFont::drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           juce::Justification justification) const {
    const float width = stringWidth(text);
    float x = area.getX();
    if (justification.testFlags(juce::Justification::horizontallyCentred)) {
        x = area.getCentreX() - width / 2.0f;
    } else if (justification.testFlags(juce::Justification::right)) {
        x = area.getRight() - width;
    }

    const float ascent = font_.getAscent();
    float baseline = area.getCentreY() + (ascent - font_.getDescent()) / 2.0f;
    if (justification.testFlags(juce::Justification::top)) {
        baseline = area.getY() + ascent;
    } else if (justification.testFlags(juce::Justification::bottom)) {
        baseline = area.getBottom() - font_.getDescent();
    }

    line(text, x, baseline).draw(g);
}

} // namespace torvane
