/*
 * Compares card frames painted through CardFrameImages with the same glow and border stroked
 * directly. Both are rendered over an identical gradient, so a difference between the two images
 * comes from the frame alone. The looks vary accent, opacity and glow radius, and the cases vary
 * card size and pixel scale. A last test counts the pictures drawn, to show that a repeated look
 * reuses them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audiounit/panels/CardFrameImages.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane {
namespace {

// Room around the card for its glow, in card units. It is at least as large as the biggest glow
// radius in looks(), and the same value is handed to paintGlow and paintBorder.
constexpr float margin = 10.0f;
constexpr float corner = 9.0f;

struct Case {
    const char* what;
    float width, height, scale;
};

// The panel's gradient under a card, as the card's repaint starts from it.
juce::Image render(const Case& c, const std::function<void(juce::Graphics&, juce::Rectangle<float>)>& frame) {
    // Rounded up so that a partly covered last pixel is kept: a width of 117.6 needs 137.6 pixels,
    // hence 138, and at scale 2 it needs 275.2, hence 276.
    juce::Image image(juce::Image::ARGB, static_cast<int>(std::ceil((c.width + 2 * margin) * c.scale)),
                      static_cast<int>(std::ceil((c.height + 2 * margin) * c.scale)), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(c.scale));
    g.setGradientFill(juce::ColourGradient(MIDIPalette::dark095(), 0.0f, 0.0f, MIDIPalette::dark056(), c.width, c.height, false));
    g.fillAll();
    // Added after the scale, so the margin is scaled too: 10 units are 20 pixels at scale 2. The
    // gradient is filled before this and therefore covers the margin as well.
    g.addTransform(juce::AffineTransform::translation(margin, margin));
    frame(g, {0.0f, 0.0f, c.width, c.height});
    return image;
}

// The largest difference in a single channel, alpha included, over the whole picture. Both images
// must have the same size, as the loops take their bounds from the first.
int largestDifference(const juce::Image& a, const juce::Image& b) {
    int largest = 0;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly), db(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const auto pa = da.getPixelColour(x, y), pb = db.getPixelColour(x, y);
            largest = std::max({largest, std::abs(pa.getRed() - pb.getRed()), std::abs(pa.getGreen() - pb.getGreen()),
                                std::abs(pa.getBlue() - pb.getBlue()), std::abs(pa.getAlpha() - pb.getAlpha())});
        }
    }
    return largest;
}

std::vector<MonitorCardStyle> looks() {
    std::vector<MonitorCardStyle> styles;
    for (const auto accent : {MIDIPalette::green086(), MIDIPalette::green100()}) {
        // Every seven-bit value's intensity, and some between them.
        for (double intensity = 0.0; intensity <= 1.0; intensity += 1.0 / 127.0 * 3.7) {
            // Border opacity, glow opacity and glow radius grow together with the intensity, from
            // 0.36, 0.16 and 5 at zero, so each step is a look of its own.
            styles.push_back({withOpacity(accent, 0.105), withOpacity(accent, 0.36 + 0.3 * intensity), 1.05f,
                              withOpacity(accent, 0.16 + 0.22 * intensity), static_cast<float>(5.0 + 5.0 * intensity), 1.0f});
        }
        styles.push_back({withOpacity(accent, 0.135), withOpacity(accent, 0.62), 1.15f, withOpacity(accent, 0.22), 8.0f, 1.0f});
    }
    styles.push_back({juce::Colours::black.withAlpha(0.17f), juce::Colours::white.withAlpha(0.095f), 0.8f, juce::Colours::transparentBlack, 0.0f, 1.0f});
    // An overall opacity below 1 checks that the copied frame is faded as the stroked one is
    // through withMultipliedAlpha.
    styles.push_back({juce::Colours::black.withAlpha(0.13f), juce::Colours::white.withAlpha(0.065f), 0.8f, juce::Colours::transparentBlack, 0.0f, 0.84f});
    return styles;
}

// The copied glow and border of a card are the stroked ones, pixel for pixel within 2/255, for
// tall and short cards, fractional widths and a doubled pixel scale.
TEST(CardFrameImages, CopiedFramesMatchTheStrokedOnes) {
    const Case cases[] = {{"tall column", 132.0f, 640.0f, 1.0f},
                          {"fractional width", 117.6f, 503.0f, 1.0f},
                          {"shorter than its corners twice", 90.0f, 30.0f, 1.0f},
                          {"doubled scale", 117.6f, 300.0f, 2.0f}};
    for (const auto& c : cases) {
        // One object serves all looks of a case, so a picture kept for one look and wrongly reused
        // for another would show up as a difference.
        CardFrameImages frames;
        int worst = 0;
        for (const auto& style : looks()) {
            const auto stroked = render(c, [&](juce::Graphics& g, juce::Rectangle<float> card) {
                paintCardGlow(g, card, corner, style.glow.withMultipliedAlpha(style.opacity), style.glowRadius);
                g.setColour(style.border.withMultipliedAlpha(style.opacity));
                // A stroke is centred on its path, so the rectangle is inset by half the border
                // width to keep the line inside the card: 0.525 for a width of 1.05.
                g.drawRoundedRectangle(card.reduced(style.borderWidth / 2.0f), corner, style.borderWidth);
            });
            const auto copied = render(c, [&](juce::Graphics& g, juce::Rectangle<float> card) {
                frames.paintGlow(g, card, corner, style, margin);
                frames.paintBorder(g, card, corner, style, margin);
            });
            worst = std::max(worst, largestDifference(stroked, copied));
        }
        EXPECT_LE(worst, 2) << c.what;
    }
}

TEST(CardFrameImages, ALookSeenBeforeIsCopiedNotDrawnAgain) {
    CardFrameImages frames;
    const Case c{"column", 132.0f, 640.0f, 1.0f};
    // Taken by value, because the vector returned by looks() is gone after this statement.
    const auto style = looks().front();
    const auto paint = [&] {
        render(c, [&](juce::Graphics& g, juce::Rectangle<float> card) {
            frames.paintGlow(g, card, corner, style, margin);
            frames.paintBorder(g, card, corner, style, margin);
        });
    };
    paint();
    // One picture for the glow and one for the border. The second paint goes into a new image yet
    // leaves the count at 2, so the pictures are kept in frames and not in the target.
    EXPECT_EQ(frames.picturesDrawn(), 2);
    paint();
    EXPECT_EQ(frames.picturesDrawn(), 2);
}

} // namespace
} // namespace torvane
