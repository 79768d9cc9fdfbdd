#include <gtest/gtest.h>

#include "ui/SmallFills.h"

namespace torvane {
namespace {

// A window's picture over a gradient, under a clip of a tall area and pieces that cut through the
// shapes, with the graphics moved and maybe scaled, after the shapes' fills.
template <typename Fill>
juce::Image filled(const juce::AffineTransform& transform, Fill fill, juce::Image::PixelFormat format = juce::Image::ARGB) {
    juce::Image target(format, 90, 160, true);
    juce::Graphics g(target);
    g.setGradientFill(juce::ColourGradient(juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::orange, 90.0f, 160.0f, false));
    g.fillAll();
    g.addTransform(transform);
    juce::RectangleList<int> clip;
    clip.add({2, 2, 40, 150});
    clip.add({50, 11, 30, 3});   // through the bars and markers
    clip.add({60, 30, 4, 100});  // through a column
    g.reduceClipRegion(clip);
    fill(g);
    return target;
}

// Small shapes filled with the clip cut down to their bounds show the very pixels they show under
// the whole clip: capsules, markers and dots at fractions of a pixel, translucent and opaque, where
// they lie wholly in the clip and where the clip cuts them, with the graphics moved or scaled.
TEST(SmallFills, FillWithinBoundsShowsWhatTheFillShowsUnderTheWholeClip) {
    struct Shape {
        juce::Rectangle<float> bounds;
        float corner;  // negative: an ellipse
        juce::Colour colour;
    };
    const Shape shapes[] = {{{5.3f, 10.6f, 30.25f, 4.0f}, 2.0f, juce::Colours::limegreen},
                            {{52.5f, 9.75f, 20.5f, 5.5f}, 2.75f, juce::Colours::white.withAlpha(0.4f)},
                            {{6.0f, 40.0f, 3.0f, 11.2f}, 1.5f, juce::Colours::orchid},
                            {{58.8f, 60.1f, 6.0f, 6.0f}, -1.0f, juce::Colours::aqua.withAlpha(0.7f)},
                            {{20.1f, 120.4f, 5.0f, 5.0f}, -1.0f, juce::Colours::red}};
    const auto fillShape = [](juce::Graphics& g, const Shape& shape) {
        g.setColour(shape.colour);
        if (shape.corner < 0.0f) {
            g.fillEllipse(shape.bounds);
        } else {
            g.fillRoundedRectangle(shape.bounds, shape.corner);
        }
    };
    for (const auto& transform : {juce::AffineTransform::translation(3.0f, 1.0f), juce::AffineTransform::scale(1.5f)}) {
        const auto whole = filled(transform, [&](juce::Graphics& g) {
            for (const auto& shape : shapes) fillShape(g, shape);
        });
        const auto cut = filled(transform, [&](juce::Graphics& g) {
            for (const auto& shape : shapes) fillWithinBounds(g, shape.bounds, [&] { fillShape(g, shape); });
        });
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y) {
            for (int x = 0; x < whole.getWidth(); ++x) differing += whole.getPixelAt(x, y) != cut.getPixelAt(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << (transform.isOnlyTranslation() ? "moved" : "scaled");
    }
}

int differingPixels(const juce::Image& a, const juce::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    }
    return differing;
}

// Rounded rectangles blended from their kept levels show the pixels JUCE's fill shows, filled again
// at the same place in other colours (the levels reused) and at other offsets in the picture, whole
// in the clip or cut by it, translucent and opaque, into ARGB and RGB pictures, moved or scaled.
TEST(SmallFills, KeptLevelsOfARoundedRectangleShowWhatItsFillShows) {
    struct Shape {
        juce::Rectangle<float> bounds;
        float corner;
        juce::Colour colour;
    };
    const Shape shapes[] = {{{5.3f, 10.6f, 30.25f, 4.0f}, 2.0f, juce::Colours::limegreen},
                            {{52.5f, 9.75f, 20.5f, 5.5f}, 2.75f, juce::Colours::white.withAlpha(0.4f)},
                            {{6.0f, 40.0f, 3.0f, 11.2f}, 1.5f, juce::Colours::orchid},
                            {{6.0f, 40.0f, 3.0f, 11.2f}, 1.5f, juce::Colours::gold.withAlpha(0.95f)},
                            {{8.7f, 70.35f, 3.0f, 8.0f}, 1.5f, juce::Colours::white.withAlpha(0.12f)},
                            {{58.8f, 60.1f, 6.0f, 6.0f}, 3.0f, juce::Colours::aqua.withAlpha(0.7f)},
                            {{20.1f, 120.4f, 25.0f, 5.0f}, 2.5f, juce::Colours::red}};
    const juce::AffineTransform transforms[] = {juce::AffineTransform::translation(3.0f, 1.0f),
                                                juce::AffineTransform::translation(4.0f, 2.0f),
                                                juce::AffineTransform::scale(1.5f)};
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB}) {
        for (const auto& transform : transforms) {
            // Twice over: the second time from the levels kept the first.
            for (int pass = 0; pass < 2; ++pass) {
                const auto juces = filled(
                    transform,
                    [&](juce::Graphics& g) {
                        for (const auto& shape : shapes) {
                            g.setColour(shape.colour);
                            fillWithinBounds(g, shape.bounds, [&] { g.fillRoundedRectangle(shape.bounds, shape.corner); });
                        }
                    },
                    format);
                const auto kept = filled(
                    transform,
                    [&](juce::Graphics& g) {
                        for (const auto& shape : shapes) {
                            g.setColour(shape.colour);
                            fillSmallRoundedRectangle(g, shape.bounds, shape.corner);
                        }
                    },
                    format);
                EXPECT_EQ(differingPixels(juces, kept), 0)
                    << (format == juce::Image::ARGB ? "ARGB" : "RGB") << ", transform " << transform.mat02 << ","
                    << transform.mat12 << " scale " << transform.mat00 << ", pass " << pass;
            }
        }
    }
}

} // namespace
} // namespace torvane
