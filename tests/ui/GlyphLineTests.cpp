#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ui/AppTypography.h"
#include "ui/GlyphLine.h"
#include "ui/TabularFont.h"

namespace torvane {
namespace {

using Draw = std::function<void(juce::Graphics&)>;

enum class Clip { whole, rectangles, path };

// A window's picture (or a layer's), filled from opaque to translucent, with the graphics moved or
// scaled and clipped, after one draw.
juce::Image drawn(juce::Image::PixelFormat format, const juce::AffineTransform& transform, Clip clip, const Draw& draw) {
    juce::Image target(format, 190, 60, true);
    juce::Graphics g(target);
    g.setGradientFill(juce::ColourGradient(juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::orange.withAlpha(0.3f), 190.0f, 60.0f, false));
    g.fillAll();
    g.addTransform(transform);
    if (clip == Clip::rectangles) {
        // Pieces that cut glyphs across and along, one reaching beyond the picture.
        juce::RectangleList<int> pieces;
        pieces.add({0, 0, 37, 60});
        pieces.add({41, 10, 23, 9});
        pieces.add({70, 14, 60, 40});
        pieces.add({140, 0, 80, 17});
        g.reduceClipRegion(pieces);
    } else if (clip == Clip::path) {
        juce::Path shape;
        shape.addEllipse(10.0f, 2.0f, 150.0f, 40.0f);
        g.reduceClipRegion(shape);
    }
    draw(g);
    return target;
}

int differingPixels(const juce::Image& a, const juce::Image& b) {
    const juce::Image::BitmapData pixelsA(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB(b, juce::Image::BitmapData::readOnly);
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        if (std::memcmp(pixelsA.getLinePointer(y), pixelsB.getLinePointer(y), static_cast<std::size_t>(a.getWidth() * pixelsA.pixelStride)) == 0) continue;
        for (int x = 0; x < a.getWidth(); ++x) differing += pixelsA.getPixelColour(x, y) != pixelsB.getPixelColour(x, y) ? 1 : 0;
    }
    return differing;
}

// A line drawn from glyph masks comes out as JUCE draws the same glyphs: in the views' fonts, at
// whole and fractional positions (also starting left of the picture), in dark, light and
// translucent colours, into pictures with and without alpha, moved by whole pixels or not, under
// clips that hold or cut the glyphs, and (where JUCE draws) scaled or under a path; short values
// and lines whose neighbouring glyphs share pixels (blended one over the other) alike. Each line is
// drawn twice, over itself, the second time from the masks kept by the first.
TEST(GlyphLine, DrawsWhatJuceDrawsForTheSameGlyphs) {
    const TabularFont fonts[] = {AppTypography::font(10.0f, FontWeight::medium), AppTypography::font(11.5f, FontWeight::regular),
                                 AppTypography::font(13.0f, FontWeight::bold), AppTypography::font(9.0f, FontWeight::semibold)};
    const juce::String texts[] = {juce::String::fromUTF8("Note On C#4 vel 127, ch 10 \xe2\x80\xa2 0x7F (ok)"), "117",
                                  "AVAWAY /Ty, LT rx ff"};
    const struct {
        const char* what;
        juce::Point<float> at;  // start of the line, on its baseline
    } places[] = {{"at whole pixels", {4.0f, 20.0f}}, {"at fractions", {3.37f, 27.6f}}, {"partly left of the picture", {-9.71f, 40.5f}}};
    const struct {
        const char* what;
        juce::Colour colour;
    } colours[] = {{"dark", juce::Colour(0xff1c2230)},
                   {"white", juce::Colours::white},
                   {"light and translucent", juce::Colour(0xffb6f0c8).withAlpha(0.82f)},
                   {"mid and faint", juce::Colour(0xff6080a0).withAlpha(0.35f)}};
    const struct {
        const char* what;
        juce::AffineTransform transform;
        Clip clip;
    } contexts[] = {{"in place", {}, Clip::whole},
                    {"moved, cut by rectangles", juce::AffineTransform::translation(7.0f, -3.0f), Clip::rectangles},
                    {"cut by rectangles", {}, Clip::rectangles},
                    {"under a path", {}, Clip::path},
                    {"scaled", juce::AffineTransform::scale(1.5f), Clip::rectangles}};
    for (const auto& text : texts) {
        for (const auto format : {juce::Image::ARGB, juce::Image::RGB}) {
            for (const auto& font : fonts) {
                for (const auto& place : places) {
                    for (const auto& colour : colours) {
                        for (const auto& context : contexts) {
                            const auto expected = drawn(format, context.transform, context.clip, [&](juce::Graphics& g) {
                                g.setColour(colour.colour);
                                juce::GlyphArrangement glyphs;
                                font.addLine(glyphs, text, place.at.x, place.at.y);
                                glyphs.draw(g);
                                glyphs.draw(g);
                            });
                            const auto result = drawn(format, context.transform, context.clip, [&](juce::Graphics& g) {
                                g.setColour(colour.colour);
                                const auto line = font.line(text, place.at.x, place.at.y);
                                line.draw(g);
                                line.draw(g);
                            });
                            EXPECT_EQ(differingPixels(result, expected), 0)
                                << text << " in " << font.font().getTypefaceStyle() << " " << font.height() << ", " << place.what << ", " << colour.what << ", "
                                << context.what << ", into " << (format == juce::Image::ARGB ? "ARGB" : "RGB");
                        }
                    }
                }
            }
        }
    }
}

// A clip whose edges pass through a line at every column, as repaints that start or end where a
// glyph's ink does: glyphs cut in the blank columns their tables take beside the ink, or in their
// ink, or in both sides at once, come out as JUCE draws them.
TEST(GlyphLine, ClipEdgesThroughEveryColumnDrawWhatJuceDraws) {
    const TabularFont fonts[] = {AppTypography::font(10.0f, FontWeight::medium), AppTypography::font(9.5f, FontWeight::semibold),
                                 AppTypography::font(13.0f, FontWeight::bold)};
    const juce::String text = "40.336 [9F Wy";
    const struct {
        const char* what;
        juce::Colour colour;
    } colours[] = {{"dark", juce::Colour(0xff1c2230)}, {"light", juce::Colour(0xffb6f0c8)}};
    for (const auto& font : fonts) {
        for (const float start : {2.0f, 2.37f, 2.92f}) {
            for (const auto& colour : colours) {
                const auto line = font.line(text, start, 20.0f);
                const auto width = juce::roundToInt(line.glyphs.back().right()) + 3;
                for (int edge = 0; edge < width; ++edge) {
                    // The columns from the edge on; those before it; a narrow window from it.
                    const juce::Rectangle<int> clips[] = {{edge, 0, 190, 60}, {0, 0, edge, 60}, {edge, 0, 7, 60}};
                    for (const auto& area : clips) {
                        const auto drawnIn = [&](const Draw& draw) {
                            return drawn(juce::Image::ARGB, {}, Clip::whole, [&](juce::Graphics& g) {
                                g.reduceClipRegion(area);
                                g.setColour(colour.colour);
                                draw(g);
                            });
                        };
                        const auto expected = drawnIn([&](juce::Graphics& g) {
                            juce::GlyphArrangement glyphs;
                            font.addLine(glyphs, text, start, 20.0f);
                            glyphs.draw(g);
                        });
                        const auto result = drawnIn([&](juce::Graphics& g) { line.draw(g); });
                        EXPECT_EQ(differingPixels(result, expected), 0)
                            << font.font().getTypefaceStyle() << " " << font.height() << " from " << start << ", " << colour.what << ", clip "
                            << area.toString();
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace torvane
