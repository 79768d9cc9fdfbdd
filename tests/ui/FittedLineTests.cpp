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

// Drawing a text fitted at once paints what drawing the fitted line paints, whether the text fits
// at full size (by a hair, too), shrinks, is cut at its tail or middle, or is empty.
TEST(FittedLine, DrawFittedPaintsWhatTheFittedLineDraws) {
    const TabularFont font = AppTypography::font(13.0f, FontWeight::bold);
    const juce::String text = "Modulation Wheel 127";
    const float natural = font.stringWidth(text);
    struct Case {
        juce::String text;
        float width;
        FittedLine::Cut cut;
    };
    const Case cases[] = {{text, natural + 10.0f, FittedLine::Cut::tail}, {text, natural - 0.04f, FittedLine::Cut::tail},
                          {text, natural * 0.8f, FittedLine::Cut::tail},  {text, natural * 0.5f, FittedLine::Cut::tail},
                          {text, natural * 0.5f, FittedLine::Cut::middle}, {{}, 40.0f, FittedLine::Cut::tail}};
    const auto paint = [](const auto& draw) {
        juce::Image image(juce::Image::ARGB, 160, 24, true);
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        draw(g);
        return image;
    };
    for (const auto& each : cases) {
        const juce::Rectangle<float> area(3.3f, 2.0f, each.width, 18.0f);
        const auto justification = juce::Justification::centredRight;
        const auto fitted = paint([&](juce::Graphics& g) {
            FittedLine::fit(font, each.text, area.getWidth(), 0.72f, each.cut).draw(g, area, justification);
        });
        const auto atOnce = paint([&](juce::Graphics& g) {
            FittedLine::drawFitted(g, font, each.text, area, justification, 0.72f, each.cut);
        });
        bool same = true;
        for (int y = 0; y < fitted.getHeight(); ++y) {
            for (int x = 0; x < fitted.getWidth(); ++x) same = same && fitted.getPixelAt(x, y) == atOnce.getPixelAt(x, y);
        }
        EXPECT_TRUE(same) << "width " << each.width;
    }
}

} // namespace
} // namespace torvane
