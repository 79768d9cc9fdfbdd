#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/settings/SettingsCardViews.h"
#include "app/settings/SettingsPopover.h"
#include "app/persistence/SettingsStore.h"
#include "app/shell/MainWindow.h"
#include "app/toolbar/SelectorPopover.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/XErrorReports.h"
#include "tests/support/XImagePicture.h"
#include "ui/FrameClock.h"
#include "ui/XEventsReadMeanwhile.h"

namespace torvane {
namespace {

juce::Rectangle<int> boundsOnTheServer(juce::Component& window);
void nudge(juce::Component& window);

// Delivers the next message, timer or X event waiting, and then the X events that a question to the
// server (from JUCE's timers, or a test's own) read meanwhile. Waits for input sent through the X
// server use it: a person's next movement would bring along a click or key read that way, and
// scripted input has none to follow. Whether something was delivered.
bool deliverNextWithEventsReadMeanwhile() {
    const bool dispatched = juce::dispatchNextMessageOnSystemQueue(true);
    handleXEventsReadMeanwhile();
    return dispatched;
}

// The application's window on the in-memory MIDI service and defaults, on the test display.
class MainWindowTest : public testing::JuceGuiTest {
protected:
    // X errors on JUCE's connection are ignored as in the application; those on the test's own
    // connections fail the test.
    static void SetUpTestSuite() {
        JuceGuiTest::SetUpTestSuite();
        xErrors = std::make_unique<testing::XErrorReports>();
    }
    static void TearDownTestSuite() {
        xErrors.reset();
        JuceGuiTest::TearDownTestSuite();
    }
    static inline std::unique_ptr<testing::XErrorReports> xErrors;

    // A test that fails with a dialog or a popover still open leaves it to no later test of the
    // process (JUCE's modal manager outlives the window): every modal window left is closed and
    // hidden, and those JUCE deletes are gone before the next test opens its window.
    void TearDown() override {
        auto& modals = *juce::ModalComponentManager::getInstance();
        std::vector<juce::Component::SafePointer<juce::Component>> left;
        for (int i = modals.getNumModalComponents(); i-- > 0;) {
            if (auto* modal = modals.getModalComponent(i)) left.emplace_back(modal);
        }
        for (auto& each : left) {
            if (each != nullptr) each->exitModalState(0);
        }
        for (auto& each : left) {
            if (each != nullptr) each->setVisible(false);
        }
        // Those the application owns went with its window; JUCE deletes its own one message later.
        runBareUntil([&left] { return std::all_of(left.begin(), left.end(), [](const auto& each) { return each == nullptr; }); }, 5000);
    }

    // The application's frames, as it takes them (made before its windows, gone after them).
    FrameClock frames;
    std::shared_ptr<MemoryMidiService> midi = std::make_shared<MemoryMidiService>();
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();

    std::unique_ptr<MainWindow> open() {
        auto window = std::make_unique<MainWindow>(RootServices{defaults, midi, MidiBackend::none});
        runMessageLoop(300);
        return window;
    }
    // A window manager gives the focus back to the application when one of its windows closes (and to
    // a new window it maps); the bare test display sends it to the root window instead, which JUCE's
    // call-out takes for the application losing the foreground and closes. While messages run, this
    // plays the window manager's part after every message: the top modal window (a call-out or an
    // alert), else the main window, gets the focus back. Returns once `done` holds or time is up.
    static bool runUntil(const std::function<bool()>& done, int milliseconds) {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
        while (juce::Time::getMillisecondCounter() < end) {
            if (done && done()) return true;
            const bool dispatched = juce::dispatchNextMessageOnSystemQueue(true);
            if (!juce::Process::isForegroundProcess()) giveFocusBack();
            if (!dispatched) juce::Thread::sleep(1);
        }
        return done && done();
    }
    static void runMessageLoop(int milliseconds) { runUntil(nullptr, milliseconds); }
    // The same without anyone handing the focus back: what a bare display does.
    static bool runBareUntil(const std::function<bool()>& done, int milliseconds) {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
        while (juce::Time::getMillisecondCounter() < end) {
            if (done()) return true;
            if (!deliverNextWithEventsReadMeanwhile()) juce::Thread::sleep(1);
        }
        return done();
    }
    static void giveFocusBack() {
        juce::Component* target = juce::Component::getCurrentlyModalComponent();
        for (int i = 0; target == nullptr && i < juce::Desktop::getInstance().getNumComponents(); ++i) {
            target = dynamic_cast<MainWindow*>(juce::Desktop::getInstance().getComponent(i));
        }
        if (target != nullptr && target->isShowing()) {
            if (auto* peer = target->getPeer()) peer->grabFocus();
        }
    }
    // Waits until no deferred refit can resize or move the window any more: a popover closes once
    // its anchor moves, so one opened while the window still settles can close at any moment.
    // So too until the application has heard of the window manager's last move of the window: the
    // window where the X server has it. (Its word may wait in Xlib's queue, read there by a question
    // meanwhile, until the next event comes: one is sent while they differ.)
    static bool settleLayout(MainWindow& window) {
        window.root().content().evaluate();
        return runUntil([&window] {
            if (window.accessor().hasPendingLayout()) return false;
            if (boundsOnTheServer(window) == window.getScreenBounds()) return true;
            nudge(window);
            return false;
        }, 20000);
    }
    // Ctrl+, from the focused window once its layout has settled; waits for the focus (a window
    // manager on a busy machine hands it back late after a dialog, and a key the window gets without
    // it is not the window's) and up to 10 s for the popover.
    SettingsPopoverContent* openSettings(MainWindow& window) {
        if (!settleLayout(window)) return nullptr;
        auto* peer = window.getPeer();
        if (!takeFocus(*peer)) return nullptr;
        keyStory = "Ctrl+, went to " + describeFocus(window);
        const bool used = peer->handleKeyPress(juce::KeyPress(',', juce::ModifierKeys::commandModifier, 0));
        keyStory += used ? ", which used it" : ", which did not use it";
        auto& popovers = window.root().content().popovers();
        bool opened = false;
        runUntil([&popovers, &opened] {
            opened = opened || popovers.callout() != nullptr;
            return dynamic_cast<SettingsPopoverContent*>(popovers.content()) != nullptr;
        }, 10000);
        if (opened && popovers.content() == nullptr) keyStory += "; a popover opened and closed";
        return dynamic_cast<SettingsPopoverContent*>(popovers.content());
    }
    // Asks for the keyboard focus until the window has it, for up to 20 s.
    static bool takeFocus(juce::ComponentPeer& peer) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            peer.grabFocus();
            if (runUntil([&peer] { return peer.isFocused(); }, 2000)) return true;
        }
        return false;
    }
    // Where the keyboard focus is, as JUCE has it: where a key pressed now goes.
    static std::string describeFocus(MainWindow& window) {
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr) return "nothing focused (so the window)";
        std::string place = typeid(*focused).name();
        if (focused != &window && !window.isParentOf(focused)) place += " outside the window";
        place += focused->isShowing() ? ", showing" : ", not showing";
        if (auto* callout = window.root().content().popovers().callout(); callout != nullptr && callout->isParentOf(focused)) {
            place += ", in the shown popover";
        }
        return place;
    }
    // What became of the last Ctrl+, that openSettings pressed.
    static inline std::string keyStory;
    // Where the settings popover stands, for a failure message.
    static std::string popoverStory(MainWindow& window) {
        auto& content = window.root().content();
        std::ostringstream story;
        story << "the window " << (window.getPeer() != nullptr && window.getPeer()->isFocused() ? "has" : "lacks")
              << " the focus; the settings are " << (content.state().showSettingsPopover ? "" : "not ")
              << "wanted; a popover is " << (content.popovers().callout() != nullptr ? "" : "not ") << "shown; "
              << (juce::Process::isForegroundProcess() ? "in" : "not in") << " the foreground";
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        story << "; the keyboard focus is on " << (focused != nullptr ? typeid(*focused).name() : "nothing")
              << (focused != nullptr && !window.isParentOf(focused) && focused != &window ? " outside the window" : "")
              << "; modal windows: " << juce::ModalComponentManager::getInstance()->getNumModalComponents() << "; " << keyStory;
        return story.str();
    }
};

// Waits (up to 2 s) for a popover to show after a key on the focused main window, once the window
// has the focus (asked for again every 2 s, for up to 20 s: a window manager on a busy machine hands
// it back late).
bool pressForPopover(MainWindow& window, const juce::KeyPress& key) {
    auto* peer = window.getPeer();
    auto& popovers = window.root().content().popovers();
    const auto focused = [peer] { return peer->isFocused(); };
    for (int attempt = 0; attempt < 10 && !focused(); ++attempt) {
        peer->grabFocus();
        const auto asked = juce::Time::getMillisecondCounter() + 2000;
        while (!focused() && juce::Time::getMillisecondCounter() < asked) {
            if (!juce::dispatchNextMessageOnSystemQueue(true)) juce::Thread::sleep(1);
        }
    }
    const auto end = juce::Time::getMillisecondCounter();
    peer->handleKeyPress(key);
    while (popovers.content() == nullptr && juce::Time::getMillisecondCounter() < end + 2000) {
        if (!juce::dispatchNextMessageOnSystemQueue(true)) juce::Thread::sleep(1);
        if (!juce::Process::isForegroundProcess() && popovers.callout() != nullptr) {
            if (auto* callout = popovers.callout()->getPeer()) callout->grabFocus();
        }
    }
    return popovers.content() != nullptr;
}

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
    EXPECT_TRUE(runUntil([&] { return root.content().inspectorArea().isVisible(); }, 10000));
    EXPECT_FALSE(root.content().multiChannelArea().isVisible());
    EXPECT_EQ(root.content().inspectorArea().box().inputs().channel.id, 5);
    window->setSize(900, 700);
    root.content().actions().applyVisibleChannels({1, 2, 3}, true);
    EXPECT_TRUE(runUntil([&] { return root.content().multiChannelArea().isVisible(); }, 10000));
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
    // Generous deadlines: a busy machine runs the window's updates late.
    EXPECT_TRUE(runUntil([&] { return window->isFloating(); }, 10000));
    EXPECT_EQ(window->getPeer(), peer);  // never re-created

    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    bool heard = false;
    EXPECT_TRUE(runUntil([&] {
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == state && event.xclient.window == handle &&
                event.xclient.data.l[0] == 1 && static_cast<Atom>(event.xclient.data.l[1]) == above) {
                heard = true;
            }
        }
        return heard;
    }, 10000));
    XCloseDisplay(display);
}

juce::MouseEvent doubleClickOn(juce::Component& component) { return testing::mouseEventOn(component, 2); }

juce::KeyPress letter(char c) { return juce::KeyPress(c, juce::ModifierKeys(), c); }

TEST_F(MainWindowTest, ANameBeingTypedInTheInspectorStaysWithItsChannel) {
    auto window = open();
    auto& root = window->root();
    auto& box = root.content().inspectorArea().box();
    root.content().actions().inspectChannel(3);
    ASSERT_TRUE(runUntil([&] { return root.content().inspectorArea().isVisible() && box.inputs().channel.id == 3; }, 2000));
    box.label().mouseDoubleClick(doubleClickOn(box.label()));
    ASSERT_TRUE(box.label().state().isEditing());
    ASSERT_NE(box.label().editor(), nullptr);
    box.label().editor()->insertTextAtCaret("Bass");
    // Another channel chosen in the selector strip, which takes no focus from the field.
    root.content().actions().inspectChannel(5);
    ASSERT_TRUE(runUntil([&] { return box.inputs().channel.id == 5; }, 2000));
    EXPECT_EQ(root.engine().channelLabel(3), "Bass");
    EXPECT_EQ(root.engine().channelLabel(5), std::nullopt);
}

TEST_F(MainWindowTest, KeysActAfterTheirHandlerAndNeverWhileAChannelNameIsEdited) {
    auto window = open();
    auto* peer = window->getPeer();
    ASSERT_NE(peer, nullptr);
    peer->grabFocus();
    ASSERT_TRUE(runUntil([peer] { return peer->isFocused(); }, 5000));
    auto& content = window->root().content();
    auto& state = content.state();

    // C shows the selector, after the key handler has returned.
    ASSERT_FALSE(state.isChannelSelectorHeaderExpanded);
    EXPECT_TRUE(peer->handleKeyPress(letter('c')));
    EXPECT_FALSE(state.isChannelSelectorHeaderExpanded);
    EXPECT_TRUE(runUntil([&state] { return state.isChannelSelectorHeaderExpanded; }, 5000));
    // The taller header lays the channels out again, and may refit the window, a moment later.
    ASSERT_TRUE(settleLayout(*window));

    // While a channel's name is edited the shortcuts are text.
    auto* box = content.multiChannelArea().grid().boxFor(1);
    ASSERT_NE(box, nullptr);
    box->label().mouseDoubleClick(doubleClickOn(box->label()));
    // The field goes when editing ends.
    const juce::Component::SafePointer<juce::TextEditor> editor(box->label().editor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(runUntil([&editor] { return editor != nullptr && editor->hasKeyboardFocus(true); }, 5000));
    const auto before = state;
    const auto panics = state.panicFlashGeneration;
    for (const char c : std::string("fikbcpg")) peer->handleKeyPress(letter(c));
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::spaceKey, {}, ' '));
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::backspaceKey));
    peer->handleKeyPress(juce::KeyPress('.', juce::ModifierKeys::commandModifier, 0));
    runMessageLoop(100);
    ASSERT_NE(editor, nullptr) << "editing ended while the keys were typed";
    EXPECT_EQ(editor->getText(), "fikbcpg");
    EXPECT_EQ(state.isChannelSelectorHeaderExpanded, before.isChannelSelectorHeaderExpanded);
    EXPECT_EQ(state.showInputSourcePopover, before.showInputSourcePopover);
    EXPECT_EQ(state.showPanicDestinationPopover, before.showPanicDestinationPopover);
    EXPECT_EQ(state.showClockSourcePopover, before.showClockSourcePopover);
    EXPECT_EQ(state.pinWindow, before.pinWindow);
    EXPECT_EQ(state.panicFlashGeneration, panics);
    EXPECT_EQ(*window->root().engine().showGlobalLog, true);

    // Return commits the name; then the keys act again.
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(runUntil([&] { return window->root().engine().channelLabel(1) == "fikbcpg"; }, 5000));
    peer->handleKeyPress(juce::KeyPress('.', juce::ModifierKeys::commandModifier, 0));
    EXPECT_TRUE(runUntil([&] { return state.panicFlashGeneration == panics + 1; }, 5000));
    peer->handleKeyPress(letter('k'));
    EXPECT_TRUE(runUntil([&state] { return state.showPanicDestinationPopover; }, 5000));
}

juce::MouseEvent clickOn(juce::Component& component, int clicks) { return testing::mouseEventOn(component, clicks); }

TEST_F(MainWindowTest, ToolbarButtonsActAndLeaveTheKeysToTheWindow) {
    auto window = open();
    auto* peer = window->getPeer();
    peer->grabFocus();
    auto& root = window->root();
    auto& engine = root.engine();
    engine.setInputSelection(InputSelection::allID);
    engine.applyInputSelection();
    auto& toolbar = root.content().toolbar();
    ASSERT_TRUE(runUntil([&] { return *engine.isMonitoring; }, 10000));
    ASSERT_FALSE(*engine.isPaused);

    auto* pause = dynamic_cast<juce::Button*>(toolbar.control(ToolbarCommand::togglePause));
    ASSERT_NE(pause, nullptr);
    pause->triggerClick();
    EXPECT_TRUE(runUntil([&] { return *engine.isPaused; }, 10000));
    EXPECT_FALSE(pause->hasKeyboardFocus(false));

    // After a click on a toolbar button Space still reaches the window's keys.
    juce::Component* clear = toolbar.control(ToolbarCommand::clearAll);
    clear->mouseDown(clickOn(*clear, 1));
    clear->mouseUp(clickOn(*clear, 1));
    runMessageLoop(100);
    peer->handleKeyPress(juce::KeyPress(juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_TRUE(runUntil([&] { return !*engine.isPaused; }, 10000));

    // Two clicks on the panic button make one panic and never open its targets.
    auto* panic = toolbar.control(ToolbarCommand::sendPanic);
    const auto panics = root.content().state().panicFlashGeneration;
    panic->mouseUp(clickOn(*panic, 1));
    runMessageLoop(150);
    panic->mouseUp(clickOn(*panic, 2));
    runMessageLoop(juce::MouseEvent::getDoubleClickTimeout() + 200);
    EXPECT_EQ(root.content().state().panicFlashGeneration, panics + 1);
    EXPECT_FALSE(root.content().state().showPanicDestinationPopover);
    // One click opens them, once the double-click time has passed.
    panic->mouseUp(clickOn(*panic, 1));
    EXPECT_FALSE(root.content().state().showPanicDestinationPopover);
    runMessageLoop(juce::MouseEvent::getDoubleClickTimeout() + 200);
    EXPECT_TRUE(root.content().state().showPanicDestinationPopover);
}

TEST_F(MainWindowTest, SelectorPopoversOpenAsCallOutsAndTakeTheirKeys) {
    midi->addSource({{{MidiProperty::displayName, std::string("Keys")}, {MidiProperty::uniqueId, std::int32_t{11}}}, {}, {}});
    auto window = open();
    auto* peer = window->getPeer();
    peer->grabFocus();
    runMessageLoop(100);
    auto& content = window->root().content();
    auto& state = content.state();
    auto& engine = window->root().engine();

    // I opens the input popover on the current row.
    peer->handleKeyPress(juce::KeyPress('i', {}, 'i'));
    runUntil([&] { return content.popovers().content() != nullptr; }, 2000);
    runMessageLoop(100);
    auto* callout = content.popovers().callout();
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(state.highlightedMIDIInputPopoverRowID, "none");
    ASSERT_NE(content.popovers().content(), nullptr);
    EXPECT_TRUE(content.popovers().content()->hasKeyboardFocus(true));

    // Down, Down, Return in the popover pick the third row and close it.
    auto* popoverPeer = callout->getPeer();
    ASSERT_NE(popoverPeer, nullptr);
    popoverPeer->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey));
    popoverPeer->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey));
    runMessageLoop(100);
    EXPECT_EQ(state.highlightedMIDIInputPopoverRowID, "virtual");
    popoverPeer->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    runMessageLoop(300);
    EXPECT_EQ(engine.inputSelection->kind(), InputSelection::Kind::virtualDestination);
    EXPECT_FALSE(state.showInputSourcePopover);
    EXPECT_EQ(content.popovers().callout(), nullptr);

    // K opens the panic targets; inside them B does nothing and K closes them.
    peer->grabFocus();
    runMessageLoop(100);
    peer->handleKeyPress(juce::KeyPress('k', {}, 'k'));
    runUntil([&] { return content.popovers().content() != nullptr; }, 2000);
    runMessageLoop(100);
    callout = content.popovers().callout();
    ASSERT_NE(callout, nullptr);
    callout->getPeer()->handleKeyPress(juce::KeyPress('b', {}, 'b'));
    runMessageLoop(100);
    EXPECT_TRUE(state.showPanicDestinationPopover);
    EXPECT_FALSE(state.showClockSourcePopover);
    callout->getPeer()->handleKeyPress(juce::KeyPress('k', {}, 'k'));
    runMessageLoop(300);
    EXPECT_FALSE(state.showPanicDestinationPopover);
    EXPECT_EQ(content.popovers().callout(), nullptr);

    // Escape closes the clock popover and clears its highlight.
    peer->grabFocus();
    runMessageLoop(100);
    peer->handleKeyPress(juce::KeyPress('b', {}, 'b'));
    runUntil([&] { return content.popovers().content() != nullptr; }, 2000);
    runMessageLoop(100);
    ASSERT_NE(content.popovers().callout(), nullptr);
    EXPECT_EQ(state.highlightedClockSourcePopoverRowID, "auto");
    content.popovers().callout()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    runMessageLoop(300);
    EXPECT_FALSE(state.showClockSourcePopover);
    EXPECT_FALSE(state.highlightedClockSourcePopoverRowID);
}

// X11 can hand JUCE a configure event of the main window long after the resize that caused it; one
// that changes nothing leaves an open popover alone, while moving the window closes it.
TEST_F(MainWindowTest, APopoverOutlivesAConfigureThatChangesNothingAndClosesWhenTheWindowMoves) {
    auto window = open();
    auto& content = window->root().content();
    auto* peer = window->getPeer();
    peer->grabFocus();
    runMessageLoop(100);
    peer->handleKeyPress(juce::KeyPress('i', {}, 'i'));
    ASSERT_TRUE(runUntil([&] { return content.popovers().callout() != nullptr; }, 2000));

    // What a window manager sends after it has configured a window: the window's place, unchanged.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto handle = static_cast<Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()));
    const auto sendConfigure = [&] {
        XEvent configure{};
        configure.xconfigure.type = ConfigureNotify;
        configure.xconfigure.event = handle;
        configure.xconfigure.window = handle;
        const auto bounds = window->getScreenBounds();
        configure.xconfigure.x = bounds.getX();
        configure.xconfigure.y = bounds.getY();
        configure.xconfigure.width = bounds.getWidth();
        configure.xconfigure.height = bounds.getHeight();
        XSendEvent(display, handle, False, StructureNotifyMask, &configure);
        XSync(display, False);
    };
    sendConfigure();
    runMessageLoop(300);
    EXPECT_TRUE(content.state().showInputSourcePopover);
    EXPECT_NE(content.popovers().callout(), nullptr);

    window->setTopLeftPosition(window->getX() + 40, window->getY() + 30);
    sendConfigure();
    XCloseDisplay(display);
    // The configures come through the X server: JUCE may have read them while it asked the server
    // something, and a window manager's next ones would bring them along.
    EXPECT_TRUE(runBareUntil([&] { return content.popovers().callout() == nullptr; }, 10000));
    runMessageLoop(100);
    EXPECT_FALSE(content.state().showInputSourcePopover);
}

// Minimising the window closes whichever popover is open, as moving it does. The test display has
// no window manager: the test plays its part, marking the window iconified and normal again.
TEST_F(MainWindowTest, MinimisingTheWindowClosesEveryPopover) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto window = open();
    ASSERT_TRUE(settleLayout(*window));
    auto& content = window->root().content();
    auto& state = content.state();
    const auto handle = static_cast<Window>(reinterpret_cast<std::uintptr_t>(window->getPeer()->getNativeHandle()));
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const auto setWindowState = [&](long iconicOrNormal) {
        const long value[] = {iconicOrNormal, None};
        XChangeProperty(display, handle, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(value), 2);
        XSync(display, False);
    };
    const struct {
        const char* popover;
        juce::KeyPress key;
        bool ContentState::*shown;
    } popovers[] = {
        {"input", juce::KeyPress('i', {}, 'i'), &ContentState::showInputSourcePopover},
        {"clock source", juce::KeyPress('b', {}, 'b'), &ContentState::showClockSourcePopover},
        {"panic destination", juce::KeyPress('k', {}, 'k'), &ContentState::showPanicDestinationPopover},
        {"settings", juce::KeyPress(',', juce::ModifierKeys::commandModifier, 0), &ContentState::showSettingsPopover},
    };
    for (const auto& popover : popovers) {
        SCOPED_TRACE(popover.popover);
        ASSERT_TRUE(pressForPopover(*window, popover.key));
        setWindowState(IconicState);
        EXPECT_TRUE(runBareUntil([&] { return content.popovers().callout() == nullptr && !(state.*popover.shown); }, 2000));
        setWindowState(NormalState);
    }
    XCloseDisplay(display);
}

TEST_F(MainWindowTest, ExportingFromTheSettingsShowsJucesDialogAndKeepsThePopoverOpen) {
    auto window = open();
    auto& content = window->root().content();
    auto* settings = openSettings(*window);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(content.state().showSettingsPopover);
    auto* exportText = dynamic_cast<juce::Button*>(settings->control("Export TXT"));
    ASSERT_NE(exportText, nullptr);
    exportText->triggerClick();
    runMessageLoop(300);
    juce::FileChooserDialogBox* dialog = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
        if (auto* found = dynamic_cast<juce::FileChooserDialogBox*>(juce::Desktop::getInstance().getComponent(i))) dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "Export Torvane Log");
    dialog->exitModalState(0);  // Cancel
    runMessageLoop(300);
    EXPECT_TRUE(content.state().showSettingsPopover);
    EXPECT_NE(content.popovers().callout(), nullptr);
}

TEST_F(MainWindowTest, PresetsAndWatchedControllersInTheOpenSettings) {
    auto window = open();
    auto& engine = window->root().engine();
    const auto alpha = *engine.saveUserSetupPresetAs("Alpha");
    engine.saveUserSetupPresetAs("Beta");
    engine.loadUserSetupPreset(alpha);
    auto& content = window->root().content();
    // The popover can close under the test (that is a failure, not a crash): its content is watched.
    juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
    ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    EXPECT_EQ(settings->shownCardTitles().front(), "USER SETUP PRESETS");
    EXPECT_EQ(settings->shownCardTitles()[4], "WATCHED CONTROLLERS");

    const auto shownAlert = [] {
        juce::AlertWindow* alert = nullptr;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
            if (auto* found = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i))) alert = found;
        }
        return alert;
    };
    const auto rename = [&]() -> juce::AlertWindow* {
        if (settings == nullptr) return nullptr;
        dynamic_cast<juce::Button*>(settings->control("Rename"))->triggerClick();
        runMessageLoop(200);
        return shownAlert();
    };
    // The real alert: Cancel then Rename, the pop-up over the field; picking a preset replaces the text.
    auto* alert = rename();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "Rename User Setup");
    std::vector<juce::Button*> buttons;
    for (auto* child : alert->getChildren()) {
        if (auto* button = dynamic_cast<juce::TextButton*>(child)) buttons.push_back(button);
    }
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->getX() < b->getX(); });
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getButtonText(), "Cancel");
    EXPECT_EQ(buttons[1]->getButtonText(), "Rename");
    auto* field = alert->getTextEditor("name");
    auto* popUp = alert->getComboBoxComponent("setups");
    ASSERT_TRUE(field != nullptr && popUp != nullptr);
    EXPECT_LT(popUp->getY(), field->getY());
    EXPECT_EQ(field->getText(), "Alpha");
    field->setText("typed");
    popUp->setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(field->getText(), "Beta");
    // Return renames what the field says.
    field->setText("Gamma");
    alert->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    runMessageLoop(300);
    EXPECT_EQ(shownAlert(), nullptr);
    std::vector<std::string> names;
    for (const auto& setup : *engine.userMonitorSetups) names.push_back(setup.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Gamma"}));
    // Escape cancels.
    alert = rename();
    ASSERT_NE(alert, nullptr);
    alert->getTextEditor("name")->setText("Delta");
    alert->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    runMessageLoop(300);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(engine.userSetupPreset(alpha.id)->name, "Alpha");
    EXPECT_TRUE(content.state().showSettingsPopover);
    EXPECT_NE(content.popovers().callout(), nullptr);

    // A click on a controller row watches it.
    ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    auto* frame = dynamic_cast<WatchedControllerListFrame*>(settings->control("Watched Controllers"));
    ASSERT_NE(frame, nullptr);
    auto& list = frame->list();
    list.mouseUp(testing::mouseEventAt(list, list.rowFrame(3).getCentre(), 1));
    EXPECT_TRUE(engine.isWatchedCC(3));
    // A click on a preset row loads it and closes the settings.
    auto* presets = dynamic_cast<UserSetupPresetList*>(settings->control("User Setup Presets"));
    ASSERT_NE(presets, nullptr);
    runMessageLoop(200);
    ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    presets->mouseUp(testing::mouseEventAt(*presets, {20.0f, 3.0f}, 1));  // the first row: Alpha
    runMessageLoop(300);
    EXPECT_EQ(*engine.activeMonitorSetupID, alpha.id);
    EXPECT_FALSE(content.state().showSettingsPopover);
}

} // namespace
} // namespace torvane

namespace torvane {
namespace {

TEST_F(MainWindowTest, EscapeClosesTheSettingsPopover) {
    auto window = open();
    auto& content = window->root().content();
    ASSERT_NE(openSettings(*window), nullptr) << popoverStory(*window);
    content.popovers().callout()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(runUntil([&] { return content.popovers().callout() == nullptr; }, 2000));
    runMessageLoop(100);
    EXPECT_FALSE(content.state().showSettingsPopover);
    EXPECT_EQ(content.popovers().callout(), nullptr);
}

// Without a window manager nobody hands the keyboard back when a popover closes: the window takes it.
TEST_F(MainWindowTest, TheWindowTakesTheKeysBackWhenAPopoverCloses) {
    midi->addSource({{{MidiProperty::displayName, std::string("Keys")}, {MidiProperty::uniqueId, std::int32_t{11}}}, {}, {}});
    auto window = open();
    auto& content = window->root().content();
    auto& state = content.state();
    auto* peer = window->getPeer();
    const auto closedAndFocused = [&] { return content.popovers().callout() == nullptr && peer->isFocused(); };

    // A row chosen with Return.
    ASSERT_TRUE(pressForPopover(*window, juce::KeyPress('i', {}, 'i')));
    content.popovers().callout()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(runBareUntil(closedAndFocused, 2000));
    EXPECT_FALSE(state.showInputSourcePopover);

    // Escape; then the window's own keys work at once.
    ASSERT_TRUE(pressForPopover(*window, juce::KeyPress('b', {}, 'b')));
    content.popovers().callout()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(runBareUntil(closedAndFocused, 2000));
    peer->handleKeyPress(juce::KeyPress('k', {}, 'k'));
    EXPECT_TRUE(runBareUntil([&] { return content.popovers().callout() != nullptr; }, 2000));
    EXPECT_TRUE(state.showPanicDestinationPopover);

    // A click outside, in the toolbar's empty middle, as the X server delivers it.
    auto& toolbar = content.toolbar();
    const auto panic = toolbar.control(ToolbarCommand::sendPanic)->getScreenBounds();
    const auto mode = toolbar.control(ToolbarCommand::toggleSingleChannelInspection)->getScreenBounds();
    ASSERT_LT(panic.getRight() + 20, mode.getX());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XTestFakeMotionEvent(display, -1, (panic.getRight() + mode.getX()) / 2, panic.getCentreY(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(runBareUntil(closedAndFocused, 2000));
    EXPECT_FALSE(state.showPanicDestinationPopover);
    XCloseDisplay(display);
}

// The user's own hands, through the X server: the pointer, its buttons and the keyboard. Whichever
// window holds the X keyboard focus gets the keys, as it would for a person.
class XUser {
public:
    XUser() : display_(XOpenDisplay(nullptr)) {}
    ~XUser() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool isOpen() const { return display_ != nullptr; }
    // Moves there and clicks as a hand does, resting a moment before and holding the button a
    // moment (a menu follows the pointer and its buttons by looking at them now and then).
    void click(juce::Point<int> screen, unsigned int button = 1) {
        XTestFakeMotionEvent(display_, -1, screen.x, screen.y, CurrentTime);
        XFlush(display_);
        rest(150);
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XFlush(display_);
        rest(120);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
        XFlush(display_);
    }
    // Two quick clicks of the first button, as one double-click.
    void doubleClick(juce::Point<int> screen) {
        XTestFakeMotionEvent(display_, -1, screen.x, screen.y, CurrentTime);
        XFlush(display_);
        rest(150);
        for (int i = 0; i < 2; ++i) {
            XTestFakeButtonEvent(display_, 1, True, CurrentTime);
            XTestFakeButtonEvent(display_, 1, False, CurrentTime);
            XFlush(display_);
            rest(40);
        }
    }
    // The field has the keyboard as JUCE sees it and its window has the X server's: typed keys reach
    // it. (Asked here: a question on JUCE's connection reads the events waiting on it, which JUCE then
    // leaves unhandled until more come.)
    bool typesInto(const juce::Component* field) const {
        if (field == nullptr || !field->hasKeyboardFocus(false) || field->getPeer() == nullptr) return false;
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(display_, &focus, &revertTo);
        return focus == reinterpret_cast<Window>(field->getPeer()->getNativeHandle());
    }
    // Typed keys reach the field, and the window manager has settled on the field's window as the
    // active one (where one runs): it names the window that took the focus last, once it has seen it
    // go there, and a window manager that restores or raises a window with its dialog moves the focus
    // in steps.
    bool typesIntoSettled(const juce::Component* field) const {
        if (!typesInto(field)) return false;
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        if (!rootWindowProperty(check).has_value()) return true;
        return rootWindowProperty(XInternAtom(display_, "_NET_ACTIVE_WINDOW", False)) ==
               reinterpret_cast<Window>(field->getPeer()->getNativeHandle());
    }
    // Where clicks and keys go now as the X server has it, beside the application's windows: said
    // when a click or a typed key did not arrive.
    std::string whereInputGoes() const {
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(display_, &focus, &revertTo);
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttonsAndModifiers = 0;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &buttonsAndModifiers);
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        int keysDown = 0;
        for (const char byte : keys) keysDown += __builtin_popcount(static_cast<unsigned char>(byte));
        std::ostringstream out;
        out << std::hex << "X focus 0x" << focus << ", pointer over 0x" << child << std::dec << " at " << rootX << "," << rootY
            << ", buttons and modifiers 0x" << std::hex << buttonsAndModifiers << std::dec << ", keys down " << keysDown;
        if (const auto active = rootWindowProperty(XInternAtom(display_, "_NET_ACTIVE_WINDOW", False))) {
            out << ", active as the window manager has it 0x" << std::hex << *active << std::dec;
        }
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
            auto* window = juce::Desktop::getInstance().getComponent(i);
            auto* peer = window->getPeer();
            out << "\n  " << typeid(*window).name() << " \"" << window->getName() << "\" 0x" << std::hex
                << (peer != nullptr ? reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()) : 0) << std::dec << " "
                << window->getScreenBounds().toString() << (window->isVisible() ? "" : " hidden")
                << (peer != nullptr && peer->isFocused() ? " focused" : "") << (window->isCurrentlyModal(false) ? " modal" : "");
        }
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        out << "\n  keyboard focus: " << (focused != nullptr ? typeid(*focused).name() : "none") << ", modifiers as the application has them 0x"
            << std::hex << juce::ModifierKeys::currentModifiers.getRawFlags() << std::dec;
        return out.str();
    }
    void press(const char* keysym) {
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }
    // Lower-case letters, one key each, with time for each to arrive.
    template <typename Run>
    void type(const std::string& letters, Run run) {
        for (const char c : letters) {
            press(std::string(1, c).c_str());
            run(30);
        }
    }

private:
    std::optional<Window> rootWindowProperty(Atom name) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::optional<Window> value;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), name, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &remaining, &data) == Success &&
            data != nullptr && count == 1) {
            value = *reinterpret_cast<Window*>(data);
        }
        if (data != nullptr) XFree(data);
        return value;
    }
    static void rest(int milliseconds) {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
        while (juce::Time::getMillisecondCounter() < end) {
            if (!deliverNextWithEventsReadMeanwhile()) juce::Thread::sleep(1);
        }
    }

    Display* display_;
};

// The windows the X server configures (restacks, moves, resizes) while something runs, as it reports
// them to a connection of its own: none while a dialog merely waits for the user, whatever the window
// manager; a stacking rule that answers the window manager's restacks with its own makes thousands.
class Restacks {
public:
    Restacks() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~Restacks() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    // Whether fewer than `most` windows were configured while `run` ran; not so when it could not
    // watch them.
    ::testing::AssertionResult fewerThan(int most, const std::function<void()>& run) {
        if (display_ == nullptr) return ::testing::AssertionFailure() << "no connection to the X server to watch the windows";
        drain();
        run();
        XSync(display_, False);
        const int configured = drain();
        if (configured < most) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << configured << " windows configured, not fewer than " << most;
    }

private:
    int drain() {
        int configured = 0;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            configured += event.type == ConfigureNotify;
        }
        return configured;
    }

    Display* display_;
};

// A JUCE pop-up menu on screen, if one is. (Asked without a question to the X server, so that it
// may be asked over and over while the menu waits for the pointer: such a question reads the events
// waiting on JUCE's connection, which JUCE then leaves unhandled until more come.)
juce::Component* shownMenu() {
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
        auto* window = juce::Desktop::getInstance().getComponent(i);
        if (window->getName() == "menu" && window->isVisible()) return window;
    }
    return nullptr;
}

// A window of the kind on screen, if one is. (Asked without a question to the X server, as
// shownMenu() is.)
template <typename Kind>
Kind* shownWindow() {
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
        if (auto* window = dynamic_cast<Kind*>(juce::Desktop::getInstance().getComponent(i));
            window != nullptr && window->isVisible() && window->getPeer() != nullptr) {
            return window;
        }
    }
    return nullptr;
}

juce::AlertWindow* shownAlertWindow() { return shownWindow<juce::AlertWindow>(); }

// The name field of "Save As…" and "Rename…" takes what the user types at once (no click into it),
// shortcut letters too, and Return answers with it; nobody hands the focus around meanwhile, and
// nothing restacks the windows while the dialog waits.
TEST_F(MainWindowTest, TheSetupDialogsNameFieldTakesTheTypedKeys) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    auto window = open();
    auto& engine = window->root().engine();
    const auto alpha = *engine.saveUserSetupPresetAs("Alpha");
    const struct {
        const char* button;
        const char* typed;
    } dialogs[] = {{"Save As\u2026", "gig"}, {"Rename", "big"}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.button);
        juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
        ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
        auto* button = settings->control(dialog.button);
        ASSERT_NE(button, nullptr);
        const auto clicked = button->getScreenBounds();
        user.click(clicked.getCentre());
        ASSERT_TRUE(runBareUntil([] { return shownAlertWindow() != nullptr; }, 3000))
            << "clicked " << clicked.toString() << "; " << user.whereInputGoes();
        auto* field = shownAlertWindow()->getTextEditor("name");
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(runBareUntil([&] { return user.typesInto(field); }, 5000));
        EXPECT_TRUE(Restacks().fewerThan(20, [] { runBareUntil([] { return false; }, 1000); })) << "windows restacked while the dialog waited";
        user.type(dialog.typed, [](int ms) { runBareUntil([] { return false; }, ms); });
        EXPECT_TRUE(runBareUntil([&] { return shownAlertWindow() != nullptr && field->getText() == dialog.typed; }, 2000))
            << "the field says \"" << (shownAlertWindow() != nullptr ? field->getText() : juce::String("(gone)")) << "\"; "
            << user.whereInputGoes();
        // Return as the alert's window takes it.
        shownAlertWindow()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(runBareUntil([] { return shownAlertWindow() == nullptr; }, 2000));
        runMessageLoop(200);
        window->root().content().state().showSettingsPopover = false;
        runUntil([&] { return window->root().content().popovers().callout() == nullptr; }, 2000);
    }
    std::vector<std::string> names;
    for (const auto& setup : *engine.userMonitorSetups) names.push_back(setup.name);
    std::sort(names.begin(), names.end());
    // "gig" saved and then, being the chosen preset, renamed.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "big"}));
    EXPECT_EQ(engine.userSetupPreset(alpha.id)->name, "Alpha");
}

juce::FileChooserDialogBox* shownSaveDialog() { return shownWindow<juce::FileChooserDialogBox>(); }

// Where the X server has a window on the screen and whether it is mapped, asked on a connection of
// its own: what JUCE's bounds should come to once it has read the window manager's moves.
std::string placeOnTheServer(juce::Component& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return "no display";
    std::ostringstream place;
    if (window.getPeer() == nullptr) {
        place << "no window";
    } else {
        const auto handle = reinterpret_cast<Window>(window.getPeer()->getNativeHandle());
        XWindowAttributes attributes{};
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes(display, handle, &attributes) != 0 &&
            XTranslateCoordinates(display, handle, attributes.root, 0, 0, &x, &y, &child) != 0) {
            place << "the server has it at " << x << " " << y << " " << attributes.width << " " << attributes.height
                  << (attributes.map_state == IsViewable ? ", viewable" : ", not viewable");
        }
    }
    XCloseDisplay(display);
    return place.str();
}

// Whether the window is on the screen as the X server has it (mapped, its parents too), asked on a
// connection of its own; nothing when it could not ask. A window without a peer is not.
std::optional<bool> viewable(const juce::Component* window) {
    if (window == nullptr || window->getPeer() == nullptr) return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    XWindowAttributes attributes{};
    const bool viewable = XGetWindowAttributes(display, reinterpret_cast<Window>(window->getPeer()->getNativeHandle()), &attributes) != 0 &&
                          attributes.map_state == IsViewable;
    XCloseDisplay(display);
    return viewable;
}

// The pixels of an area of a window as the screen shows them, asked on a connection of its own;
// nothing when it could not ask, or the area is not all inside the window (the X server would
// answer with an error).
std::optional<juce::Image> shownPixels(juce::Component& window, juce::Rectangle<int> area) {
    if (window.getPeer() == nullptr || !window.getLocalBounds().contains(area)) return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    std::optional<juce::Image> picture;
    XImage* shot = XGetImage(display, reinterpret_cast<Window>(window.getPeer()->getNativeHandle()), area.getX(), area.getY(),
                             static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
    if (shot != nullptr) {
        picture = testing::pictureOf(*shot, area.getWidth(), area.getHeight());
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return picture;
}

// Either export from the open settings, one after the other: the dialog comes up over the window with
// nothing of the popover over it (hidden while the dialog is up), its name field takes the typed name
// over the name's stem, and Escape there cancels, leaving the popover open and shown again.
TEST_F(MainWindowTest, EachExportDialogComesUpOverTheWindowInFrontOfTheSettingsAndTakesTheTypedName) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    auto window = open();
    auto& content = window->root().content();
    juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
    ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    const struct {
        const char* button;
        const char* typed;
    } exports[] = {{"Export TXT", "third.txt"}, {"Export CSV", "third.csv"}};
    for (const auto& each : exports) {
        SCOPED_TRACE(each.button);
        auto* button = dynamic_cast<juce::Button*>(settings->control(each.button));
        ASSERT_NE(button, nullptr);
        button->triggerClick();
        ASSERT_TRUE(runBareUntil([] { return shownSaveDialog() != nullptr; }, 3000));
        auto* dialog = shownSaveDialog();
        // The browser's own field, the name.
        juce::TextEditor* field = nullptr;
        for (auto* part : dialog->getContentComponent()->getChildren()) {
            if (dynamic_cast<juce::FileBrowserComponent*>(part) == nullptr) continue;
            for (auto* child : part->getChildren()) {
                if (auto* editor = dynamic_cast<juce::TextEditor*>(child)) field = editor;
            }
        }
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(runBareUntil([&] { return user.typesInto(field); }, 5000)) << "the name field did not take the keyboard";
        EXPECT_TRUE(Restacks().fewerThan(20, [] { runBareUntil([] { return false; }, 1000); })) << "windows restacked while the dialog waited";
        EXPECT_TRUE(window->getBounds().contains(dialog->getBounds().getCentre()))
            << "the window at " << window->getBounds().toString() << " (" << placeOnTheServer(*window) << "), the dialog at "
            << dialog->getBounds().toString() << " (" << placeOnTheServer(*dialog) << ")";
        ASSERT_NE(content.popovers().callout(), nullptr);
        EXPECT_EQ(viewable(content.popovers().callout()), false) << "the settings show over the dialog";
        user.type("third", [](int ms) { runBareUntil([] { return false; }, ms); });
        EXPECT_TRUE(runBareUntil([&] { return field->getText() == each.typed; }, 2000)) << "the field says \"" << field->getText() << "\"";
        // Escape as the dialog's window takes it.
        const auto stood = window->getLocalArea(nullptr, dialog->getScreenBounds()).withSizeKeepingCentre(60, 40);
        dialog->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
        ASSERT_TRUE(runBareUntil([] { return shownSaveDialog() == nullptr; }, 5000)) << "Escape in the name field did not cancel";
        // Where it stood the screen shows the window again, with nothing else happening meanwhile.
        EXPECT_TRUE(runBareUntil([&] {
            const auto shown = shownPixels(*window, stood);
            return shown && testing::differingPixels(*shown, window->createComponentSnapshot(stood)) < 60;
        }, 3000))
            << "the dialog stays on the screen";
        runMessageLoop(200);
        ASSERT_NE(content.popovers().callout(), nullptr);
        EXPECT_TRUE(runUntil([&] { return viewable(content.popovers().callout()) == true; }, 2000));
        ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    }
}

// Letters typed while "Save As…" comes up, handled in the same turn as the click that opens it (as a
// busy application reads them), reach the window that still has the keyboard (the settings, or the
// main window), which JUCE hands to the dialog, modal from the click on: they are the name's, before
// what is typed once the dialog has the keyboard, and no shortcut of the window acts on them.
TEST_F(MainWindowTest, LettersTypedWhileTheSetupDialogComesUpAreTheNames) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    auto window = open();
    auto& content = window->root().content();
    juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
    const struct {
        const char* into;
        std::function<juce::ComponentPeer*()> peer;
    } windows[] = {
        {"the settings", [&] { return content.popovers().callout() != nullptr ? content.popovers().callout()->getPeer() : nullptr; }},
        {"the main window", [&] { return window->getPeer(); }},
    };
    for (const auto& each : windows) {
        SCOPED_TRACE(each.into);
        ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
        auto* saveAs = dynamic_cast<juce::Button*>(settings->control("Save As\u2026"));
        ASSERT_NE(saveAs, nullptr);
        const bool logShown = *window->root().engine().showGlobalLog;
        auto* typedInto = each.peer();
        ASSERT_NE(typedInto, nullptr);
        // The click's action and the keys behind it, in one turn. G is the window's key for the log.
        saveAs->onClick();
        for (const char c : std::string("gl")) typedInto->handleKeyPress(juce::KeyPress(c, {}, static_cast<juce::juce_wchar>(c)));
        ASSERT_TRUE(runBareUntil([&] { return shownAlertWindow() != nullptr && user.typesInto(shownAlertWindow()->getTextEditor("name")); }, 5000))
            << user.whereInputGoes();
        juce::Component::SafePointer<juce::TextEditor> field(shownAlertWindow()->getTextEditor("name"));
        user.type("ux", [](int ms) { runBareUntil([] { return false; }, ms); });
        EXPECT_TRUE(runBareUntil([&] { return field != nullptr && field->getText() == "glux"; }, 3000))
            << "the field says \"" << (field != nullptr ? field->getText() : juce::String("(gone)")) << "\"";
        runMessageLoop(100);
        EXPECT_EQ(*window->root().engine().showGlobalLog, logShown) << "G showed or hid the log";
        ASSERT_NE(shownAlertWindow(), nullptr);
        shownAlertWindow()->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
        ASSERT_TRUE(runBareUntil([] { return shownAlertWindow() == nullptr; }, 5000));
        EXPECT_TRUE(runUntil([&] { return content.popovers().callout() != nullptr && (viewable(content.popovers().callout()) == true); }, 5000));
    }
}

// The export dialog's name field: the browser's own field (the path box keeps its editor inside).
juce::TextEditor* saveDialogNameField(juce::FileChooserDialogBox& dialog) {
    for (auto* part : dialog.getContentComponent()->getChildren()) {
        if (dynamic_cast<juce::FileBrowserComponent*>(part) == nullptr) continue;
        for (auto* child : part->getChildren()) {
            if (auto* editor = dynamic_cast<juce::TextEditor*>(child)) return editor;
        }
    }
    return nullptr;
}

// A top-level window's WM_STATE as the X server has it (Normal or Iconic), asked on a connection of
// its own; WithdrawnState where it has none.
long windowStateOnTheServer(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr && type == wmState && format == 32 && count >= 1) {
        state = static_cast<long>(*reinterpret_cast<const unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return state;
}

// The window manager's part in minimising and restoring the application's window, its dialog with
// it. A running window manager is asked as the window's minimise button and a task bar ask it;
// without one, the test does what fluxbox does: it marks both windows iconified (or normal) and tells
// each of them of its place again (a synthetic ConfigureNotify), the window first as it minimises and
// its dialogs first as it restores.
class Minimiser {
public:
    Minimiser(Display* display, Window window, std::vector<Window> dialogs)
        : display_(display), window_(window), dialogs_(std::move(dialogs)) {}

    void minimise() {
        if (windowManagerRuns()) {
            XIconifyWindow(display_, window_, DefaultScreen(display_));
            XFlush(display_);
        } else {
            play(IconicState);
        }
    }
    void restore() {
        if (windowManagerRuns()) {
            XEvent activate{};
            activate.xclient.type = ClientMessage;
            activate.xclient.window = window_;
            activate.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
            activate.xclient.format = 32;
            activate.xclient.data.l[0] = 2;  // from a pager or task bar
            activate.xclient.data.l[1] = CurrentTime;
            XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
            XFlush(display_);
        } else {
            play(NormalState);
        }
    }
    bool isMinimised() const { return windowStateOnTheServer(display_, window_) == IconicState; }
    bool isRestored() const { return windowStateOnTheServer(display_, window_) == NormalState || !windowManagerRuns(); }

private:
    bool windowManagerRuns() const {
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const bool runs = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type, &format,
                                             &count, &remaining, &data) == Success &&
                          data != nullptr && count == 1;
        if (data != nullptr) XFree(data);
        return runs;
    }
    void play(long state) {
        const Atom wmState = XInternAtom(display_, "WM_STATE", False);
        std::vector<Window> windows{window_};
        windows.insert(windows.end(), dialogs_.begin(), dialogs_.end());
        if (state == NormalState) std::rotate(windows.begin(), windows.begin() + 1, windows.end());
        for (const auto window : windows) {
            const long value[] = {state, None};
            XChangeProperty(display_, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(value), 2);
            XWindowAttributes attributes{};
            int x = 0, y = 0;
            Window child = None;
            XGetWindowAttributes(display_, window, &attributes);
            XTranslateCoordinates(display_, window, attributes.root, 0, 0, &x, &y, &child);
            XEvent configure{};
            configure.xconfigure.type = ConfigureNotify;
            configure.xconfigure.event = window;
            configure.xconfigure.window = window;
            configure.xconfigure.x = x;
            configure.xconfigure.y = y;
            configure.xconfigure.width = attributes.width;
            configure.xconfigure.height = attributes.height;
            XSendEvent(display_, window, False, StructureNotifyMask, &configure);
        }
        XSync(display_, False);
    }

    Display* display_;
    Window window_;
    std::vector<Window> dialogs_;
};

// The components that took the keyboard, in turn, with the X focus at each change: said when a
// window came back without it.
class FocusHistory final : private juce::FocusChangeListener {
public:
    explicit FocusHistory(Display* display) : display_(display), start_(juce::Time::getMillisecondCounter()) {
        juce::Desktop::getInstance().addFocusChangeListener(this);
    }
    ~FocusHistory() override { juce::Desktop::getInstance().removeFocusChangeListener(this); }
    std::string story() const {
        return changes_.empty() ? "no focus changes" : "focus changes:" + changes_;
    }

private:
    void globalFocusChanged(juce::Component* focused) override {
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(display_, &focus, &revertTo);
        std::ostringstream line;
        line << "\n    " << juce::Time::getMillisecondCounter() - start_ << " ms: "
             << (focused != nullptr ? typeid(*focused).name() : "nothing") << ", X focus 0x" << std::hex << focus;
        changes_ += line.str();
    }

    Display* display_;
    const juce::uint32 start_;
    std::string changes_;
};

// A dialog open over the window when the window is minimised comes back with the window, still open,
// its name field with the keyboard; the settings it was opened from come back once it is done.
TEST_F(MainWindowTest, ADialogMinimisedWithItsWindowComesBackWithItOpenAndWithTheKeyboard) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto window = open();
    auto& content = window->root().content();
    const auto handle = [](juce::Component& shown) { return reinterpret_cast<Window>(shown.getPeer()->getNativeHandle()); };
    const struct {
        const char* button;
        std::function<juce::Component*()> dialog;
        std::function<juce::TextEditor*()> field;
        const char* typed;
    } dialogs[] = {
        {"Save As\u2026", [] { return shownAlertWindow(); },
         [] { return shownAlertWindow() != nullptr ? shownAlertWindow()->getTextEditor("name") : nullptr; }, "kept"},
        {"Export TXT", [] { return shownSaveDialog(); },
         [] { return shownSaveDialog() != nullptr ? saveDialogNameField(*shownSaveDialog()) : nullptr; }, "kept.txt"},
    };
    juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
    for (const auto& each : dialogs) {
        SCOPED_TRACE(each.button);
        ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
        auto* button = dynamic_cast<juce::Button*>(settings->control(each.button));
        ASSERT_NE(button, nullptr);
        button->triggerClick();
        ASSERT_TRUE(runBareUntil([&] { return each.dialog() != nullptr && user.typesInto(each.field()); }, 5000))
            << user.whereInputGoes();
        juce::Component::SafePointer<juce::Component> dialog(each.dialog());
        juce::Component::SafePointer<juce::TextEditor> field(each.field());

        Minimiser minimiser(display, handle(*window), {handle(*dialog)});
        minimiser.minimise();
        ASSERT_TRUE(runBareUntil([&] { return minimiser.isMinimised(); }, 10000)) << "the window was not minimised";
        // The dialog was thrown away within half a second of the minimise: it is given twice that.
        EXPECT_FALSE(runBareUntil([&] { return dialog == nullptr || !dialog->isVisible(); }, 1000)) << "the minimised dialog went";
        ASSERT_NE(dialog.getComponent(), nullptr);

        FocusHistory history(display);
        minimiser.restore();
        ASSERT_TRUE(runBareUntil([&] { return minimiser.isRestored(); }, 10000)) << "the window was not restored";
        EXPECT_TRUE(runBareUntil([&] { return dialog != nullptr && (viewable(dialog) == true) && user.typesIntoSettled(field); }, 10000))
            << "the dialog came back " << (dialog == nullptr ? "closed" : placeOnTheServer(*dialog)) << "; " << user.whereInputGoes()
            << "\n  " << history.story();
        ASSERT_NE(dialog.getComponent(), nullptr);
        ASSERT_NE(field.getComponent(), nullptr);
        user.type("kept", [](int ms) { runBareUntil([] { return false; }, ms); });
        EXPECT_TRUE(runBareUntil([&] { return field != nullptr && field->getText() == each.typed; }, 3000))
            << "the field says \"" << (field != nullptr ? field->getText() : juce::String("(gone)")) << "\"; " << user.whereInputGoes()
            << "\n  " << history.story();

        // Escape cancels; the settings are there again.
        dialog->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
        ASSERT_TRUE(runBareUntil([&] { return dialog == nullptr || !dialog->isVisible(); }, 5000));
        ASSERT_NE(content.popovers().callout(), nullptr) << "the settings closed with the dialog";
        EXPECT_TRUE(runUntil([&] { return content.popovers().callout() != nullptr && (viewable(content.popovers().callout()) == true); }, 5000))
            << "the settings did not come back";
        EXPECT_TRUE(content.state().showSettingsPopover);
        ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    }
    XCloseDisplay(display);
}

// The window the screen shows at a point, as the X server stacks the root window's children (a
// window manager's frame, or without one the window itself); None where nothing is there.
Window topWindowAt(Display* display, juce::Point<int> point) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return None;
    for (unsigned int i = count; i-- > 0 && found == None;) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
        const juce::Rectangle<int> area(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                                        attributes.height + 2 * attributes.border_width);
        if (area.contains(point)) found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Whether the screen shows the window (or the frame around it) at the point.
bool showsAt(Display* display, juce::Component& window, juce::Point<int> point) {
    const Window top = topWindowAt(display, point);
    if (top == None || window.getPeer() == nullptr) return false;
    for (auto walk = reinterpret_cast<Window>(window.getPeer()->getNativeHandle()); walk != None;) {
        if (walk == top) return true;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, walk, &root, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        walk = parent == root ? None : parent;
    }
    return false;
}

// What the screen shows at a point, for a failure's message: the top window there and the name of
// the client window in it (a window manager's frame holds one).
std::string whatShowsAt(Display* display, juce::Point<int> point) {
    const Window top = topWindowAt(display, point);
    std::ostringstream out;
    out << "at " << point.x << "," << point.y << " the screen shows 0x" << std::hex << top << std::dec;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    std::vector<Window> search{top};
    for (std::size_t i = 0; i < search.size() && top != None; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const bool client = XGetWindowProperty(display, search[i], wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                               &remaining, &data) == Success &&
                            type != None;
        if (data != nullptr) XFree(data);
        if (client) {
            char* name = nullptr;
            XFetchName(display, search[i], &name);
            out << ", client 0x" << std::hex << search[i] << std::dec << " \"" << (name != nullptr ? name : "") << "\"";
            if (name != nullptr) XFree(name);
            break;
        }
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, search[i], &root, &parent, &children, &childCount) != 0 && children != nullptr) {
            search.insert(search.end(), children, children + childCount);
            XFree(children);
        }
    }
    return out.str();
}

// A later start of the application shows the running window again: a dialog open over it comes up
// with it, in front of it, with the keyboard, where another window had covered both.
TEST_F(MainWindowTest, ShowingTheWindowAgainBringsItsOpenDialogUpWithIt) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    auto window = open();
    juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
    ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
    auto* saveAs = dynamic_cast<juce::Button*>(settings->control("Save As\u2026"));
    ASSERT_NE(saveAs, nullptr);
    saveAs->triggerClick();
    ASSERT_TRUE(runBareUntil([&] { return shownAlertWindow() != nullptr && user.typesInto(shownAlertWindow()->getTextEditor("name")); }, 5000))
        << user.whereInputGoes();
    juce::Component::SafePointer<juce::AlertWindow> dialog(shownAlertWindow());
    juce::Component::SafePointer<juce::TextEditor> field(dialog->getTextEditor("name"));
    // Where the window manager put it: kwin maps a dialog in a frame at the screen's corner and
    // moves it over the window a moment later.
    ASSERT_TRUE(runBareUntil([&] {
        const auto centre = dialog->getScreenBounds().getCentre();
        return window->getScreenBounds().contains(centre) && showsAt(display, *dialog, centre);
    }, 10000)) << "the dialog did not come up over the window; " << whatShowsAt(display, dialog->getScreenBounds().getCentre());
    const auto dialogCentre = dialog->getScreenBounds().getCentre();
    // A point of the window beside the dialog.
    const auto windowBeside = window->getScreenBounds().withTrimmedTop(60).withWidth(30).getCentre();
    ASSERT_FALSE(dialog->getScreenBounds().contains(windowBeside));

    // Another program's window over the whole screen, with the keyboard.
    const int screen = DefaultScreen(display);
    const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
                                             static_cast<unsigned>(DisplayHeight(display, screen)), 0, 0, 0);
    XSizeHints place{};
    place.flags = USPosition | USSize;
    place.width = DisplayWidth(display, screen);
    place.height = DisplayHeight(display, screen);
    XSetWMNormalHints(display, cover, &place);
    XMapRaised(display, cover);
    XSync(display, False);
    ASSERT_TRUE(runBareUntil([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, cover, &attributes) != 0 && attributes.map_state == IsViewable &&
               !showsAt(display, *dialog, dialogCentre) && !showsAt(display, *window, windowBeside);
    }, 10000)) << "the covering window did not cover the window and its dialog";
    XSetInputFocus(display, cover, RevertToParent, CurrentTime);
    XSync(display, False);

    window->showAgain();
    EXPECT_TRUE(runBareUntil([&] { return dialog != nullptr && showsAt(display, *dialog, dialogCentre); }, 10000))
        << "the dialog is not in front; " << whatShowsAt(display, dialogCentre) << "; " << user.whereInputGoes();
    EXPECT_TRUE(runBareUntil([&] { return showsAt(display, *window, windowBeside); }, 10000))
        << "the window is not in front; " << whatShowsAt(display, windowBeside);
    EXPECT_TRUE(runBareUntil([&] { return user.typesIntoSettled(field); }, 10000)) << "the dialog has not the keyboard; " << user.whereInputGoes();
    user.type("again", [](int ms) { runBareUntil([] { return false; }, ms); });
    EXPECT_TRUE(runBareUntil([&] { return field != nullptr && field->getText() == "again"; }, 3000))
        << "the field says \"" << (field != nullptr ? field->getText() : juce::String("(gone)")) << "\"; " << user.whereInputGoes();

    XDestroyWindow(display, cover);
    XSync(display, False);
    if (dialog != nullptr) dialog->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(runBareUntil([&] { return dialog == nullptr || !dialog->isVisible(); }, 5000));
    XCloseDisplay(display);
}

// Where the X server has a window on the screen (its own area, without a frame), asked on a
// connection of its own; empty where it has none.
// Sends the window an event of no meaning to it (a property of the tests' own changes), so that the
// application reads its connection again.
void nudge(juce::Component& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || window.getPeer() == nullptr) {
        if (display != nullptr) XCloseDisplay(display);
        return;
    }
    const auto handle = reinterpret_cast<Window>(window.getPeer()->getNativeHandle());
    const Atom nudged = XInternAtom(display, "_TORVANE_TEST_NUDGE", False);
    XChangeProperty(display, handle, nudged, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XCloseDisplay(display);
}

juce::Rectangle<int> boundsOnTheServer(juce::Component& window) {
    juce::Rectangle<int> bounds;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return bounds;
    if (window.getPeer() != nullptr) {
        const auto handle = reinterpret_cast<Window>(window.getPeer()->getNativeHandle());
        XWindowAttributes attributes{};
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes(display, handle, &attributes) != 0 &&
            XTranslateCoordinates(display, handle, attributes.root, 0, 0, &x, &y, &child) != 0) {
            bounds = {x, y, attributes.width, attributes.height};
        }
    }
    XCloseDisplay(display);
    return bounds;
}

// A dialog shown over the window as the X server has both: its centre that of the window, give or
// take a window manager's frame (its title bar pushes each window down a little).
bool isCentredOver(juce::Component& dialog, juce::Component& window) {
    const auto over = boundsOnTheServer(dialog).getCentre();
    const auto under = boundsOnTheServer(window).getCentre();
    return std::abs(over.x - under.x) <= 40 && std::abs(over.y - under.y) <= 40;
}

// Where the X server has both, and which window the dialog is transient for (a window manager
// may place a dialog by rules of its own where that is not a window it manages).
std::string placesOf(juce::Component& dialog, juce::Component& window) {
    std::ostringstream places;
    places << "the window 0x" << std::hex << reinterpret_cast<std::uintptr_t>(window.getPeer()->getNativeHandle()) << std::dec
           << " at " << boundsOnTheServer(window).toString() << ", the dialog at " << boundsOnTheServer(dialog).toString();
    if (Display* display = XOpenDisplay(nullptr); display != nullptr) {
        Window owner = 0;
        if (dialog.getPeer() != nullptr &&
            XGetTransientForHint(display, reinterpret_cast<Window>(dialog.getPeer()->getNativeHandle()), &owner) != 0) {
            places << ", transient for 0x" << std::hex << owner;
        }
        XCloseDisplay(display);
    }
    return places.str();
}

// An alert that opens as another dialog closes comes up centred over the window, as the first did,
// whatever the window manager takes to be the active window then: Delete's confirmation after its
// choice of preset, and "Export Failed" after the save dialog. The window stands away from the
// screen's middle, so that an alert centred on the screen does not pass for one over the window.
TEST_F(MainWindowTest, AnAlertThatOpensAsAnotherDialogClosesComesUpOverTheWindow) {
    auto window = open();
    auto& engine = window->root().engine();
    auto& content = window->root().content();
    engine.saveUserSetupPresetAs("Alpha");
    content.actions().applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8}, true);
    ASSERT_TRUE(settleLayout(*window));
    window->setTopLeftPosition(60, 80);
    ASSERT_TRUE(runUntil([&] { return boundsOnTheServer(*window).getX() < 200 && boundsOnTheServer(*window).getY() < 200; }, 5000))
        << "the window stays at " << boundsOnTheServer(*window).toString();
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getCentre();
    ASSERT_GT(screen.getDistanceFrom(boundsOnTheServer(*window).getCentre()), 200);

    // Nowhere a file can be written: the export fails once the dialog has closed.
    const auto nowhere = juce::File::createTempFile("missing").getChildFile("third.txt");
    const struct {
        const char* button;
        const char* first;   // the name of the first dialog's window
        const char* second;  // the title of the alert that follows
    } chains[] = {{"Delete", "Delete User Setup", "Delete \"Alpha\"?"}, {"Export TXT", "Export Torvane Log", "Export Failed"}};
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.button);
        juce::Component::SafePointer<SettingsPopoverContent> settings(openSettings(*window));
        ASSERT_NE(settings.getComponent(), nullptr) << popoverStory(*window);
        auto* button = dynamic_cast<juce::Button*>(settings->control(chain.button));
        ASSERT_NE(button, nullptr);
        button->triggerClick();
        const auto firstShown = [] { return shownAlertWindow() != nullptr || shownSaveDialog() != nullptr; };
        ASSERT_TRUE(runUntil(firstShown, 3000));
        juce::Component* first = shownSaveDialog() != nullptr ? static_cast<juce::Component*>(shownSaveDialog()) : shownAlertWindow();
        // Placed by the window manager as it maps it.
        EXPECT_TRUE(runUntil([&] { return (viewable(first) == true) && isCentredOver(*first, *window); }, 5000))
            << chain.first << ": " << placesOf(*first, *window);
        // Answered: Continue with "Alpha" chosen, or Save with a name nowhere (Return in the name
        // field would open a folder named in it).
        if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*>(first)) {
            juce::Button* save = nullptr;
            for (auto* part : dialog->getContentComponent()->getChildren()) {
                if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(part)) browser->setFileName(nowhere.getFullPathName());
                if (auto* each = dynamic_cast<juce::TextButton*>(part);
                    each != nullptr && each->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey))) {
                    save = each;
                }
            }
            ASSERT_NE(save, nullptr);
            save->triggerClick();
        } else {
            first->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
        }
        const auto secondShown = [&] {
            auto* alert = shownAlertWindow();
            return alert != nullptr && alert->getName() == juce::String::fromUTF8(chain.second) && (viewable(alert) == true);
        };
        ASSERT_TRUE(runUntil(secondShown, 5000)) << chain.second << " did not come up";
        auto* second = shownAlertWindow();
        EXPECT_TRUE(runUntil([&] { return isCentredOver(*second, *window); }, 5000)) << chain.second << ": " << placesOf(*second, *window);
        second->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
        ASSERT_TRUE(runUntil([] { return shownAlertWindow() == nullptr; }, 3000));
        content.state().showSettingsPopover = false;
        runUntil([&] { return content.popovers().callout() == nullptr; }, 2000);
    }
    EXPECT_EQ(engine.userMonitorSetups->size(), 1u) << "Escape deleted the preset";
    EXPECT_FALSE(nowhere.exists());
}

// Once the window was as wide as the screen (the horizontal layout of sixteen channels and the
// log), it still fits itself to a narrower layout: kwin marks a window that fills the screen's
// width as maximised in that direction and keeps it so, at the screen's width, until told otherwise.
TEST_F(MainWindowTest, TheWindowFitsANarrowerLayoutAfterFillingTheScreensWidth) {
    auto window = open();
    auto& engine = window->root().engine();
    auto& content = window->root().content();
    content.state().initialGlobalLog.end();
    engine.showGlobalLog = true;
    content.actions().setLayoutMode(ChannelGridLayout::twoByEight);
    content.actions().applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true);
    ASSERT_TRUE(settleLayout(*window));
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const auto wide = content.actions().windowLayoutRequest().fittedWindowSize();
    ASSERT_GE(wide.width, screen.getWidth()) << "the layout fits on the screen";
    ASSERT_TRUE(runUntil([&] { return boundsOnTheServer(*window).getWidth() >= screen.getWidth() - 20 && settleLayout(*window); }, 5000))
        << "the window is " << boundsOnTheServer(*window).toString() << " on a screen " << screen.toString();
    runMessageLoop(300);

    content.actions().setLayoutMode(ChannelGridLayout::channelStack);
    const auto fitted = content.actions().windowLayoutRequest().fittedWindowSize();
    ASSERT_LT(fitted.width, screen.getWidth() - 100);
    const int expected = static_cast<int>(std::ceil(fitted.width));
    EXPECT_TRUE(runUntil([&] { return settleLayout(*window) && boundsOnTheServer(*window).getWidth() == expected; }, 5000))
        << "the window is " << boundsOnTheServer(*window).toString() << ", fitted " << expected << " wide";
    EXPECT_EQ(window->getWidth(), expected);
}

// "Rename Channel" from a channel name's menu opens the field with the keyboard in it: letters that
// are shortcuts elsewhere (G, I) are the name's.
TEST_F(MainWindowTest, RenameChannelFromTheMenuTakesTheTypedKeys) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    auto window = open();
    ASSERT_TRUE(settleLayout(*window));
    auto& content = window->root().content();
    auto& state = content.state();
    auto* box = content.multiChannelArea().grid().boxFor(1);
    ASSERT_NE(box, nullptr);
    auto& label = box->label();
    user.click(label.getScreenBounds().getCentre(), 3);
    ASSERT_TRUE(runBareUntil([] { return shownMenu() != nullptr; }, 5000)) << user.whereInputGoes();
    // A menu takes no click in its first quarter second: a bound on the menu's own clock, which no
    // slowness of the machine shortens.
    runBareUntil([] { return false; }, 300);
    user.click(shownMenu()->getScreenBounds().getCentre());
    ASSERT_TRUE(runBareUntil([&] { return shownMenu() == nullptr && user.typesInto(label.editor()); }, 5000)) << user.whereInputGoes();
    user.type("gig", [](int ms) { runBareUntil([] { return false; }, ms); });
    EXPECT_TRUE(runBareUntil([&] { return label.editor() == nullptr || label.editor()->getText() == "gig"; }, 5000))
        << "the field says \"" << (label.editor() != nullptr ? label.editor()->getText() : juce::String("(gone)")) << "\"; "
        << user.whereInputGoes();
    ASSERT_NE(label.editor(), nullptr) << "editing ended while the keys were typed";
    EXPECT_EQ(label.editor()->getText(), "gig");
    EXPECT_FALSE(state.showInputSourcePopover);
    EXPECT_TRUE(*window->root().engine().showGlobalLog);
    user.press("Return");
    EXPECT_TRUE(runBareUntil([&] { return window->root().engine().channelLabel(1) == "gig"; }, 2000));
}

// Up and Down switch the layout also after a click into the channels or the log, whose scrolling
// views (given the keyboard by the click) leave the keys to the window.
TEST_F(MainWindowTest, UpAndDownSwitchTheLayoutAfterAClickIntoTheChannelsOrTheLog) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    const auto source =
        midi->addSource({{{MidiProperty::displayName, std::string("Keys")}, {MidiProperty::uniqueId, std::int32_t{11}}}, {}, {}});
    auto window = open();
    auto& engine = window->root().engine();
    auto& content = window->root().content();
    engine.setInputSelection(InputSelection::allID);
    engine.applyInputSelection();
    for (std::uint8_t note = 20; note < 120; ++note) {
        const std::uint8_t on[] = {0x90, note, 100};
        midi->deliver(source, MIDIPacketList::fromBytes(on));
    }
    // Eight channels, with the log beside them that the window opened with sixteen had no room for.
    content.actions().applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8}, true);
    content.state().initialGlobalLog.end();
    ASSERT_TRUE(settleLayout(*window));
    auto& channels = content.multiChannelArea().grid().viewport();
    auto& log = content.logPanel().viewport();
    ASSERT_TRUE(runUntil([&] { return log.isShowing() && log.getVerticalScrollBar().isVisible(); }, 2000));
    auto* peer = window->getPeer();
    peer->grabFocus();
    ASSERT_TRUE(runUntil([peer] { return peer->isFocused(); }, 2000));

    const auto layoutBecomes = [&](ChannelGridLayout layout) {
        return runUntil([&] { return *engine.layoutMode == layout && settleLayout(*window); }, 3000);
    };
    const struct {
        const char* where;
        juce::Viewport& view;
    } places[] = {{"the channels", channels}, {"the log", log}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        engine.layoutMode = ChannelGridLayout::twoByEight;
        ASSERT_TRUE(layoutBecomes(ChannelGridLayout::twoByEight));
        user.click(place.view.getScreenBounds().getCentre());
        ASSERT_TRUE(runUntil([&] { return place.view.hasKeyboardFocus(true); }, 2000));
        user.press("Up");
        EXPECT_TRUE(layoutBecomes(ChannelGridLayout::channelStack));
        // Low enough for the stack to scroll.
        window->setSize(window->getWidth(), 480);
        EXPECT_TRUE(runUntil([&] { return channels.getVerticalScrollBar().isVisible(); }, 2000));
        user.press("Down");
        EXPECT_TRUE(layoutBecomes(ChannelGridLayout::twoByEight));
    }
}

// In a selector popover too the arrow keys move the highlight after a click on its list's scroll bar.
TEST_F(MainWindowTest, TheArrowKeysMoveTheHighlightAfterAClickOnThePopoversScrollBar) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    for (std::int32_t id = 1; id <= 30; ++id) {
        midi->addSource({{{MidiProperty::displayName, "Keys " + std::to_string(id)}, {MidiProperty::uniqueId, id}}, {}, {}});
    }
    auto window = open();
    ASSERT_TRUE(settleLayout(*window));
    auto& content = window->root().content();
    ASSERT_TRUE(pressForPopover(*window, juce::KeyPress('i', {}, 'i')));
    auto* selector = dynamic_cast<SelectorPopoverContent*>(content.popovers().content());
    ASSERT_NE(selector, nullptr);
    auto& bar = selector->viewport().getVerticalScrollBar();
    ASSERT_TRUE(runUntil([&] { return bar.isShowing(); }, 2000));
    user.click(bar.getScreenBounds().getCentre());
    ASSERT_TRUE(runUntil([&] { return selector->viewport().hasKeyboardFocus(false); }, 2000));
    const auto highlighted = content.state().highlightedMIDIInputPopoverRowID;
    user.press("Down");
    EXPECT_TRUE(runUntil([&] { return content.state().highlightedMIDIInputPopoverRowID != highlighted; }, 2000));
}

// Names typed one after another, each opened with a double-click and left without Return: opening
// the next name keeps what was typed in the one before, and the new field keeps the keyboard
// (letters that are shortcuts elsewhere, B and K, are the name's).
TEST_F(MainWindowTest, ChannelNamesTypedOneAfterAnotherEachTakeTheirKeys) {
    XUser user;
    ASSERT_TRUE(user.isOpen());
    auto window = open();
    ASSERT_TRUE(settleLayout(*window));
    auto& content = window->root().content();
    const auto label = [&content](int channel) -> EditableChannelLabel* {
        auto* box = content.multiChannelArea().grid().boxFor(channel);
        return box != nullptr ? &box->label() : nullptr;
    };
    const struct {
        int channel;
        const char* typed;
    } names[] = {{1, "bass"}, {2, "keys"}, {1, "bob"}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed);
        auto* typedInto = label(name.channel);
        ASSERT_NE(typedInto, nullptr);
        user.doubleClick(typedInto->getScreenBounds().getCentre());
        ASSERT_TRUE(runBareUntil([&] { return user.typesInto(label(name.channel)->editor()); }, 5000))
            << "the name's field did not take the keyboard; " << user.whereInputGoes();
        user.type(name.typed, [](int ms) { runBareUntil([] { return false; }, ms); });
        EXPECT_TRUE(runBareUntil([&] {
            auto* editor = label(name.channel)->editor();
            return editor != nullptr && editor->getText() == name.typed;
        }, 5000)) << "the field closed or missed keys; " << user.whereInputGoes();
    }
    auto& engine = window->root().engine();
    EXPECT_EQ(engine.channelLabel(1), "bass") << "opening the next name commits the one before";
    EXPECT_EQ(engine.channelLabel(2), "keys");
    EXPECT_EQ(content.popovers().callout(), nullptr);
}

// Each popover opens below its button, its arrow at the top pointing up at it, in a wide window too.
TEST_F(MainWindowTest, EveryPopoverOpensBelowItsButton) {
    auto window = open();
    window->setBounds(0, 0, 1920, 1080);
    runMessageLoop(300);
    auto& content = window->root().content();
    auto& toolbar = content.toolbar();
    const struct {
        juce::KeyPress key;
        ToolbarCommand button;
    } popovers[] = {
        {juce::KeyPress(',', juce::ModifierKeys::commandModifier, 0), ToolbarCommand::toggleSettings},
        {juce::KeyPress('i', {}, 'i'), ToolbarCommand::openInputPopover},
        {juce::KeyPress('b', {}, 'b'), ToolbarCommand::openClockSourcePopover},
        {juce::KeyPress('k', {}, 'k'), ToolbarCommand::sendPanic},
    };
    for (const auto& popover : popovers) {
        ASSERT_TRUE(pressForPopover(*window, popover.key));
        runMessageLoop(100);
        const auto* callout = content.popovers().callout();
        ASSERT_NE(callout, nullptr);
        const auto button = toolbar.control(popover.button)->getScreenBounds();
        const auto box = callout->getScreenBounds();
        EXPECT_EQ(box.getY(), button.getBottom() - 2) << button.toString() << " " << box.toString();
        EXPECT_GE(box.getY(), window->getScreenY());
        EXPECT_TRUE(box.getX() < button.getCentreX() && button.getCentreX() < box.getRight());
        window->getPeer()->grabFocus();
        content.state().showSettingsPopover = false;
        content.state().showInputSourcePopover = false;
        content.state().showClockSourcePopover = false;
        content.state().showPanicDestinationPopover = false;
        runUntil([&] { return content.popovers().callout() == nullptr; }, 2000);
    }
}

// Every control of either toolbar stands inside the window and the toolbar and clear of the others,
// at every size from the layout's minimum to the whole screen.
TEST_F(MainWindowTest, EveryToolbarControlIsInsideTheWindowAtEverySize) {
    auto window = open();
    auto& content = window->root().content();
    auto& actions = content.actions();
    auto& engine = window->root().engine();
    auto& toolbar = content.toolbar();
    const struct {
        const char* form;
        std::set<std::int64_t> channels;
        ChannelGridLayout layout;
        bool log;
    } forms[] = {
        {"grid of 16 with the log", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, ChannelGridLayout::twoByEight, true},
        {"grid of 2", {1, 2}, ChannelGridLayout::twoByEight, false},
        {"stack of 16", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, ChannelGridLayout::channelStack, true},
        {"no channel", {}, ChannelGridLayout::twoByEight, true},
        {"one channel with the log", {3}, ChannelGridLayout::twoByEight, true},
        {"one channel", {3}, ChannelGridLayout::twoByEight, false},
    };
    for (const auto& form : forms) {
        engine.layoutMode = form.layout;
        engine.showGlobalLog = form.log;
        actions.applyVisibleChannels(form.channels, false);
        runMessageLoop(200);
        const auto minimum = actions.windowLayoutRequest().minimumWindowSize();
        const int minWidth = static_cast<int>(std::ceil(minimum.width));
        const int minHeight = static_cast<int>(std::ceil(minimum.height));
        // Every 13th width, which meets each way the scaled sizes round, and the sizes where the forms change.
        std::set<int> widths{minWidth, minWidth + 37, 931, 1179, 1180, 1376, 1449, 1450, 1667, 1920, 2560};
        for (int width = minWidth; width <= 2560; width += 13) widths.insert(width);
        for (const int width : widths) {
            for (const int height : {minHeight, 780, 1000, 1100, 1440}) {
                if (width < minWidth || height < minHeight) continue;
                window->setSize(width, height);
                content.evaluate();
                const auto where = std::string(form.form) + " at " + std::to_string(width) + " x " + std::to_string(height);
                ASSERT_EQ(content.getWidth(), width) << where;
                std::vector<juce::Rectangle<int>> placed;
                for (int command = 0; command <= static_cast<int>(ToolbarCommand::togglePinWindow); ++command) {
                    if (static_cast<ToolbarCommand>(command) == ToolbarCommand::openPanicDestinationPopover) continue;
                    const auto* control = toolbar.control(static_cast<ToolbarCommand>(command));
                    if (control == nullptr || !control->isVisible()) continue;
                    const auto bounds = content.getLocalArea(control, control->getLocalBounds());
                    EXPECT_TRUE(content.getLocalBounds().contains(bounds)) << where << ": control " << command << " at "
                                                                           << bounds.toString();
                    EXPECT_TRUE(toolbar.getBounds().contains(control->getBounds() + toolbar.getPosition()))
                        << where << ": control " << command << " cut off by the toolbar " << toolbar.getBounds().toString();
                    for (const auto& other : placed) {
                        EXPECT_FALSE(bounds.intersects(other)) << where << ": control " << command << " over " << other.toString();
                    }
                    placed.push_back(bounds);
                }
            }
        }
    }
}

// Moves the pointer there; a test that could not goes on from wherever it was, and fails.
void warpPointer(juce::Point<int> screen) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        ADD_FAILURE() << "no connection to the X server to move the pointer";
        return;
    }
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screen.x, screen.y);
    XCloseDisplay(display);
}

TEST_F(MainWindowTest, AnOpenPopoverPaintsAndRefreshesOnlyWhenWhatItShowsChanges) {
    // The pointer away in a corner, so that nothing hovers over the popovers.
    warpPointer({2550, 1430});
    auto window = open();
    auto& content = window->root().content();
    auto& popovers = content.popovers();
    // A new call-out paints once more as JUCE brings it to the front; then it is quiet.
    const auto settledPaints = [&] {
        int painted = -1;
        while (painted != popovers.paintCount()) {
            painted = popovers.paintCount();
            runMessageLoop(500);
        }
        return painted;
    };

    // The input popover, through a dozen ticks of the timeline.
    ASSERT_TRUE(pressForPopover(*window, juce::KeyPress('i', {}, 'i')));
    const int opened = settledPaints();
    EXPECT_GT(opened, 0);
    // Repainting with the timeline would paint a dozen times in this second; on a loaded machine an
    // expose of the new window may still come in late and paint it once.
    runMessageLoop(1000);
    EXPECT_LE(popovers.paintCount(), opened + 1);
    content.selectors().moveSelectorHighlight(false);
    content.evaluate();
    EXPECT_GT(settledPaints(), opened);
    content.state().showInputSourcePopover = false;
    runUntil([&] { return popovers.callout() == nullptr; }, 2000);

    // The settings: shown anew only when one of their values changes.
    auto* settings = openSettings(*window);
    ASSERT_NE(settings, nullptr);
    const int painted = settledPaints();
    const int refreshed = settings->refreshCount();
    runMessageLoop(1000);
    EXPECT_EQ(settings->refreshCount(), refreshed);
    EXPECT_LE(popovers.paintCount(), painted + 1);
    window->root().engine().showChannelNumbers = !*window->root().engine().showChannelNumbers;
    runMessageLoop(300);
    EXPECT_EQ(settings->refreshCount(), refreshed + 1);
}

juce::TooltipWindow* shownTooltip() {
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i) {
        auto* tip = dynamic_cast<juce::TooltipWindow*>(desktop.getComponent(i));
        if (tip != nullptr && tip->isVisible()) return tip;
    }
    return nullptr;
}

// The tooltips (which poll the pointer while they are there) are there only while the pointer is
// over the window or one of its popovers, and a control's tip shows as the pointer rests on it.
TEST_F(MainWindowTest, TooltipsAreThereOnlyWhileThePointerIsOverTheApplication) {
    warpPointer({2550, 1430});
    auto window = open();
    ASSERT_TRUE(settleLayout(*window));
    ASSERT_TRUE(runUntil([&] { return !window->tooltips().isActive(); }, 2000));

    auto* pill = window->root().content().toolbar().control(ToolbarCommand::openInputPopover);
    warpPointer(pill->getScreenBounds().getCentre());
    EXPECT_TRUE(runUntil([&] { return window->tooltips().isActive(); }, 2000));
    EXPECT_TRUE(runUntil([] { return shownTooltip() != nullptr; }, 3000)) << "no tip over the input button";

    warpPointer({2550, 1430});
    EXPECT_TRUE(runUntil([&] { return !window->tooltips().isActive() && shownTooltip() == nullptr; }, 2000));

    // Into the settings popover, by way of the window.
    warpPointer(window->getScreenBounds().getCentre());
    auto* settings = openSettings(*window);
    ASSERT_NE(settings, nullptr);
    warpPointer({2550, 1430});
    ASSERT_TRUE(runUntil([&] { return !window->tooltips().isActive(); }, 2000));
    warpPointer(window->root().content().popovers().callout()->getScreenBounds().getCentre());
    EXPECT_TRUE(runUntil([&] { return window->tooltips().isActive(); }, 2000)) << "none over the popover";
}

// Over the window, the tooltip window follows the pointer (a timer of its own and the desktop's)
// only while something can change its tip: it stops once the pointer has rested, the tip staying,
// and follows again when the pointer moves or when what lies under it repaints or moves with another
// component or tip there; a repaint or a move that leaves both as they were changes nothing.
TEST_F(MainWindowTest, TooltipsStopFollowingAPointerAtRestAndKeepTheirTip) {
    warpPointer({2550, 1430});
    auto window = open();
    ASSERT_TRUE(settleLayout(*window));
    auto* button = window->root().content().toolbar().control(ToolbarCommand::toggleSettings);
    ASSERT_NE(button, nullptr);
    warpPointer(button->getScreenBounds().getCentre());
    ASSERT_TRUE(runUntil([] { return shownTooltip() != nullptr; }, 3000)) << "no tip over the settings button";
    const auto tipBounds = shownTooltip()->getScreenBounds();
    EXPECT_TRUE(runUntil([&] { return !window->tooltips().isFollowing(); }, 3000)) << "still following a pointer at rest";
    ASSERT_NE(shownTooltip(), nullptr) << "the tip went as the tooltips came to rest";

    button->repaint();
    EXPECT_FALSE(window->tooltips().isFollowing()) << "a repaint under the pointer that changed no tip";
    // JUCE moves the pointer where it rests after a component beside it moved.
    auto* beside = window->root().content().toolbar().control(ToolbarCommand::clearAll);
    const auto besideBounds = beside->getBounds();
    beside->setBounds(besideBounds.translated(0, 1));
    runMessageLoop(100);
    EXPECT_FALSE(window->tooltips().isFollowing()) << "a component moved beside the resting pointer";
    beside->setBounds(besideBounds);
    runMessageLoop(100);

    auto* tipped = dynamic_cast<juce::SettableTooltipClient*>(button);
    ASSERT_NE(tipped, nullptr);
    tipped->setTooltip(tipped->getTooltip() + " - and a good deal more said about it");
    button->repaint();
    EXPECT_TRUE(window->tooltips().isFollowing()) << "a repaint under the pointer with another tip";
    EXPECT_TRUE(runUntil([&] { return shownTooltip() != nullptr && shownTooltip()->getWidth() > tipBounds.getWidth(); }, 3000))
        << "the new tip did not show";
    EXPECT_TRUE(runUntil([&] { return !window->tooltips().isFollowing(); }, 3000));
    // A repaint elsewhere changes nothing under the pointer.
    window->root().content().toolbar().control(ToolbarCommand::clearAll)->repaint();
    EXPECT_FALSE(window->tooltips().isFollowing());
    EXPECT_NE(shownTooltip(), nullptr);

    const auto longTipBounds = shownTooltip() != nullptr ? shownTooltip()->getScreenBounds() : tipBounds;
    auto* clear = window->root().content().toolbar().control(ToolbarCommand::clearAll);
    warpPointer(clear->getScreenBounds().getCentre());
    EXPECT_TRUE(runUntil([&] { return window->tooltips().isFollowing(); }, 2000)) << "the pointer moved";
    EXPECT_TRUE(runUntil([&] { return shownTooltip() != nullptr && shownTooltip()->getScreenBounds() != longTipBounds; }, 3000))
        << "the tip did not follow the pointer to the next control";
}

// The MIDI input button, as an accessibility client finds it: a button titled "MIDI input source"
// whose value is the input, and whose press opens the input popover.
const juce::AccessibilityHandler* findTitled(const juce::AccessibilityHandler& handler, const juce::String& title) {
    if (handler.getTitle() == title) return &handler;
    for (const auto* child : handler.getChildren()) {
        if (const auto* found = findTitled(*child, title)) return found;
    }
    return nullptr;
}

TEST_F(MainWindowTest, TheInputButtonTellsAccessibilityItsInput) {
    auto window = open();
    auto& engine = window->root().engine();
    auto* root = window->getAccessibilityHandler();
    ASSERT_NE(root, nullptr);
    const auto* input = findTitled(*root, "MIDI input source");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getRole(), juce::AccessibilityRole::button);
    ASSERT_NE(input->getValueInterface(), nullptr);
    EXPECT_TRUE(input->getValueInterface()->isReadOnly());
    EXPECT_EQ(input->getValueInterface()->getCurrentValueAsString(), "No Input");
    EXPECT_EQ(input->getHelp(), "No Input. Select MIDI Input (I)");

    engine.setInputSelection(InputSelection::allID);
    engine.applyInputSelection();
    // Generous deadlines: a busy machine runs the window's updates late.
    EXPECT_TRUE(runUntil([&] { return input->getValueInterface()->getCurrentValueAsString() == "All Inputs"; }, 10000))
        << input->getValueInterface()->getCurrentValueAsString();
    ASSERT_TRUE(input->getActions().contains(juce::AccessibilityActionType::press));
    input->getActions().invoke(juce::AccessibilityActionType::press);
    EXPECT_TRUE(runUntil([&] { return window->root().content().state().showInputSourcePopover; }, 10000));
}

// The test display has no window manager: the test plays one, keeping the window's state and its
// WM_STATE and carrying out the window's requests. A change of "keep above" made by the window
// manager while the window is shown is the user's (its window menu): the pin takes it, and asks
// nothing back. One made while the window is minimised is not: once shown again, the window asks
// for the pin's state. The window's own requests are never taken for the user's.
TEST_F(MainWindowTest, TheWindowManagersKeepAboveWhileShownBecomesThePinAndIsAskedForAgainAfterAMinimise) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XFlush(display);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    auto window = open();
    const auto handle = static_cast<Window>(reinterpret_cast<std::uintptr_t>(window->getPeer()->getNativeHandle()));

    std::set<Atom> states;
    long windowState = NormalState;
    const auto publish = [&] {
        const std::vector<Atom> list(states.begin(), states.end());
        XChangeProperty(display, handle, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                        static_cast<int>(list.size()));
        const long value[2] = {windowState, None};
        XChangeProperty(display, handle, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(value), 2);
        // Done by the server before the test goes on, so that the window's next look reads it: the
        // window shown, read after the pin's first request, would be a window shown again, which
        // asks afresh.
        XSync(display, False);
    };
    int asked = 0;
    const auto serve = [&] {
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != state || event.xclient.window != handle ||
                static_cast<Atom>(event.xclient.data.l[1]) != above) {
                continue;
            }
            ++asked;
            const long action = event.xclient.data.l[0];  // remove, add, toggle
            if (action == 1 || (action == 2 && states.count(above) == 0)) {
                states.insert(above);
            } else {
                states.erase(above);
            }
            publish();
        }
    };
    const auto pinned = [&] { return window->root().content().state().pinWindow; };
    const auto stored = [&] { return SettingsStore(*defaults).loadPinWindow(); };
    const auto isAbove = [&] { return states.count(above) == 1; };
    // Waits for `done`, then lets a few updates of the window pass.
    const auto settle = [&](const std::function<bool()>& done) {
        const bool reached = runUntil([&] { serve(); return done(); }, 3000);
        window->root().content().evaluate();
        runUntil([&] { serve(); return false; }, 400);
        return reached && done();
    };
    publish();  // mapped and shown

    window->root().content().perform(ToolbarCommand::togglePinWindow);
    EXPECT_TRUE(settle([&] { return isAbove(); }));
    EXPECT_EQ(asked, 1);

    struct Step {
        const char* what;
        std::set<Atom> states;
        long windowState;
        bool pinned;      // the pin afterwards, shown and kept
        int furtherAsks;  // requests of the window meanwhile
    };
    const Step steps[] = {
        {"the window menu unticks it", {}, NormalState, false, 0},
        {"the window menu ticks it", {above}, NormalState, true, 0},
        {"minimised, the state dropped", {hidden}, IconicState, true, 1},
        {"shown again, the state dropped", {}, NormalState, true, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = asked;
        states = step.states;
        windowState = step.windowState;
        publish();
        EXPECT_TRUE(settle([&] { return pinned() == step.pinned && asked == before + step.furtherAsks; }));
        EXPECT_EQ(pinned(), step.pinned);
        EXPECT_EQ(stored(), step.pinned);
        EXPECT_EQ(asked, before + step.furtherAsks);
        EXPECT_EQ(isAbove(), step.pinned);
        EXPECT_EQ(window->isFloating(), step.pinned);
    }

    // P: the request to drop the state is the window's own, not the user's word to pin again.
    window->root().content().perform(ToolbarCommand::togglePinWindow);
    EXPECT_TRUE(settle([&] { return !isAbove(); }));
    EXPECT_FALSE(pinned());
    EXPECT_FALSE(stored());

    // P, and the window menu undoes it as soon as the window manager has answered: a busy window
    // reads both reports at once, and the user's word holds. Both ways.
    for (const bool userKeepsAbove : {false, true}) {
        SCOPED_TRACE(userKeepsAbove ? "P unpins, the window menu ticks it" : "P pins, the window menu unticks it");
        const int before = asked;
        window->root().content().perform(ToolbarCommand::togglePinWindow);
        EXPECT_TRUE(runUntil([&] {
            serve();
            if (asked == before) return false;
            if (userKeepsAbove) {
                states.insert(above);
            } else {
                states.erase(above);
            }
            publish();
            return true;
        }, 3000));
        EXPECT_TRUE(settle([&] { return pinned() == userKeepsAbove; }));
        EXPECT_EQ(pinned(), userKeepsAbove);
        EXPECT_EQ(stored(), userKeepsAbove);
        EXPECT_EQ(isAbove(), userKeepsAbove);
        EXPECT_EQ(asked, before + 1);
        // Pinned again for the other way.
        if (!userKeepsAbove) {
            window->root().content().perform(ToolbarCommand::togglePinWindow);
            EXPECT_TRUE(settle([&] { return pinned() && isAbove(); }));
        }
    }
    XCloseDisplay(display);
}

} // namespace
} // namespace torvane
