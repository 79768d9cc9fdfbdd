#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // tests/support/WindowPixels.h reads the window through Xlib
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/JuceGuiTest.h"
#include "tests/support/WindowPixels.h"
#include "ui/RepaintWatch.h"
#include "ui/WindowPut.h"

namespace torvane {
namespace {

struct Filled final : juce::Component {
    explicit Filled(juce::Colour colour) : colour(colour) { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(colour); }
    juce::Colour colour;
};

// A window on the virtual display: a grey panel holding the target (60 x 30 at 20, 10), and a
// picture of the target's size that differs from its paint in every pixel.
class WindowPutTest : public testing::JuceGuiTest {
protected:
    void SetUp() override {
        window.setBounds(120, 120, 200, 100);
        window.addChildComponent(panel);
        panel.setBounds(10, 10, 150, 70);
        panel.addAndMakeVisible(target);
        target.setBounds(20, 10, 60, 30);
        window.addToDesktop(0);
        window.setVisible(true);
        panel.setVisible(true);
        runMessageLoop(300);
        picture = juce::Image(juce::Image::ARGB, 60, 30, false);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 60; ++x) picture.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(4 * x), static_cast<juce::uint8>(8 * y), 200));
        }
    }
    void TearDown() override {
        if (window.isOnDesktop()) window.removeFromDesktop();
    }

    juce::Image shown(juce::Rectangle<int> area) { return testing::windowPixels(window, area); }
    static int differingPixels(const juce::Image& a, const juce::Image& b) { return testing::differingPixels(a, b); }

    juce::Component window;
    Filled panel{juce::Colours::grey};
    Filled target{juce::Colours::black};
    juce::Image picture;
};

// The picture reaches the window where the target stands, at its pixels, and nothing around it:
// also beside a component beneath the target, and under a watch of the window's repaints.
TEST_F(WindowPutTest, PutsThePictureWhereTheTargetIsShown) {
    Filled beneath{juce::Colours::red};
    panel.addAndMakeVisible(beneath);
    beneath.toBack();
    beneath.setBounds(0, 0, 40, 40);
    int repaintsSeen = 0;
    const RepaintWatch watch(window, [&](juce::Rectangle<int>) { ++repaintsSeen; });
    runMessageLoop(200);
    repaintsSeen = 0;

    WindowPut put;
    ASSERT_TRUE(put.put(target, picture));
    EXPECT_EQ(put.puts(), 1u);
    EXPECT_EQ(differingPixels(shown({30, 20, 60, 30}), picture), 0);
    EXPECT_EQ(shown({29, 19, 1, 1}).getPixelAt(0, 0).getRed(), juce::Colours::red.getRed()) << "the pixel beside it";
    EXPECT_EQ(repaintsSeen, 0) << "a put asks for no repaint";

    // A repaint paints the target as it is, over the picture.
    target.repaint();
    runMessageLoop(200);
    EXPECT_EQ(shown({30, 20, 60, 30}).getPixelAt(5, 5).getARGB() | 0xff000000, juce::Colours::black.getARGB());
}

// A kept picture reaches the window as a put one does; the X server keeps a copy of it, so that
// putting it again sends no pixels, and lets the copy go once the caller no longer holds the picture
// or the window changes. Each put shows exactly its own picture: another picture, one of another
// size, and one put after the window was made anew.
TEST_F(WindowPutTest, AKeptPictureIsCopiedWithinTheServerUntilItIsDropped) {
    auto other = juce::Image(juce::Image::ARGB, 60, 30, false);
    other.clear(other.getBounds(), juce::Colours::orange);
    WindowPut put;
    const auto showsExactly = [&](const juce::Image& expected) {
        return differingPixels(shown(window.getLocalArea(&target, target.getLocalBounds())), expected) == 0;
    };
    // The window painted the target as it is (black), and the panel beside it: a put from now on
    // is not painted over by a repaint still on its way.
    const auto untilPainted = [&] {
        juce::Image black(juce::Image::ARGB, target.getWidth(), target.getHeight(), false);
        black.clear(black.getBounds(), juce::Colours::black);
        for (int waited = 0; waited < 5000; waited += 20) {
            runMessageLoop(20);
            const auto beside = shown(window.getLocalArea(&target, juce::Rectangle<int>(target.getWidth(), 0, 1, 1)));
            if (showsExactly(black) && (beside.getPixelAt(0, 0).getARGB() | 0xff000000) == juce::Colours::grey.getARGB()) return true;
        }
        return false;
    };

    ASSERT_TRUE(put.putKept(target, picture));
    EXPECT_TRUE(showsExactly(picture));
    target.repaint();
    ASSERT_TRUE(untilPainted());
    ASSERT_TRUE(put.putKept(target, picture));
    EXPECT_TRUE(showsExactly(picture)) << "put again from the server's copy";
    EXPECT_EQ(put.picturesSentToKeep(), 1u) << "the picture was sent again";

    ASSERT_TRUE(put.putKept(target, other));
    EXPECT_TRUE(showsExactly(other));
    ASSERT_TRUE(put.putKept(target, picture));
    EXPECT_TRUE(showsExactly(picture));
    EXPECT_EQ(put.picturesKept(), 2u);

    picture = {};
    ASSERT_TRUE(put.putKept(target, other));
    EXPECT_TRUE(showsExactly(other));
    EXPECT_EQ(put.picturesKept(), 1u) << "the dropped picture's copy stayed";

    target.setSize(40, 20);
    auto smaller = juce::Image(juce::Image::ARGB, 40, 20, false);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) smaller.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(6 * x), 40, static_cast<juce::uint8>(12 * y)));
    }
    ASSERT_TRUE(untilPainted());
    EXPECT_FALSE(put.putKept(target, other)) << "a picture of the old size";
    ASSERT_TRUE(put.putKept(target, smaller));
    EXPECT_TRUE(showsExactly(smaller));

    window.removeFromDesktop();
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(untilPainted());
    const auto sentBefore = put.picturesSentToKeep();
    ASSERT_TRUE(put.putKept(target, smaller));
    EXPECT_TRUE(showsExactly(smaller)) << "in the window made anew";
    EXPECT_EQ(put.picturesSentToKeep(), sentBefore + 1) << "a copy kept for the old window was used";
    EXPECT_EQ(put.picturesKept(), 1u);
    EXPECT_EQ(put.puts(), 7u);
}

// A target its parent cuts off: only the part the window shows is put, from the picture's matching
// pixels, and the parent's pixels around it stay; where anything else stands in the way, nothing.
TEST_F(WindowPutTest, PutsThePartShownOfATargetItsParentCutsOff) {
    target.setBounds(-10, -5, 60, 30);  // window pixels 0..49 x 5..34 of it show: 10, 10 to 60, 35
    runMessageLoop(200);
    WindowPut put;
    EXPECT_FALSE(put.put(target, picture)) << "a whole put needs the whole target shown";
    ASSERT_TRUE(put.putShownPart(target, picture));
    EXPECT_EQ(put.puts(), 1u);
    EXPECT_EQ(differingPixels(shown({10, 10, 50, 25}), picture.getClippedImage({10, 5, 50, 25})), 0);
    EXPECT_EQ(shown({60, 10, 1, 1}).getPixelAt(0, 0).getARGB() | 0xff000000, juce::Colours::grey.getARGB()) << "the parent beside it";
    EXPECT_NE(shown({5, 20, 1, 1}).getPixelAt(0, 0).getARGB() | 0xff000000, picture.getPixelAt(5, 15).getARGB() | 0xff000000)
        << "the target's pixel outside its parent";

    Filled over{juce::Colours::green};
    panel.addAndMakeVisible(over);
    over.setBounds(40, 20, 10, 10);
    EXPECT_FALSE(put.putShownPart(target, picture)) << "a later sibling over the part shown";
    panel.removeChildComponent(&over);
    panel.setSize(0, 70);
    EXPECT_FALSE(put.putShownPart(target, picture)) << "nothing shown";
}

// Wherever the window does not show the target's own pixels one to one, nothing is put: the
// caller repaints.
TEST_F(WindowPutTest, PutsNothingWhereTheWindowShowsMoreThanTheTarget) {
    Filled over{juce::Colours::green};
    Filled child{juce::Colours::blue};
    struct Case {
        std::string what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"a later sibling reaching over it", [&] { panel.addAndMakeVisible(over); over.setBounds(70, 30, 20, 20); }, [&] { panel.removeChildComponent(&over); }},
        {"a later sibling of its parent reaching over it", [&] { window.addAndMakeVisible(over); over.setBounds(85, 35, 20, 20); }, [&] { window.removeChildComponent(&over); }},
        {"a visible child of its own", [&] { target.addAndMakeVisible(child); child.setBounds(1, 1, 5, 5); }, [&] { target.removeChildComponent(&child); }},
        {"cut off by its parent", [&] { panel.setSize(70, 70); }, [&] { panel.setSize(150, 70); }},
        {"a hidden parent", [&] { panel.setVisible(false); }, [&] { panel.setVisible(true); }},
        {"a transformed parent", [&] { panel.setTransform(juce::AffineTransform::scale(2.0f)); }, [&] { panel.setTransform({}); }},
        {"drawn translucent", [&] { target.setAlpha(0.5f); }, [&] { target.setAlpha(1.0f); }},
        {"a parent kept as an image", [&] { panel.setBufferedToImage(true); }, [&] { panel.setBufferedToImage(false); }},
        {"a picture of another size", [&] { picture = picture.rescaled(30, 30); }, [&] { picture = picture.rescaled(60, 30); }},
        {"no window", [&] { window.removeFromDesktop(); }, [&] { window.addToDesktop(0); }},
    };
    WindowPut put;
    for (const auto& c : cases) {
        c.make();
        EXPECT_FALSE(put.put(target, picture)) << c.what;
        c.undo();
    }
    EXPECT_EQ(put.puts(), 0u);
    runMessageLoop(200);
    EXPECT_TRUE(put.put(target, picture)) << "all undone";
}

} // namespace
} // namespace torvane
