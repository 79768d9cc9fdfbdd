/*
 * Checks that a typeface can be built directly from font bytes in memory, and that bytes which are
 * not a whole font give a null pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/EmbeddedTypeface.h"
#include "ui/FontResources.h"

namespace torvane {
namespace {

// Returns a view, not a copy. A missing file fails the test and yields an empty span.
std::span<const std::uint8_t> interSemiBold() {
    const auto data = embeddedFontResources().find("Inter-SemiBold", "otf");
    EXPECT_TRUE(data.has_value());
    return data.value_or(std::span<const std::uint8_t>{});
}

TEST(EmbeddedTypeface, ReadsTheFaceFromMemory) {
    const auto typeface = EmbeddedTypeface::create(interSemiBold());
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), "Inter");
    EXPECT_EQ(typeface->getStyle(), "Semi Bold");
    // JUCE measures both as parts of the font height, so they add up to 1.
    EXPECT_NEAR(typeface->getAscent() + typeface->getDescent(), 1.0f, 1e-6f);

    const juce::Font font = juce::Font(typeface).withHeight(20.0f);
    juce::Path outline;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "H", 0.0f, 0.0f);
    glyphs.createPath(outline);
    const auto bounds = outline.getBounds();
    EXPECT_GT(bounds.getWidth(), 5.0f);
    EXPECT_LT(bounds.getY(), -10.0f);  // above the baseline
    // An H stands on the baseline at y 0.
    EXPECT_NEAR(bounds.getBottom(), 0.0f, 0.01f);
}

TEST(EmbeddedTypeface, RefusesWhatIsNoFont) {
    EXPECT_EQ(EmbeddedTypeface::create({}), nullptr);
    const std::vector<std::uint8_t> noise(2048, 0x5a);
    EXPECT_EQ(EmbeddedTypeface::create(noise), nullptr);
    const auto font = interSemiBold();
    // Begins like a real font but is cut to an eighth, so a valid start is not enough.
    EXPECT_EQ(EmbeddedTypeface::create(font.first(font.size() / 8)), nullptr);
}

} // namespace
} // namespace torvane
