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

// The target as JUCE's window image is, cleared, under a clip of the given rectangles, after one of the blits.
template <typename Blit>
juce::Image blitted(const juce::RectangleList<int>& clip, juce::Point<int> origin, Blit blit) {
    juce::Image target(juce::Image::ARGB, 120, 90, true);
    juce::Graphics g(target);
    g.fillAll(juce::Colours::darkslategrey);
    g.setOrigin(origin);
    g.reduceClipRegion(clip);
    blit(g);
    return target;
}

// Only what the clip reaches is copied, and what is copied is what the whole blit shows there: over a
// clip of several pieces, one beyond the picture's edge, one wholly outside it, with the graphics moved.
TEST(ClippedBlit, ShowsWhatTheWholeBlitShowsUnderTheSameClip) {
    const auto source = picture(juce::Image::RGB, 60, 70);
    juce::RectangleList<int> clip;
    clip.add({0, 3, 25, 4});
    clip.add({40, 50, 40, 9});
    clip.add({95, 0, 10, 10});
    clip.add({10, 20, 12, 30});
    for (const auto origin : {juce::Point<int>(0, 0), juce::Point<int>(7, 4)}) {
        const auto whole = blitted(clip, origin, [&](juce::Graphics& g) { g.drawImageAt(source, 5, 2); });
        const auto clipped = blitted(clip, origin, [&](juce::Graphics& g) { drawImageWithinClip(g, source, 5, 2); });
        for (int y = 0; y < whole.getHeight(); ++y) {
            for (int x = 0; x < whole.getWidth(); ++x) {
                ASSERT_EQ(whole.getPixelAt(x, y).getARGB(), clipped.getPixelAt(x, y).getARGB())
                    << "at " << x << ", " << y << " with the origin at " << origin.toString();
            }
        }
    }
}

} // namespace
} // namespace torvane
