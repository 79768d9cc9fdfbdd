#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

using Display = testing::JuceGuiTest;

// The tests labelled gui run on the fixture's virtual display, where components get real windows.
TEST_F(Display, ComponentsOpenWindowsOnTheVirtualDisplay) {
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->totalArea.getWidth(), 2560);
    EXPECT_EQ(display->totalArea.getHeight(), 1440);

    juce::Component window;
    window.setBounds(100, 100, 320, 200);
    window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    window.setVisible(true);
    runMessageLoop(50);
    ASSERT_NE(window.getPeer(), nullptr);
    EXPECT_TRUE(window.isShowing());
    window.removeFromDesktop();
}

} // namespace
} // namespace torvane
