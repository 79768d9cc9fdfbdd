#include <gtest/gtest.h>

#include "audiounit/panels/ShapePictures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

enum class Shape { ellipse, roundedRectangle };

struct ShapeCase {
    const char* what;
    Shape shape;
    juce::Rectangle<float> area;  // in the painting component's coordinates
    juce::Colour colour;
    juce::Point<int> origin;          // of the component in the window
    std::vector<juce::Rectangle<int>> clip;  // the window's repaint areas; none: all of it
    float scale = 1.0f;
};

// A window's picture with the panel's gradient, into which a component at `origin` fills the
// case's shape, either itself or from `shapes`.
juce::Image paint(const ShapeCase& c, ShapePictures* shapes) {
    juce::Image window(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(window);
        g.setGradientFill(juce::ColourGradient(MIDIPalette::dark095(), 0.0f, 0.0f, MIDIPalette::dark056(), 400.0f, 300.0f, false));
        g.fillAll();
    }
    juce::RectangleList<int> clip;
    if (c.clip.empty()) clip.add(window.getBounds());
    for (const auto& area : c.clip) clip.add(area);
    juce::LowLevelGraphicsSoftwareRenderer context(window, {}, clip);
    juce::Graphics g(context);
    g.setOrigin(c.origin);
    g.addTransform(juce::AffineTransform::scale(c.scale));
    if (shapes) {
        if (c.shape == Shape::ellipse) shapes->fillEllipse(g, c.area, c.colour);
        if (c.shape == Shape::roundedRectangle) shapes->fillRoundedRectangle(g, c.area, 1.2f, c.colour);
    } else {
        g.setColour(c.colour);
        if (c.shape == Shape::ellipse) g.fillEllipse(c.area);
        if (c.shape == Shape::roundedRectangle) g.fillRoundedRectangle(c.area, 1.2f);
    }
    return window;
}

int differingPixels(const juce::Image& a, const juce::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    }
    return differing;
}

// A shape blended from its picture leaves every pixel as JUCE's fill does, when the picture is
// drawn and when it is reused, at fractional places far from and near the origin, through a clip
// that cuts it, and where no picture serves (a scaled target).
TEST(ShapePictures, ShapesFromPicturesAreTheFilledOnes) {
    const auto translucent = MIDIPalette::green086().withAlpha(0.47f);
    const ShapeCase cases[] = {
        {"a dot near the origin", Shape::ellipse, {3.25f, 4.75f, 7.0f, 7.0f}, translucent, {0, 0}, {}},
        {"a dot's shadow far out", Shape::ellipse, juce::Rectangle<float>(11.0f, 11.0f).withCentre({57.3333f, 21.41f}), translucent, {301, 187}, {}},
        {"an opaque mark", Shape::roundedRectangle, {17.6667f, 33.1f, 3.0f, 11.5f}, juce::Colours::orange, {233, 64}, {}},
        {"a translucent mark", Shape::roundedRectangle, {17.6667f, 33.1f, 3.0f, 11.5f}, juce::Colours::white.withAlpha(0.46f), {1, 250}, {}},
        {"a mark cut by the repaint areas", Shape::roundedRectangle, {20.3f, 10.7f, 3.0f, 12.0f}, translucent, {100, 100},
         {{100, 100, 122, 116}, {122, 116, 30, 30}}},
        {"a dot outside the repaint areas", Shape::ellipse, {5.5f, 5.5f, 9.0f, 9.0f}, translucent, {50, 50}, {{0, 0, 20, 20}}},
        {"a scaled target", Shape::ellipse, {5.3f, 8.1f, 9.0f, 9.0f}, translucent, {40, 30}, {}, 1.5f},
    };
    for (const auto& c : cases) {
        ShapePictures shapes;
        const auto filled = paint(c, nullptr);
        EXPECT_EQ(differingPixels(paint(c, &shapes), filled), 0) << c.what << ", drawn";
        EXPECT_EQ(differingPixels(paint(c, &shapes), filled), 0) << c.what << ", reused";
        EXPECT_LE(shapes.picturesDrawn(), 1) << c.what;
    }
}

// A picture serves its own place only: the same shape painted from another origin is drawn anew.
TEST(ShapePictures, APictureServesItsPlaceOnly) {
    ShapePictures shapes;
    ShapeCase c{"", Shape::roundedRectangle, {17.6667f, 33.1f, 3.0f, 11.5f}, juce::Colours::white.withAlpha(0.46f), {10, 10}, {}};
    paint(c, &shapes);
    paint(c, &shapes);
    EXPECT_EQ(shapes.picturesDrawn(), 1);
    c.origin = {11, 10};
    EXPECT_EQ(differingPixels(paint(c, &shapes), paint(c, nullptr)), 0);
    EXPECT_EQ(shapes.picturesDrawn(), 2);
    c.colour = juce::Colours::white.withAlpha(0.5f);
    paint(c, &shapes);
    EXPECT_EQ(shapes.picturesDrawn(), 3);
}

// A window's peer paints its repaint areas into a picture of their bounds: a shape placed in the
// window shows there as a paint of the whole window shows it, and its picture serves the paints of
// other areas' bounds.
TEST(ShapePictures, ShapesInAPictureOfTheRepaintAreasAreTheWholeWindowsOnes) {
    const juce::Rectangle<float> mark(17.6667f, 33.1f, 3.0f, 11.5f);
    const auto colour = juce::Colours::white.withAlpha(0.46f);
    const juce::Point<int> component(233, 64);
    juce::Image window(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(window);
        g.setOrigin(component);
        g.setColour(colour);
        g.fillRoundedRectangle(mark, 1.2f);
    }
    ShapePictures shapes;
    for (const auto bounds : {juce::Rectangle<int>(200, 50, 100, 80), juce::Rectangle<int>(7, 3, 390, 290), juce::Rectangle<int>(240, 90, 30, 30)}) {
        juce::Image target(juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
        {
            juce::LowLevelGraphicsSoftwareRenderer context(target, -bounds.getPosition(), juce::RectangleList<int>(target.getBounds()));
            juce::Graphics g(context);
            g.setOrigin(component);
            shapes.placeTarget(g, component);
            shapes.fillRoundedRectangle(g, mark, 1.2f, colour);
        }
        EXPECT_EQ(differingPixels(target, window.getClippedImage(bounds).createCopy()), 0) << bounds.toString();
    }
    EXPECT_EQ(shapes.picturesDrawn(), 1);
}

} // namespace
} // namespace torvane
