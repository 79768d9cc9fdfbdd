#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // JUCE's connection, to send what it queued
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <memory>

#include "audiounit/processor/HostKeyboardFocus.h"
#include "tests/support/JuceGuiTest.h"
#include "ui/XEventsReadMeanwhile.h"

namespace torvane {
namespace {

// The process's X error handler while a test runs: counts what reaches it (a host's handler may end
// the process on an error).
int errorsSeenByTheProcess = 0;
int countError(Display*, XErrorEvent*) {
    ++errorsSeenByTheProcess;
    return 0;
}

// A host on a connection of its own, as a GTK program is: a top-level window that takes part in
// WM_TAKE_FOCUS and keeps the keyboard in a small focus window of its own.
class Host {
public:
    Host() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        const auto root = DefaultRootWindow(display_);
        topLevel_ = XCreateSimpleWindow(display_, root, 40, 40, 400, 300, 0, 0, 0);
        protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
        takeFocus_ = XInternAtom(display_, "WM_TAKE_FOCUS", False);
        XSetWMProtocols(display_, topLevel_, &takeFocus_, 1);
        focusWindow_ = child(-1, -1, 1, 1);
        XMapWindow(display_, topLevel_);
        XSync(display_, False);
    }
    ~Host() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    ::Window topLevel() const { return topLevel_; }
    ::Window focusWindow() const { return focusWindow_; }

    ::Window child(int x, int y, unsigned int width, unsigned int height) {
        const auto window = XCreateSimpleWindow(display_, topLevel_, x, y, width, height, 0, 0, 0);
        XMapWindow(display_, window);
        XSync(display_, False);
        return window;
    }
    void focus(::Window window) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ::Window focused() const {
        ::Window window = None;
        int revertTo = 0;
        XGetInputFocus(display_, &window, &revertTo);
        return window;
    }
    // Answers a WM_TAKE_FOCUS that came as GTK does: the keyboard goes to the focus window.
    void answerTakeFocus() {
        XEvent event{};
        while (XCheckTypedWindowEvent(display_, topLevel_, ClientMessage, &event)) {
            if (event.xclient.message_type == protocols_ && static_cast<::Atom>(event.xclient.data.l[0]) == takeFocus_) {
                focus(focusWindow_);
            }
        }
    }

private:
    Display* display_;
    ::Window topLevel_ = None;
    ::Window focusWindow_ = None;
    ::Atom protocols_ = None;
    ::Atom takeFocus_ = None;
};

// A field that takes typed text and draws nothing: no picture of it is drawn when it takes or lets go
// of the keyboard, whose report from the server would wake JUCE's connection on its own.
class BlankField final : public juce::Component, public juce::TextInputTarget {
public:
    BlankField() { setWantsKeyboardFocus(true); }
    bool isTextInputActive() const override { return true; }
    juce::Range<int> getHighlightedRegion() const override { return {}; }
    void setHighlightedRegion(const juce::Range<int>&) override {}
    void setTemporaryUnderlining(const juce::Array<juce::Range<int>>&) override {}
    juce::String getTextInRange(const juce::Range<int>&) const override { return {}; }
    void insertTextAtCaret(const juce::String&) override {}
    int getCaretPosition() const override { return 0; }
    juce::Rectangle<int> getCaretRectangleForCharIndex(int) const override { return {}; }
    int getTotalNumChars() const override { return 0; }
    int getCharIndexForPoint(juce::Point<int>) const override { return 0; }
    juce::RectangleList<int> getTextBounds(juce::Range<int>) const override { return {}; }
};

class HostKeyboardFocusTest : public testing::JuceGuiTest {
protected:
    static bool runUntil(const std::function<bool()>& done, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (done()) return true;
            runMessageLoop(10);
        }
        return done();
    }
};

// Once nothing of the editor is typed into, the keyboard goes back to the host's own focus window,
// where the keys typed with the pointer over the editor reach the host, wherever it was when the
// editor's window took it: a window manager's click may have left it on the host's top-level window,
// the window it was on may have gone since (the request about it fails without the process's error
// handler hearing of it), or it may have been nowhere or in another program's window inside the
// host's (another plugin's editor).
TEST_F(HostKeyboardFocusTest, TheKeyboardGoesBackToTheHostsFocusWindow) {
    Host host;
    ASSERT_TRUE(host.isOpen());
    Display* otherPlugin = XOpenDisplay(nullptr);
    ASSERT_NE(otherPlugin, nullptr);
    const auto otherEditor = XCreateSimpleWindow(otherPlugin, host.topLevel(), 300, 0, 100, 100, 0, 0, 0);
    XMapWindow(otherPlugin, otherEditor);
    XSync(otherPlugin, False);

    juce::Component editor;
    editor.setBounds(0, 0, 200, 150);
    editor.addToDesktop(0, reinterpret_cast<void*>(host.topLevel()));
    editor.setVisible(true);
    auto* peer = editor.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto editorWindow = reinterpret_cast<::Window>(peer->getNativeHandle());
    const auto viewable = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(host.display(), editorWindow, &attributes) != 0 && attributes.map_state == IsViewable;
    };
    ASSERT_TRUE(runUntil(viewable, 5000));

    ::Window goneSince = None;
    const struct {
        const char* before;
        std::function<::Window()> focusBefore;
        std::function<void()> meanwhile;
    } cases[] = {
        {"the host's focus window", [&] { return host.focusWindow(); }, [] {}},
        {"the host's top-level window", [&] { return host.topLevel(); }, [] {}},
        {"no window", [] { return static_cast<::Window>(None); }, [] {}},
        {"another plugin's editor in the host's window", [&] { return otherEditor; }, [] {}},
        {"a window of the host's that went since", [&] { return goneSince = host.child(0, 200, 50, 50); },
         [&] {
             XDestroyWindow(host.display(), goneSince);
             XSync(host.display(), False);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.before);
        host.focus(each.focusBefore());
        // A text field of the editor takes the keyboard (JUCE sends the request with its next ones).
        peer->grabFocus();
        XFlush(juce::XWindowSystem::getInstance()->getDisplay());
        ASSERT_TRUE(runUntil([&] { return host.focused() == editorWindow; }, 5000));
        each.meanwhile();

        errorsSeenByTheProcess = 0;
        const auto processHandler = XSetErrorHandler(countError);
        EXPECT_TRUE(handKeyboardToEmbeddingWindow(*peer));
        XSync(host.display(), False);
        XSetErrorHandler(processHandler);
        EXPECT_EQ(errorsSeenByTheProcess, 0);

        EXPECT_TRUE(runUntil(
            [&] {
                host.answerTakeFocus();
                return host.focused() == host.focusWindow();
            },
            5000))
            << "the keyboard is on 0x" << std::hex << host.focused() << ", not the host's focus window";
    }
    editor.removeFromDesktop();
    XCloseDisplay(otherPlugin);
}

// The editor's window hands the keyboard back from the focus callback once its text field lets the
// keyboard go; the report that the window lost the keyboard, which the hand-back's own questions to
// the server read, is handled then, not when some other event comes: JUCE stops taking the
// application for the one with the keyboard.
TEST_F(HostKeyboardFocusTest, TheEditorsWindowHearsAtOnceThatItGaveTheKeyboardBack) {
    Host host;
    ASSERT_TRUE(host.isOpen());
    juce::Component editor;
    BlankField field;
    editor.addAndMakeVisible(field);
    // Of no size either: the window's own repaints draw nothing.
    editor.setBounds(0, 0, 0, 0);
    editor.addToDesktop(0, reinterpret_cast<void*>(host.topLevel()));
    editor.setVisible(true);
    HostKeyboardFocus handsBack(editor);
    auto* peer = editor.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto editorWindow = reinterpret_cast<::Window>(peer->getNativeHandle());
    const auto viewable = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(host.display(), editorWindow, &attributes) != 0 && attributes.map_state == IsViewable;
    };
    ASSERT_TRUE(runUntil(viewable, 5000));
    host.focus(host.focusWindow());

    // A click into the field takes the keyboard for the editor's window.
    field.grabKeyboardFocus();
    XFlush(juce::XWindowSystem::getInstance()->getDisplay());
    ASSERT_TRUE(runUntil([&] { return host.focused() == editorWindow && juce::Process::isForegroundProcess(); }, 5000))
        << "the editor never had the keyboard";
    // Every report about the window handled: from now on nothing comes to JUCE's connection unasked.
    auto* juceDisplay = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_TRUE(runUntil(
        [&] {
            handleXEventsReadMeanwhile();
            return XEventsQueued(juceDisplay, QueuedAfterReading) == 0;
        },
        5000));

    // The field lets the keyboard go: the focus callback hands it back to the host.
    juce::Component::unfocusAllComponents();
    EXPECT_TRUE(runUntil([&] { return host.focused() == host.focusWindow(); }, 5000))
        << "the keyboard is on 0x" << std::hex << host.focused() << ", not the host's focus window";
    EXPECT_TRUE(runUntil([] { return !juce::Process::isForegroundProcess(); }, 10000))
        << "the editor's window still takes itself for the holder of the keyboard";
    editor.removeFromDesktop();
}

} // namespace
} // namespace torvane
