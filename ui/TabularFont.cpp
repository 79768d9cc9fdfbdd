#include "ui/TabularFont.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "ui/RecentlyUsed.h"

namespace torvane {
namespace {

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }
// Characters JUCE lays out as whitespace: they draw nothing.
bool isBlank(juce::juce_wchar c) { return c == 0xa0 || juce::CharacterFunctions::isWhitespace(c); }

// A glyph as the font lays out a text: the character it stands for, its number in the typeface and
// its advance, before digits are put in cells.
struct LaidOutGlyph {
    juce::juce_wchar character = 0;
    int number = 0;
    float advance = 0.0f;
};
using LaidOutText = std::vector<LaidOutGlyph>;

LaidOutText layOutText(const juce::Font& font, const juce::String& text) {
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    font.getGlyphPositions(text, glyphNumbers, offsets);

    LaidOutText glyphs;
    glyphs.reserve(static_cast<std::size_t>(glyphNumbers.size()));
    auto character = text.getCharPointer();
    for (int i = 0; i < glyphNumbers.size(); ++i) {
        glyphs.push_back({character.getAndAdvance(), glyphNumbers[i], offsets[i + 1] - offsets[i]});
    }
    return glyphs;
}

// Everything a font's layout of a text depends on: its typeface, height, horizontal scale and
// extra kerning.
struct LayoutKey {
    const juce::Typeface* typeface = nullptr;
    float height = 0.0f;
    float horizontalScale = 1.0f;
    float kerning = 0.0f;
    juce::String text;
    bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const {
        auto seed = hashMixed(key.text.hash(), std::hash<const void*>{}(key.typeface));
        seed = hashMixed(seed, std::bit_cast<std::uint32_t>(key.height));
        seed = hashMixed(seed, std::bit_cast<std::uint32_t>(key.horizontalScale));
        return hashMixed(seed, std::bit_cast<std::uint32_t>(key.kerning));
    }
};

struct KeptLayout {
    juce::Typeface::Ptr typeface;  // kept alive: no other typeface takes its address in a key
    LaidOutText glyphs;
};

// Texts' layouts, kept: views draw the same texts again and again, and only their places change.
// A bounded number of them, the least recently used dropped first; message thread only.
class LayoutStore : private juce::DeletedAtShutdown {
public:
    static LayoutStore& instance() {
        if (instance_ == nullptr) instance_ = new LayoutStore();
        return *instance_;
    }
    ~LayoutStore() override { instance_ = nullptr; }

    const LaidOutText& of(const juce::Font& font, const juce::String& text) {
        auto typeface = font.getTypefacePtr();
        LayoutKey key{typeface.get(), font.getHeight(), font.getHorizontalScale(), font.getExtraKerningFactor(), text};
        if (auto* found = texts_.find(key)) return found->glyphs;
        return texts_.add(key, KeptLayout{std::move(typeface), layOutText(font, text)}).glyphs;
    }

private:
    LayoutStore() = default;

    static inline LayoutStore* instance_ = nullptr;
    // The texts of a few views' worth of values.
    RecentlyUsed<LayoutKey, KeptLayout, LayoutKeyHash> texts_{2048};
};

// The text's layout: the kept one on the message thread, else one made into `made`.
const LaidOutText& laidOut(const juce::Font& font, const juce::String& text, LaidOutText& made) {
    if (juce::MessageManager::existsAndIsCurrentThread()) return LayoutStore::instance().of(font, text);
    made = layOutText(font, text);
    return made;
}

// Calls put(character, glyph number, left edge, advance) for each glyph of the line from x, digits
// centred in cells of the given width.
template <class Put>
void place(const LaidOutText& glyphs, float digitCellWidth, float x, Put&& put) {
    float cursor = x;
    for (const auto& glyph : glyphs) {
        if (isDigit(glyph.character)) {
            put(glyph.character, glyph.number, cursor + (digitCellWidth - glyph.advance) / 2.0f, glyph.advance);
            cursor += digitCellWidth;
        } else {
            put(glyph.character, glyph.number, cursor, glyph.advance);
            cursor += glyph.advance;
        }
    }
}

float widthOf(const LaidOutText& glyphs, float digitCellWidth) {
    float width = 0.0f;
    for (const auto& glyph : glyphs) width += isDigit(glyph.character) ? digitCellWidth : glyph.advance;
    return width;
}

// The glyphs of the line drawn (blank ones left out), placed from x.
void placeDrawn(const LaidOutText& glyphs, float digitCellWidth, float x, std::vector<GlyphLine::Glyph>& drawn) {
    drawn.clear();
    drawn.reserve(glyphs.size());
    place(glyphs, digitCellWidth, x, [&](juce::juce_wchar c, int glyph, float left, float advance) {
        if (!isBlank(c)) drawn.push_back({glyph, left, advance});
    });
}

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

void TabularFont::addLine(juce::GlyphArrangement& glyphs, const juce::String& text, float x,
                          float baselineY) const {
    LaidOutText made;
    place(laidOut(font_, text, made), digitCellWidth_, x, [&](juce::juce_wchar c, int glyph, float left, float advance) {
        glyphs.addGlyph({font_, c, glyph, left, baselineY, advance, isBlank(c)});
    });
}

GlyphLine TabularFont::line(const juce::String& text, float x, float baselineY) const {
    LaidOutText made;
    GlyphLine line{font_, baselineY, {}};
    placeDrawn(laidOut(font_, text, made), digitCellWidth_, x, line.glyphs);
    return line;
}

float TabularFont::stringWidth(const juce::String& text) const {
    LaidOutText made;
    return widthOf(laidOut(font_, text, made), digitCellWidth_);
}

void TabularFont::drawText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           juce::Justification justification) const {
    drawTextNoWiderThan(g, text, area, justification, std::numeric_limits<float>::infinity());
}

bool TabularFont::drawTextNoWiderThan(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                      juce::Justification justification, float widest) const {
    LaidOutText made;
    const auto& glyphs = laidOut(font_, text, made);
    const float width = widthOf(glyphs, digitCellWidth_);
    if (width > widest) return false;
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

    // The glyphs placed in storage kept for the next line: a line drawn takes no allocation.
    thread_local std::vector<GlyphLine::Glyph> kept;
    GlyphLine line{font_, baseline, std::exchange(kept, {})};
    placeDrawn(glyphs, digitCellWidth_, x, line.glyphs);
    line.draw(g);
    kept = std::move(line.glyphs);
    return true;
}

} // namespace torvane
