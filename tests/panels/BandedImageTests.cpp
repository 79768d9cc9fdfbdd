#include <gtest/gtest.h>

#include <functional>

#include "audiounit/panels/BandedImage.h"

namespace torvane {
namespace {

// A picture with every kind of pixel a card's pictures hold: opaque, half covered and transparent
// (the last column and row), or all opaque.
juce::Image picture(juce::Image::PixelFormat format, bool opaque) {
    juce::Image image(format, 60, 70, true);
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const auto alpha = opaque ? 255 : x == image.getWidth() - 1 || y == image.getHeight() - 1 ? 0 : (x * 11 + y * 3) % 256;
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 7), static_cast<juce::uint8>(y * 5), static_cast<juce::uint8>(x + y),
                                                static_cast<juce::uint8>(alpha)));
        }
    }
    return image;
}

using Draw = std::function<void(juce::Graphics&)>;

// A window's picture (or a picture of a card's look), filled from opaque to translucent, under a clip of several pieces (one
// beyond the picture's edge, one wholly outside it, rows of several widths), or under a clip that is not a list of
// rectangles, with the graphics moved or scaled, after one draw.
juce::Image drawn(juce::Image::PixelFormat format, const juce::AffineTransform& transform, bool pathClip, bool colourFill, const Draw& draw) {
    juce::Image target(format, 130, 100, true);
    juce::Graphics g(target);
    g.setGradientFill(juce::ColourGradient(juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::orange.withAlpha(0.3f), 130.0f, 100.0f, false));
    g.fillAll();
    g.addTransform(transform);
    if (pathClip) {
        juce::Path shape;
        shape.addEllipse(3.0f, 2.0f, 70.0f, 60.0f);
        g.reduceClipRegion(shape);
    } else {
        juce::RectangleList<int> clip;
        clip.add({0, 3, 25, 4});
        clip.add({40, 50, 40, 9});
        clip.add({95, 0, 10, 10});
        clip.add({10, 20, 12, 30});
        clip.add({28, 62, 7, 6});  // rows of seven pixels: four at a time, then two, then one
        g.reduceClipRegion(clip);
    }
    // The draws are at full opacity whatever the graphics' opacity; a gradient left as the fill keeps
    // them from putting pixels straight into the target.
    if (colourFill) {
        g.setColour(juce::Colours::white.withAlpha(0.6f));
    } else {
        g.setOpacity(0.6f);
    }
    draw(g);
    return target;
}

// Put straight into the target or drawn by JUCE, a picture comes out as JUCE's own draw at full
// opacity makes it: in a window's picture and in pictures without alpha, moved by whole pixels or
// not, scaled, under clips JUCE keeps as rectangles and under others.
TEST(BandedImage, DrawsWhatJuceDrawsUnderTheSameClip) {
    struct Source {
        const char* what;
        juce::Image image;
        bool opaque;
    };
    const Source sources[] = {{"translucent", picture(juce::Image::ARGB, false), false},
                              {"without alpha", picture(juce::Image::RGB, true), true},
                              {"opaque", opaqueImageForCopying(picture(juce::Image::RGB, true)), true}};
    const struct {
        const char* what;
        juce::AffineTransform transform;
        juce::Point<float> origin;
        float scale;  // the picture's pixels per unit, as the graphics' scale
    } placements[] = {{"in place", {}, {5.0f, 2.0f}, 1.0f},
                      {"moved", juce::AffineTransform::translation(7.0f, 4.0f), {5.0f, 2.0f}, 1.0f},
                      {"at a fraction of a pixel", {}, {5.5f, 2.25f}, 1.0f},
                      {"scaled", juce::AffineTransform::scale(2.0f), {5.0f, 2.0f}, 2.0f}};
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB}) {
        for (const auto& source : sources) {
            for (const auto& placement : placements) {
                for (const auto& [pathClip, colourFill] : {std::pair(false, true), std::pair(false, false), std::pair(true, true), std::pair(true, false)}) {
                    const auto origin = placement.origin;
                    const float scale = placement.scale;
                    const auto expected = drawn(format, placement.transform, pathClip, colourFill, [&](juce::Graphics& g) {
                        g.setOpacity(1.0f);
                        g.drawImageTransformed(source.image, juce::AffineTransform::scale(1.0f / scale).translated(origin));
                    });
                    std::vector<std::pair<const char*, Draw>> draws{
                        {"drawImageWithinClip", [&](juce::Graphics& g) { drawImageWithinClip(g, source.image, scale, origin); }}};
                    if (source.opaque) {
                        draws.emplace_back("copyOpaqueImageWithinClip", [&](juce::Graphics& g) { copyOpaqueImageWithinClip(g, source.image, scale, origin); });
                    }
                    if (scale == 1.0f && origin.toInt().toFloat() == origin) {
                        draws.emplace_back("drawImageAtWithinClip", [&](juce::Graphics& g) {
                            g.setOpacity(1.0f);
                            drawImageAtWithinClip(g, source.image, origin.toInt());
                        });
                    }
                    for (const auto& [name, draw] : draws) {
                        const auto result = drawn(format, placement.transform, pathClip, colourFill, draw);
                        int differing = 0;
                        for (int y = 0; y < result.getHeight(); ++y) {
                            for (int x = 0; x < result.getWidth(); ++x) {
                                differing += result.getPixelAt(x, y).getARGB() != expected.getPixelAt(x, y).getARGB() ? 1 : 0;
                            }
                        }
                        EXPECT_EQ(differing, 0) << name << ": a " << source.what << " picture " << placement.what << " into "
                                                << (format == juce::Image::ARGB ? "ARGB" : "RGB") << (pathClip ? " under a path" : "") << (colourFill ? "" : " with a gradient fill");
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace torvane
