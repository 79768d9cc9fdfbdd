/*
 * Paints channel boxes and stack rows twice into software images, once in place over a filled
 * window and once over a backdrop with a cached still layer, and demands equal pixels. render()
 * does the painting and firstDifference() the comparison; the models come from shared fixtures at
 * a fixed time, so both paintings start from the same data. The last tests exercise the image
 * cache itself: what its budget lets in, and when separate caches share one picture.
 */
#include <gtest/gtest.h>

#include "app/channels/ChannelBoxPainting.h"
#include "app/channels/ChannelStackRowPainting.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// A panel painted opaque over its backdrop, its static layer blitted from an image, must hold the
// very pixels of the panel painted in place over that colour: wherever it stands in the window.
template <typename Paint>
juce::Image render(juce::Rectangle<int> window, juce::Point<int> at, Paint&& paint) {
    // The image starts out transparent and is filled before the origin moves, so the backdrop
    // covers the whole window while the paint callback draws in the panel's own coordinates.
    juce::Image image(juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(MIDIPalette::dark035());
    g.setOrigin(at);
    paint(g);
    return image;
}

// The first pixel that differs, as text; empty where none does.
std::string firstDifference(const juce::Image& a, const juce::Image& b) {
    // Walks the first image's size row by row from the top, so both images should be equally
    // large, as two renders of one window are.
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y)) {
                return std::to_string(x) + "," + std::to_string(y) + ": " + a.getPixelAt(x, y).toString().toStdString() +
                       " vs " + b.getPixelAt(x, y).toString().toStdString();
            }
        }
    }
    return {};
}

// The name goes into failure messages; the flag is handed on as usesInactivePanelState.
struct Case {
    const char* name;
    ChannelState channel;
    bool inactivePanels;
};

std::vector<Case> cases() {
    auto glowing = fixtures::busy(5);
    // A control change on channel 5 (0xB4 carries the channel counted from zero), setting
    // controller 7 to 37. It is played into the busy channel before the list copies it.
    fixtures::play(glowing, {0xB4, 7, 37});
    return {{"empty", fixtures::empty(1), false},
            {"busy", fixtures::busy(2), false},
            {"glowing", glowing, false},
            {"held", fixtures::held(3), false},
            {"idle", fixtures::idle(4), false},
            {"inactive", fixtures::idle(6), true}};
}

ChannelViewInputs inputsFor(const Case& c) {
    ChannelViewInputs inputs;
    inputs.channel = c.channel;
    inputs.watchedControllers = fixtures::tenControllers();
    inputs.usesInactivePanelState = c.inactivePanels;
    inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    return inputs;
}

// Places in the window, given as the panel's top left corner. Besides the origin there are two at
// uneven offsets, so a result that depends on where the panel stands shows up.
const juce::Point<int> positions[] = {{0, 0}, {255, 41}, {1013, 517}};
// 8,388,608 bytes. At four bytes a pixel the largest panel here, 1180 x 104, takes 490,880, so the
// budget turns none of them away.
constexpr std::size_t budget = 8 << 20;

// The box in a window that shows it whole, or cuts it off at its right edge.
std::vector<juce::Rectangle<int>> windowsAround(juce::Point<int> at) {
    // 200 x 1040 holds the widest box (180) and the tallest (1012). 61 is less than the narrowest
    // width of 89, so the second window cuts every box.
    return {{0, 0, at.x + 200, at.y + 1040}, {0, 0, at.x + 61, at.y + 1040}};
}

TEST(OpaquePanelTest, ABoxOverItsBackdropIsTheBoxPaintedOverThatColour) {
    const ChannelMeterValues meters{-2400, 90, fixtures::controllerValues()};
    for (const auto& c : cases()) {
        for (const LayoutSize size : {LayoutSize{100, 140}, LayoutSize{89, 1012}, LayoutSize{180, 330}}) {
            const auto box = ChannelBox::model(inputsFor(c), meters, size, fixtures::now);
            // Rounded outwards to whole pixels, since the image must cover partly covered edge
            // pixels too. Moved by the place and clipped to the window below, it becomes the
            // visible part in window coordinates.
            const auto area = box.surface.bounds.getSmallestIntegerContainer();
            for (const auto at : positions) {
                for (const auto window : windowsAround(at)) {
                    const auto inPlace = render(window, at, [&](juce::Graphics& g) {
                        paintChannelBox(g, box, {.paintsLabel = false, .appliesOpacity = false});
                    });
                    // New for each window, so the image is made for this place and clip and cannot
                    // be left over from an earlier round.
                    ChannelBoxStillLayers stillLayers{budget};
                    const auto overBackdrop = render(window, at, [&](juce::Graphics& g) {
                        paintChannelBox(g, box,
                                        {.paintsLabel = false,
                                         .appliesOpacity = false,
                                         .backdrop = MIDIPalette::dark035(),
                                         .stillLayers = &stillLayers,
                                         .windowPlace = {at, window.getIntersection(area + at)}});
                    });
                    EXPECT_EQ(firstDifference(inPlace, overBackdrop), "")
                        << c.name << " " << size.width << "x" << size.height << " at " << at.toString() << " in "
                        << window.toString();
                    // Without this check the pixels could also match because the still layer was
                    // drawn in place, and the copying would go untested.
                    EXPECT_EQ(stillLayers.size(), 1u) << "the still layer is copied from its image";
                }
            }
        }
    }
}

TEST(OpaquePanelTest, ABoxsNewValuesAreDrawnOverTheStillLayerItAlreadyHas) {
    const auto inputs = inputsFor({"busy", fixtures::busy(2), false});
    const LayoutSize size{180, 330};
    const auto box = ChannelBox::model(inputs, {-2400, 90, fixtures::controllerValues()}, size, fixtures::now);
    auto controllers = fixtures::controllerValues();
    // Mirrors each value, so 100 becomes 27. As 127 is odd, no whole number is its own mirror and
    // each controller really changes.
    for (const auto& [number, value] : controllers.entries()) controllers.set(number, 127 - value);
    const auto moved = ChannelBox::model(inputs, {1200, 20, controllers}, size, fixtures::now);
    // If the two models were equal, a single still layer at the end would prove nothing.
    ASSERT_NE(box, moved);
    ChannelBoxStillLayers stillLayers{budget};
    const juce::Point<int> at{255, 41};
    const juce::Rectangle<int> window(0, 0, 500, 400);
    // Both models go through the same cache at the same place. The rendered images are dropped,
    // since the cache's size is what counts here.
    for (const auto* shown : {&box, &moved}) {
        render(window, at, [&](juce::Graphics& g) {
            paintChannelBox(g, *shown,
                            {.paintsLabel = false,
                             .appliesOpacity = false,
                             .backdrop = MIDIPalette::dark035(),
                             .stillLayers = &stillLayers,
                             .windowPlace = {at, juce::Rectangle<int>(255, 41, 180, 330)}});
        });
    }
    // A still layer that depended on the meter or controller values would have left two entries.
    EXPECT_EQ(stillLayers.size(), 1u);
}

TEST(OpaquePanelTest, AStackRowOverItsBackdropIsTheRowPaintedOverThatColour) {
    const ChannelMeterValues meters{-2400, 90, fixtures::controllerValues()};
    for (const auto& c : cases()) {
        for (const LayoutSize size : {LayoutSize{640, 86}, LayoutSize{1180, 104}}) {
            const auto row = ChannelStackRow::model(inputsFor(c), meters, size, fixtures::now, false);
            const auto area = row.bounds.getSmallestIntegerContainer();
            for (const auto at : positions) {
                // The window shows the row whole, or cuts it at its right edge.
                for (const int width : {1200, 300}) {
                    // 120 points of height hold the taller row of 104. A width of 1200 holds the
                    // 1180 row, and 300 cuts both sizes.
                    const juce::Rectangle<int> window(0, 0, at.x + width, at.y + 120);
                    const auto inPlace = render(window, at, [&](juce::Graphics& g) {
                        paintChannelStackRow(g, row, {.paintsLabel = false, .appliesOpacity = false});
                    });
                    ChannelStackRowStillLayers stillLayers{budget};
                    const auto overBackdrop = render(window, at, [&](juce::Graphics& g) {
                        paintChannelStackRow(g, row,
                                             {.paintsLabel = false,
                                              .appliesOpacity = false,
                                              .backdrop = MIDIPalette::dark035(),
                                              .stillLayers = &stillLayers,
                                              .windowPlace = {at, window.getIntersection(area + at)}});
                    });
                    EXPECT_EQ(firstDifference(inPlace, overBackdrop), "")
                        << c.name << " " << size.width << "x" << size.height << " at " << at.toString() << " in "
                        << window.toString();
                    EXPECT_EQ(stillLayers.size(), 1u) << "the still layer is copied from its image";
                }
            }
        }
    }
}

// A panel cycling through more looks than its budget holds keeps those it has, drawing the others
// in place, rather than drawing each look anew.
TEST(StillLayerImagesTest, LooksPastTheBudgetAreNotKeptInPlaceOfThoseInUse) {
    // Each look covers 10 x 10 pixels, 400 bytes, so the budget of 800 is used up exactly by the
    // first two.
    StillLayerImages<int> images{2 * 10 * 10 * 4};  // two looks of four bytes a pixel
    // The first part is the panel's origin in the window, the second the area its image covers,
    // also in window coordinates.
    const WindowPlace place{{5, 5}, {5, 5, 10, 10}};
    int draws = 0;
    const auto draw = [&](juce::Graphics&) { ++draws; };
    for (int round = 0; round < 3; ++round) {
        EXPECT_NE(images.imageFor(1, juce::Colours::black, place, draw), nullptr);
        EXPECT_NE(images.imageFor(2, juce::Colours::black, place, draw), nullptr);
        // Null tells the caller to draw in place. The third look is refused in each round and
        // pushes nothing out, so looks 1 and 2 are found again in the next round.
        EXPECT_EQ(images.imageFor(3, juce::Colours::black, place, draw), nullptr);
    }
    // One drawing each for looks 1 and 2 in the first round. A refused look does not call the draw
    // function, or the count would be 5.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(images.size(), 2u);
    // Look 1 is held, but for another place, so the stored image does not answer this request.
    EXPECT_EQ(images.imageFor(1, juce::Colours::black, {{-5, 0}, {-5, 0, 10, 10}}, draw), nullptr)
        << "a place off the window's positive quadrant is drawn in place";
}

// Panels whose still layers come out with the same pixels at their places share one picture; a
// look with other pixels, or the same look whose edges land otherwise at another place, has its own.
TEST(StillLayerImagesTest, PicturesAlikeInEveryPixelAreSharedBetweenPanels) {
    const auto rectangle = [](juce::Colour colour) {
        return [colour](juce::Graphics& g) {
            g.setColour(colour);
            // Whole-number edges fall on pixel boundaries, so the rectangle gives the same pixels
            // wherever the panel stands.
            g.fillRect(4, 4, 8, 6);
        };
    };
    const auto rounded = [](juce::Graphics& g) {
        g.setColour(juce::Colours::green);
        g.fillRoundedRectangle(2.0f, 2.0f, 16.0f, 12.0f, 4.0f);
    };
    const auto placeAt = [](int x) { return WindowPlace{{x, 10}, {x, 10, 20, 16}}; };
    // Five separate caches stand for five panels, so a picture in common has to come from sharing
    // across caches and not from a hit within one.
    StillLayerImages<int> first{budget}, second{budget}, third{budget}, fourth{budget}, fifth{budget};
    const auto* green = first.imageFor(1, juce::Colours::black, placeAt(10), rectangle(juce::Colours::green));
    const auto* greenElsewhere = second.imageFor(1, juce::Colours::black, placeAt(40), rectangle(juce::Colours::green));
    const auto* red = third.imageFor(2, juce::Colours::black, placeAt(70), rectangle(juce::Colours::red));
    const auto* round = fourth.imageFor(3, juce::Colours::black, placeAt(10), rounded);
    const auto* roundElsewhere = fifth.imageFor(3, juce::Colours::black, placeAt(40), rounded);
    // The pointers are dereferenced from here on, so a refused image has to stop the test.
    ASSERT_TRUE(green && greenElsewhere && red && round && roundElsewhere);
    // Compares the pixel storage behind the two images by identity: equal means one shared
    // picture, not two with the same contents.
    EXPECT_EQ(green->getPixelData(), greenElsewhere->getPixelData());
    EXPECT_NE(green->getPixelData(), red->getPixelData());
    // An assertion because the next line depends on it: were the pixels alike, the two would
    // rightly share a picture.
    ASSERT_NE(firstDifference(*round, *roundElsewhere), "") << "the corners' edges land otherwise at the two places";
    EXPECT_NE(round->getPixelData(), roundElsewhere->getPixelData());
}

} // namespace
} // namespace torvane
