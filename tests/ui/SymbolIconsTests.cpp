#include <gtest/gtest.h>

#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

TEST(SymbolIcons, EveryNameHasAPathInsideTheUnitSquare) {
    ASSERT_FALSE(SymbolIcons::names().empty());
    for (const auto name : SymbolIcons::names()) {
        const juce::Path path = SymbolIcons::path(name);
        EXPECT_FALSE(path.isEmpty()) << name;
        const auto bounds = path.getBounds();
        EXPECT_TRUE(juce::Rectangle<float>(-0.01f, -0.01f, 1.02f, 1.02f).contains(bounds)) << name << " " << bounds.toString();
    }
    EXPECT_TRUE(SymbolIcons::path("no.such.symbol").isEmpty());
    // The slashed eye is the eye and the slash.
    EXPECT_TRUE(SymbolIcons::path("eye.slash").contains(0.2f, 0.165f));
    EXPECT_FALSE(SymbolIcons::path("eye").contains(0.2f, 0.165f));
}

TEST(SymbolIcons, DrawsCentredInTheLargestSquare) {
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    juce::Graphics g(image);
    SymbolIcons::draw(g, "eye", image.getBounds().toFloat(), juce::Colours::white);
    // The pupil sits in the middle of the 20-point square centred in the 40-point width.
    EXPECT_GT(image.getPixelAt(20, 10).getAlpha(), 200);
    EXPECT_EQ(image.getPixelAt(2, 10).getAlpha(), 0);  // outside the square
}

} // namespace
} // namespace torvane
