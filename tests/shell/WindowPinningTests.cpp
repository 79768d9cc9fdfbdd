#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <optional>

#include "app/shell/WindowPinning.h"
#include "tests/support/JuceGuiTest.h"
#include "ui/X11Connection.h"

namespace torvane {
namespace {

// Another client's change made while the pinning reads the window's state: run from the first
// request the pinning completes on the application's connection, it has the server report the
// change there before that read is over, as a window manager's change that comes in the middle of
// it does.
::Display* changer = nullptr;
::Window changedWindow = 0;
int addAboveDuringTheRead(::Display* display) {
    XSetAfterFunction(display, nullptr);
    const Atom above = XInternAtom(changer, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(changer, changedWindow, XInternAtom(changer, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&above), 1);
    XSync(changer, False);
    XSync(display, False);  // the report is now in Xlib's queue, and the connection has nothing more to read
    return 0;
}

class WindowPinningTest : public testing::JuceGuiTest {
protected:
    void SetUp() override {
        // A window of the application's own first: JUCE loads the X library then.
        component.setBounds(0, 0, 50, 50);
        component.addToDesktop(0);
        component.setVisible(true);
        ASSERT_NE(component.getPeer(), nullptr);
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(x11Connection(), nullptr);
        window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
        // Shown by a window manager, as far as the pinning reads it.
        const Atom wmState = XInternAtom(other, "WM_STATE", False);
        const long normal[2] = {NormalState, None};
        XChangeProperty(other, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal), 2);
        XSync(other, False);
    }
    void TearDown() override {
        if (other == nullptr) return;
        XDestroyWindow(other, window);
        XCloseDisplay(other);
        XSync(x11Connection(), True);
    }

    juce::Component component;
    ::Display* other = nullptr;
    ::Window window = 0;
};

// The window manager keeps the window above while the pinning reads the window's state after another
// report: the pin follows once that read is over, with nothing more coming from the server.
TEST_F(WindowPinningTest, AChangeReportedWhileTheStateIsReadIsTakenIn) {
    WindowPinning pinning;
    std::optional<bool> changedOutside;
    pinning.onChangedOutside = [&](bool above) { changedOutside = above; };
    const auto shown = [] { return true; };
    ASSERT_TRUE(pinning.update(window, false, shown));
    // The main window's watch of the connection.
    struct Watch {
        explicit Watch(std::function<void()> read) {
            juce::LinuxEventLoop::registerFdCallback(ConnectionNumber(x11Connection()), [read](int) { read(); });
        }
        ~Watch() { juce::LinuxEventLoop::unregisterFdCallback(ConnectionNumber(x11Connection())); }
    } watch([&] { pinning.update(window, pinning.isAbove(), shown); });

    // A report that has the pinning read the state: WM_STATE set again.
    const Atom wmState = XInternAtom(other, "WM_STATE", False);
    const long normal[2] = {NormalState, None};
    XChangeProperty(other, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal), 2);
    XSync(other, False);
    // Read into Xlib's queue, without the message loop (whose watch would read it), for the update below.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (XEventsQueued(x11Connection(), QueuedAfterReading) == 0 && juce::Time::getMillisecondCounter() < end) {
        juce::Thread::sleep(1);
    }
    ASSERT_GT(XEventsQueued(x11Connection(), QueuedAlready), 0) << "the report of WM_STATE never came";
    changer = other;
    changedWindow = window;
    XSetAfterFunction(x11Connection(), addAboveDuringTheRead);
    pinning.update(window, false, shown);
    XSetAfterFunction(x11Connection(), nullptr);

    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return changedOutside.has_value(); }, 10000))
        << "the window manager's change waits unread in Xlib's queue";
    EXPECT_EQ(changedOutside, std::optional<bool>(true));
    EXPECT_TRUE(pinning.isAbove());
}

} // namespace
} // namespace torvane
