#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "app/shell/MainWindow.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

// The application's window on the in-memory MIDI service and defaults, on the test display.
class MainWindowTest : public testing::JuceGuiTest {
protected:
    std::shared_ptr<MemoryMidiService> midi = std::make_shared<MemoryMidiService>();
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();

    std::unique_ptr<MainWindow> open() {
        auto window = std::make_unique<MainWindow>(RootServices{defaults, midi, MidiBackend::none});
        runMessageLoop(300);
        return window;
    }
};

TEST_F(MainWindowTest, LayoutChangesKeepTheOneEngineAndClosingDisposesItsMIDIObjects) {
    auto window = open();
    auto& root = window->root();
    MIDIManager* const engine = &root.engine();
    const auto client = engine->client();
    const auto input = engine->inputPort();
    const auto virtualInput = engine->virtualDestination();
    ASSERT_TRUE(midi->isLive(client) && midi->isLive(input) && midi->isLive(virtualInput));
    EXPECT_TRUE(root.content().multiChannelArea().isVisible());

    root.content().actions().inspectChannel(5);
    runMessageLoop(200);
    EXPECT_TRUE(root.content().inspectorArea().isVisible());
    EXPECT_FALSE(root.content().multiChannelArea().isVisible());
    EXPECT_EQ(root.content().inspectorArea().box().inputs().channel.id, 5);
    window->setSize(900, 700);
    root.content().actions().applyVisibleChannels({1, 2, 3}, true);
    runMessageLoop(200);
    EXPECT_TRUE(root.content().multiChannelArea().isVisible());
    EXPECT_EQ(&window->root().engine(), engine);

    window.reset();
    EXPECT_FALSE(midi->isLive(client));
    EXPECT_FALSE(midi->isLive(input));
    EXPECT_FALSE(midi->isLive(virtualInput));
}

TEST_F(MainWindowTest, PinningAsksTheWindowManagerToKeepTheSameWindowAbove) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // The test display has no window manager: listen where one would.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XFlush(display);

    auto window = open();
    auto* const peer = window->getPeer();
    ASSERT_NE(peer, nullptr);
    const auto handle = reinterpret_cast<unsigned long>(peer->getNativeHandle());
    EXPECT_FALSE(window->isFloating());
    window->root().content().state().pinWindow = true;
    runMessageLoop(300);
    EXPECT_TRUE(window->isFloating());
    EXPECT_EQ(window->getPeer(), peer);  // never re-created

    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    bool heard = false;
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == state && event.xclient.window == handle &&
            event.xclient.data.l[0] == 1 && static_cast<Atom>(event.xclient.data.l[1]) == above) {
            heard = true;
        }
    }
    EXPECT_TRUE(heard);
    XCloseDisplay(display);
}

} // namespace
} // namespace torvane
