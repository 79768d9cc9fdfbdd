#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

#include "tests/support/JuceGuiTest.h"
#include "ui/KeyboardFocus.h"
#include "ui/X11Connection.h"

namespace torvane {
namespace {

// The application's own connection watched as the main window watches it: each time the message
// loop finds it readable, every event read is taken (here: counted where it reports a property of
// the window).
class OwnConnectionWatch {
public:
    explicit OwnConnectionWatch(::Window window) : display_(x11Connection()), window_(window) {
        XSelectInput(display_, window_, PropertyChangeMask);
        XSync(display_, False);
        juce::LinuxEventLoop::registerFdCallback(ConnectionNumber(display_), [this](int) { take(); });
    }
    ~OwnConnectionWatch() {
        juce::LinuxEventLoop::unregisterFdCallback(ConnectionNumber(display_));
        XSelectInput(display_, window_, NoEventMask);
        XSync(display_, True);
    }
    int reports() const { return reports_; }

private:
    void take() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == PropertyNotify && event.xproperty.window == window_) ++reports_;
        }
    }
    ::Display* display_;
    ::Window window_;
    int reports_ = 0;
};

class XEventsReadMeanwhileTest : public testing::JuceGuiTest {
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
        XSync(other, False);
    }
    void TearDown() override {
        if (other == nullptr) return;
        XDestroyWindow(other, window);
        XCloseDisplay(other);
    }
    // A property of the window changed by another client; once this returns, the server has sent
    // its report to the application's connection, where it waits unread.
    void changeAProperty() {
        const long value = ++changes;
        XChangeProperty(other, window, XInternAtom(other, "TORVANE_TEST_CHANGE", False), XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XSync(other, False);
    }

    juce::Component component;
    ::Display* other = nullptr;
    ::Window window = 0;
    long changes = 0;
};

// The keyboard-focus questions (asked after a menu or pop-up closed, while the keyboard is awaited,
// and by an open popover's timer) read the reports waiting on the connection; the connection's
// watch takes them in afterwards although nothing more comes.
TEST_F(XEventsReadMeanwhileTest, TheReportsAKeyboardFocusQuestionReadAreTakenInByTheConnectionsWatch) {
    OwnConnectionWatch watch(window);
    const std::function<void()> questions[] = {
        [] { keyboardFocusHolder(); },
        [] { isKeyboardFocusUnowned(); },
        [&] { holdsKeyboardFocus(*component.getPeer()); },
    };
    int expected = 0;
    for (const auto& ask : questions) {
        changeAProperty();
        ask();
        ++expected;
        EXPECT_TRUE(testing::runMessageLoopUntil([&] { return watch.reports() == expected; }, 10000))
            << "question " << expected << ": the report it read waits unhandled (" << watch.reports() << " of "
            << expected << " taken in)";
    }
}

} // namespace
} // namespace torvane
