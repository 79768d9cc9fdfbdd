#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // JUCE's connection, to see which requests it sends
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>

#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

struct Pad final : juce::Component {
    Pad() { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
};

// Moves the pointer from a connection of the test's own, as a user's hand would.
void warpPointer(juce::Point<int> screen) {
    if (::Display* display = XOpenDisplay(nullptr)) {
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screen.x, screen.y);
        XCloseDisplay(display);
    }
}

class PointerPlaceTest : public testing::JuceGuiTest {
protected:
    void SetUp() override {
        warpPointer({5, 5});
        pad.setBounds(200, 150, 240, 160);
        pad.addToDesktop(0);
        pad.setVisible(true);
        runMessageLoop(300);
    }
    void TearDown() override {
        if (pad.isOnDesktop()) pad.removeFromDesktop();
    }

    static bool runUntil(const std::function<bool()>& done, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (done()) return true;
            runMessageLoop(10);
        }
        return done();
    }
    // The requests JUCE's connection sent so far.
    static unsigned long requestsSent() {
        return XNextRequest(juce::XWindowSystem::getInstance()->getDisplay());
    }

    Pad pad;
};

// Wherever the pointer goes, the place JUCE gives is where it is; over one of the process's windows,
// whose every move the server reports, it is given without a request to the server.
TEST_F(PointerPlaceTest, ThePointerIsWhereItWentAndOverAWindowKnownWithoutAskingTheServer) {
    const struct {
        juce::Point<int> place;
        bool overTheWindow;
    } moves[] = {
        {{320, 230}, true},
        {{210, 300}, true},
        {{600, 500}, false},
        {{5, 5}, false},
        {{430, 160}, true},
    };
    for (const auto& move : moves) {
        warpPointer(move.place);
        // Once the server's word of the move is in.
        EXPECT_TRUE(runUntil([&] { return pad.isMouseOver() == move.overTheWindow; }, 2000)) << move.place.toString();
        EXPECT_TRUE(runUntil([&] { return juce::Desktop::getMousePosition() == move.place; }, 2000))
            << "the pointer went to " << move.place.toString() << "; JUCE gives " << juce::Desktop::getMousePosition().toString();
        const auto before = requestsSent();
        EXPECT_EQ(juce::Desktop::getMousePosition(), move.place);
        if (move.overTheWindow) EXPECT_EQ(requestsSent(), before) << "asked the server at " << move.place.toString();
        else EXPECT_GT(requestsSent(), before) << "a stale place outside at " << move.place.toString();
    }

    // Gone from the screen under the pointer: the server is asked again.
    warpPointer({320, 230});
    ASSERT_TRUE(runUntil([&] { return pad.isMouseOver(); }, 2000));
    pad.removeFromDesktop();
    warpPointer({700, 600});
    const auto before = requestsSent();
    EXPECT_EQ(juce::Desktop::getMousePosition(), juce::Point<int>(700, 600));
    EXPECT_GT(requestsSent(), before);
}

} // namespace
} // namespace torvane
