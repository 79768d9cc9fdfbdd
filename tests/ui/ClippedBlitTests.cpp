#include <gtest/gtest.h>

#include "ui/ClippedBlit.h"

namespace torvane {
namespace {

juce::Image picture(juce::Image::PixelFormat format, int width, int height, int shift = 0) {
    juce::Image image(format, width, height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 7 + shift), static_cast<juce::uint8>(y * 5 + 3 * shift),
                                                static_cast<juce::uint8>(x + y), static_cast<juce::uint8>(255)));
        }
    }
    return image;
}

// The target as JUCE's window image is (or a picture without alpha), cleared, under a clip of the
// given rectangles, with its opacity lowered, after one of the blits.
template <typename Blit>
juce::Image blitted(juce::Image::PixelFormat format, const juce::RectangleList<int>& clip, juce::Point<int> origin, Blit blit) {
    juce::Image target(format, 120, 90, true);
    juce::Graphics g(target);
    g.fillAll(juce::Colours::darkslategrey);
    g.setOrigin(origin);
    g.reduceClipRegion(clip);
    g.setOpacity(0.5f);
    blit(g);
    return target;
}

int pixelsDiffering(const juce::Image& a, const juce::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) differing += a.getPixelAt(x, y).getARGB() != b.getPixelAt(x, y).getARGB() ? 1 : 0;
    }
    return differing;
}

// Rectangles kept apart as given, though some meet side by side (as a window's repaint areas are
// cut where they meet).
juce::RectangleList<int> rectangles(std::initializer_list<juce::Rectangle<int>> list) {
    juce::RectangleList<int> clip;
    for (const auto& rectangle : list) clip.addWithoutMerging(rectangle);
    return clip;
}

// Clips of several pieces: one beyond the picture's edge, one wholly outside it; and pieces meeting
// side by side over rows partly the same, across a picture's edge and within it, and a column apart.
const juce::RectangleList<int> clips[] = {
    rectangles({{0, 3, 25, 4}, {40, 50, 40, 9}, {95, 0, 10, 10}, {10, 20, 12, 30}}),
    rectangles({{0, 10, 20, 30}, {20, 5, 3, 50}, {23, 12, 30, 10}, {23, 22, 20, 20}, {44, 22, 1, 60}, {45, 30, 50, 2}, {60, 40, 5, 40}}),
};

// Only what the clip reaches is copied, and what is copied is what the whole blit at full opacity
// shows there: over clips of several pieces, with the graphics moved, for pictures with and without
// alpha, into targets with and without.
TEST(ClippedBlit, ShowsWhatTheWholeBlitShowsUnderTheSameClip) {
  for (const auto& clip : clips) {
    const juce::Image sources[] = {picture(juce::Image::RGB, 60, 70), opaqueImageForCopying(picture(juce::Image::RGB, 60, 70))};
    const struct {
        const char* what;
        void (*blit)(juce::Graphics&, const juce::Image&, int, int);
    } blits[] = {{"drawImageWithinClip",
                  [](juce::Graphics& g, const juce::Image& image, int x, int y) {
                      g.setOpacity(1.0f);
                      drawImageWithinClip(g, image, x, y);
                  }},
                 {"copyOpaqueImageWithinClip", copyOpaqueImageWithinClip}};
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB}) {
        for (const auto& source : sources) {
            for (const auto origin : {juce::Point<int>(0, 0), juce::Point<int>(7, 4)}) {
                const auto whole = blitted(format, clip, origin, [&](juce::Graphics& g) {
                    g.setOpacity(1.0f);
                    g.drawImageAt(source, 5, 2);
                });
                for (const auto& blit : blits) {
                    const auto clipped = blitted(format, clip, origin, [&](juce::Graphics& g) { blit.blit(g, source, 5, 2); });
                    EXPECT_EQ(pixelsDiffering(whole, clipped), 0) << blit.what << ": a picture " << (source.getFormat() == juce::Image::RGB ? "without alpha" : "with alpha")
                                            << " into " << (format == juce::Image::ARGB ? "ARGB" : "RGB") << " with the origin at "
                                            << origin.toString() << ", clip " << (&clip - clips);
                }
            }
        }
    }
  }
}

// Pictures copied together show, pixel by pixel, the first of them that covers it, as each drawn in
// turn with the earlier ones' areas left out of the clip: overlapping pictures, one reaching past the
// target's edge, under clips of several pieces, with the graphics moved.
TEST(ClippedBlit, PicturesCopiedTogetherShowWhatEachDrawnInTurnShows) {
    const auto a = opaqueImageForCopying(picture(juce::Image::RGB, 40, 60));
    const auto b = opaqueImageForCopying(picture(juce::Image::RGB, 30, 20, 90));
    const auto c = opaqueImageForCopying(picture(juce::Image::RGB, 70, 15, 170));
    const PlacedImage placed[] = {{&b, {20, 10}}, {&a, {5, 2}}, {&c, {10, 40}}, {&a, {100, 60}}};
    for (const auto& clip : clips) {
        for (const auto origin : {juce::Point<int>(0, 0), juce::Point<int>(7, 4)}) {
            const auto inTurn = blitted(juce::Image::ARGB, clip, origin, [&](juce::Graphics& g) {
                g.setOpacity(1.0f);
                for (const auto& image : placed) {
                    g.drawImageAt(*image.image, image.at.x, image.at.y);
                    g.excludeClipRegion(image.image->getBounds() + image.at);
                }
            });
            const auto together = blitted(juce::Image::ARGB, clip, origin, [&](juce::Graphics& g) { EXPECT_TRUE(copyOpaqueImagesStraight(g, placed)); });
            EXPECT_EQ(pixelsDiffering(inTurn, together), 0) << "clip " << (&clip - clips) << ", origin " << origin.toString();
        }
    }
    // A picture without alpha is not copied together: nothing is drawn.
    const auto rgb = picture(juce::Image::RGB, 10, 10);
    const PlacedImage withRGB[] = {{&a, {0, 0}}, {&rgb, {50, 50}}};
    const auto untouched = blitted(juce::Image::ARGB, clips[0], {}, [](juce::Graphics&) {});
    const auto tried = blitted(juce::Image::ARGB, clips[0], {}, [&](juce::Graphics& g) { EXPECT_FALSE(copyOpaqueImagesStraight(g, withRGB)); });
    EXPECT_EQ(pixelsDiffering(untouched, tried), 0);
}

} // namespace
} // namespace torvane
