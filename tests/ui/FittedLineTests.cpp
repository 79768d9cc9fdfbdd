#include <gtest/gtest.h>

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"

namespace torvane {
namespace {

const juce::String ellipsis = juce::String::charToString(0x2026);

TEST(FittedLine, ShrinksEvenlyToItsMinimumThenCutsWithAnEllipsis) {
    const TabularFont font = AppTypography::font(13.0f, FontWeight::bold);
    const juce::String text = "Modulation Wheel";
    const float natural = font.stringWidth(text);

    const auto fits = FittedLine::fit(font, text, natural + 1, 0.72f);
    EXPECT_EQ(fits.text, text);
    EXPECT_FLOAT_EQ(fits.font.height(), font.height());

    // 80 % of the width: shrunk, nothing cut.
    const auto shrunk = FittedLine::fit(font, text, natural * 0.8f, 0.72f);
    EXPECT_EQ(shrunk.text, text);
    EXPECT_LT(shrunk.font.height(), font.height());
    EXPECT_GE(shrunk.font.height(), font.height() * 0.72f - 0.01f);
    EXPECT_LE(shrunk.font.stringWidth(shrunk.text), natural * 0.8f);

    // Half the width: at the minimum scale, then cut at the tail.
    const auto cut = FittedLine::fit(font, text, natural * 0.5f, 0.72f);
    EXPECT_FLOAT_EQ(cut.font.height(), font.height() * 0.72f);
    EXPECT_TRUE(cut.text.endsWith(ellipsis)) << cut.text;
    EXPECT_TRUE(text.startsWith(cut.text.dropLastCharacters(1).trimEnd())) << cut.text;
    EXPECT_LE(cut.font.stringWidth(cut.text), natural * 0.5f);

    // Cut in the middle: both ends stay.
    const auto middle = FittedLine::fit(font, text, natural * 0.5f, 0.72f, FittedLine::Cut::middle);
    EXPECT_TRUE(middle.text.startsWith("M")) << middle.text;
    EXPECT_TRUE(middle.text.endsWith("l")) << middle.text;
    EXPECT_TRUE(middle.text.contains(ellipsis));
    EXPECT_LE(middle.font.stringWidth(middle.text), natural * 0.5f);

    // No room at all: the ellipsis alone; no scale below 1 means cut at once.
    EXPECT_EQ(FittedLine::fit(font, text, 0.0f, 0.72f).text, ellipsis);
    EXPECT_FLOAT_EQ(FittedLine::fit(font, text, natural * 0.9f, 1.0f).font.height(), font.height());
}

} // namespace
} // namespace torvane
