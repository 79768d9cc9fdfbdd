#include <gtest/gtest.h>

#include "ui/ClippedBlit.h"

namespace torvane {
namespace {

juce::Image picture(juce::Image::PixelFormat format, int width, int height) {
    juce::Image image(format, width, height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 7), static_cast<juce::uint8>(y * 5),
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

// Only what the clip reaches is copied, and what is copied is what the whole blit at full opacity
// shows there: over a clip of several pieces, one beyond the picture's edge, one wholly outside it,
// with the graphics moved, for pictures with and without alpha, into targets with and without.
TEST(ClippedBlit, ShowsWhatTheWholeBlitShowsUnderTheSameClip) {
    juce::RectangleList<int> clip;
    clip.add({0, 3, 25, 4});
    clip.add({40, 50, 40, 9});
    clip.add({95, 0, 10, 10});
    clip.add({10, 20, 12, 30});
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
                    int differing = 0;
                    for (int y = 0; y < whole.getHeight(); ++y) {
                        for (int x = 0; x < whole.getWidth(); ++x) {
                            differing += whole.getPixelAt(x, y).getARGB() != clipped.getPixelAt(x, y).getARGB() ? 1 : 0;
                        }
                    }
                    EXPECT_EQ(differing, 0) << blit.what << ": a picture " << (source.getFormat() == juce::Image::RGB ? "without alpha" : "with alpha")
                                            << " into " << (format == juce::Image::ARGB ? "ARGB" : "RGB") << " with the origin at "
                                            << origin.toString();
                }
            }
        }
    }
}

} // namespace
} // namespace torvane
