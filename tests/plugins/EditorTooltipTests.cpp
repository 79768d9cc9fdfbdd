/*
 * Moves the real X pointer on and off an editor and polls until the tooltip window appears among
 * its children or leaves them.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

using EditorTooltipTest = testing::JuceGuiTest;

// Uses a short-lived connection of its own; closing it also sends the queued warp. With no source
// window given, the coordinates are absolute on the root window. Without a display it does
// nothing.
void warpPointer(juce::Point<int> screen) {
    if (Display* display = XOpenDisplay(nullptr)) {
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screen.x, screen.y);
        XCloseDisplay(display);
    }
}

// Looks at direct children only and returns null if none is a tooltip window.
juce::TooltipWindow* tooltipWindowIn(juce::Component& editor) {
    for (auto* child : editor.getChildren()) {
        if (auto* tips = dynamic_cast<juce::TooltipWindow*>(child)) return tips;
    }
    return nullptr;
}

bool tooltipWindowOnTheDesktop() {
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i) {
        if (dynamic_cast<juce::TooltipWindow*>(desktop.getComponent(i)) != nullptr) return true;
    }
    return false;
}

// Runs the message loop between checks, since the editor can only react while messages are
// handled. The last check catches a change made during the final 10 ms.
bool runUntil(const std::function<bool()>& condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition()) return true;
        testing::runMessageLoop(10);
    }
    return condition();
}

// The editor's tooltips (which poll the pointer while they are there) are there only while the
// pointer is over the editor, and inside it: a plugin opens no windows of its own.
TEST_F(EditorTooltipTest, TooltipsAreThereOnlyWhileThePointerIsOverTheEditorAndInsideIt) {
    TorvaneAUAudioUnit unit(AUv3ProductVariant::inspector);
    // Parks the pointer away from the top left corner, where the editor is about to open.
    warpPointer({2550, 1430});
    const std::unique_ptr<juce::AudioProcessorEditor> editor(unit.createEditor());
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    testing::runMessageLoop(50);
    EXPECT_TRUE(runUntil([&] { return tooltipWindowIn(*editor) == nullptr; }, 2000));

    warpPointer(editor->getScreenBounds().getCentre());
    EXPECT_TRUE(runUntil([&] { return tooltipWindowIn(*editor) != nullptr; }, 2000));
    EXPECT_FALSE(tooltipWindowOnTheDesktop());

    warpPointer({2550, 1430});
    EXPECT_TRUE(runUntil([&] { return tooltipWindowIn(*editor) == nullptr; }, 2000));
}

} // namespace
} // namespace torvane
