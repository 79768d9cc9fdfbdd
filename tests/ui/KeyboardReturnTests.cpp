#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>

#include "platform/time/ManualScheduler.h"
#include "tests/support/JuceGuiTest.h"
#include "ui/KeyboardFocus.h"
#include "ui/KeyboardReturn.h"

namespace torvane {
namespace {

// Leaves the keyboard with no window, as when a focused pop-up closed and no window manager handed
// the focus on; asked from a connection of the test's own.
void dropKeyboardFocus() {
    if (::Display* display = XOpenDisplay(nullptr)) {
        XSetInputFocus(display, None, RevertToNone, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
    }
}

class KeyboardReturnTest : public testing::JuceGuiTest {};

// A window that goes while its keyboard is awaited ends the wait: its step never runs, and nothing
// is left polling (or listening) for it.
TEST_F(KeyboardReturnTest, AWindowThatGoesDuringTheWaitEndsIt) {
    ManualScheduler scheduler;
    KeyboardReturn keyboardReturn(scheduler);
    auto window = std::make_unique<juce::Component>();
    window->setBounds(100, 100, 200, 120);
    window->addToDesktop(0);
    window->setVisible(true);
    dropKeyboardFocus();
    ASSERT_EQ(keyboardFocusHolder(), KeyboardFocusHolder::noWindow);

    bool stepRan = false;
    keyboardReturn.afterClosing(*window, [&] { stepRan = true; });
    ASSERT_EQ(scheduler.pendingCount(), 1u) << "the return waits for the window";
    window.reset();

    scheduler.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "still polling for a window that is gone";
    EXPECT_FALSE(stepRan);
}

} // namespace
} // namespace torvane
