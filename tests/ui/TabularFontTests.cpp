#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <thread>
#include <vector>

#include "ui/AppTypography.h"
#include "ui/TabularFont.h"

namespace torvane {
namespace {

// What a font makes of a text: its width and where its glyphs go, from a given x and baseline.
struct Measured {
    float width = 0.0f;
    std::vector<float> lefts, rights, baselines;
    std::vector<int> numbers;      // of the drawn glyphs
    juce::String arrangedCharacters;  // of all glyphs, as a juce::GlyphArrangement holds them

    friend bool operator==(const Measured&, const Measured&) = default;
};

Measured measured(const TabularFont& font, const juce::String& text) {
    Measured m;
    m.width = font.stringWidth(text);
    const auto line = font.line(text, 3.3f, 17.0f);
    m.baselines.push_back(line.baseline);
    for (const auto& glyph : line.glyphs) {
        m.numbers.push_back(glyph.number);
        m.lefts.push_back(glyph.x);
        m.rights.push_back(glyph.right());
    }
    juce::GlyphArrangement arrangement;
    font.addLine(arrangement, text, 3.3f, 17.0f);
    for (const auto& glyph : arrangement) {
        m.arrangedCharacters += juce::String::charToString(glyph.getCharacter());
        m.lefts.push_back(glyph.getLeft());
        m.rights.push_back(glyph.getRight());
        m.baselines.push_back(glyph.getBaselineY());
    }
    return m;
}

// Layouts are kept on the message thread, for all fonts: a text met again in a font that differs
// from the one that laid it out only in its typeface, height, horizontal scale or extra kerning is
// laid out as in a font that never met it (as on another thread, where nothing is kept), also
// after more texts than are kept have pushed its layout out.
TEST(TabularFont, KeepsEachFontsOwnLayoutOfAText) {
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::Font base = AppTypography::font(11.0f, FontWeight::medium).font();
    const TabularFont fonts[] = {TabularFont(base),
                                 AppTypography::font(11.0f, FontWeight::bold),
                                 TabularFont(base.withHeight(11.5f)),
                                 TabularFont(base.withHorizontalScale(0.9f)),
                                 TabularFont(base.withExtraKerningFactor(0.05f)),
                                 TabularFont()};
    const juce::String texts[] = {"CC 74  127", juce::String::fromUTF8("+1.25 st \xe2\x80\xa2 Wide"), "", " 0 "};

    // Each font and text measured where nothing is kept.
    std::vector<Measured> fresh;
    std::thread([&] {
        for (const auto& font : fonts) {
            for (const auto& text : texts) fresh.push_back(measured(font, text));
        }
    }).join();
    for (std::size_t i = 1; i < std::size(fonts); ++i) {
        EXPECT_NE(fresh[i * std::size(texts)], fresh[0]) << "font " << i << " lays out as the first: it shows nothing";
    }

    for (int round = 0; round < 2; ++round) {
        std::size_t at = 0;
        for (const auto& font : fonts) {
            for (const auto& text : texts) EXPECT_EQ(measured(font, text), fresh[at++]) << "round " << round << ", font " << at / std::size(texts) << ", \"" << text << "\"";
        }
        // Enough other texts to push every kept layout out.
        for (int i = 0; i < 5000; ++i) fonts[0].stringWidth(juce::String(i) + "x");
    }
}

} // namespace
} // namespace torvane
