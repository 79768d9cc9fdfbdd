#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // JUCE's connection, to see which requests it sends
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <numeric>

#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "audiounit/processor/TorvaneAUViewController.h"
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"
#include "audiounit/views/sheets/ChannelNameSettingsEditor.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/PaintSpy.h"
#include "tests/support/RealtimeCounting.h"
#include "tests/support/WindowPixels.h"
#include "ui/DisplayRefreshRate.h"

namespace torvane {
namespace {

class EditorTakingHostFrames : public testing::JuceGuiTest {
protected:
    // As the LV2 wrapper does before it opens an editor.
    void SetUp() override { takeWindowFramesFromTheHost(true); }
    void TearDown() override { takeWindowFramesFromTheHost(false); }

    static int paints(const testing::PaintSpy& spy) {
        return std::accumulate(spy.counts().begin(), spy.counts().end(), 0, [](int sum, const auto& entry) { return sum + entry.second; });
    }
    // The unit's editor in a window of its own on the display, shown.
    static std::unique_ptr<TorvaneAUViewController> shownEditor(TorvaneAUAudioUnit& unit) {
        auto editor = std::unique_ptr<TorvaneAUViewController>(static_cast<TorvaneAUViewController*>(unit.createEditor()));
        editor->setTopLeftPosition(0, 0);
        editor->addToDesktop(0);
        editor->setVisible(true);
        return editor;
    }
    // The requests JUCE's connection sent so far.
    static unsigned long requestsSent() { return XNextRequest(juce::XWindowSystem::getInstance()->getDisplay()); }
};

// The matrix build's editor in a window of the LV2 wrapper's, as the host's idle calls drive it.
class EditorInTheWrappersWindow {
public:
    EditorInTheWrappersWindow() : editor_(static_cast<TorvaneAUViewController*>(unit_.createEditor())) {
        window.setOpaque(true);
        window.addAndMakeVisible(*editor_);
        window.setBounds(editor_->getLocalBounds());
        window.addToDesktop(0);
        window.setVisible(true);
    }
    // The host's idle calls, with the message loop running between them.
    void idle(int calls) {
        for (int call = 0; call < calls; ++call) {
            testing::runMessageLoop(30);
            lv2EditorIdle(window);
        }
    }
    // The settings' channel names, opened: the name field of channel 1.
    juce::TextEditor& openChannelNames() {
        idle(3);
        auto& view = editor_->rootView();
        view.setActiveSheet(AUv3MonitorView::SheetDestination::settings);
        dynamic_cast<AUv3MonitorSettingsView&>(view.sheet()->currentPage()).openChannelNames();
        return dynamic_cast<ChannelNameSettingsEditor&>(view.sheet()->currentPage()).row(1).field();
    }

private:
    TorvaneAUAudioUnit unit_{AUv3ProductVariant::matrix};
    std::unique_ptr<TorvaneAUViewController> editor_;

public:
    juce::Component window;
};

// Where the host's idle calls drive the editor, its window paints at those calls alone (its own
// frame timer is off), and the plugin's tasks (the store's drain, the pill's breaths) run there
// without setting a timer; once the editor closes, the timer runs them again.
TEST_F(EditorTakingHostFrames, TheWindowPaintsAndTheTasksRunOnlyAtTheHostsFrames) {
    TorvaneAUAudioUnit unit(AUv3ProductVariant::matrix);
    auto editor = shownEditor(unit);
    testing::PaintSpy spy(*editor);
    runMessageLoop(300);
    EXPECT_EQ(paints(spy), 0) << "nothing paints before the host's first frame";

    editor->hostFrame();
    EXPECT_GT(paints(spy), 0) << "the first frame paints the window";
    auto& scheduler = unit.messageScheduler();
    const auto settings = scheduler.timerSettings();
    // The host's idle calls, about 30 a second, for about half a second: the waiting pill breathes.
    int betweenFrames = 0, atFrames = 0;
    for (int frame = 0; frame < 15; ++frame) {
        spy.reset();
        runMessageLoop(33);
        betweenFrames += paints(spy);
        spy.reset();
        editor->hostFrame();
        atFrames += paints(spy);
    }
    EXPECT_EQ(betweenFrames, 0);
    EXPECT_GT(atFrames, 0) << "the pill's breaths are painted at the frames";
    EXPECT_EQ(scheduler.timerSettings(), settings) << "the tasks wait for the frames instead of setting a timer";
    EXPECT_EQ(editor->hostFrames(), 16u);

    editor.reset();
    EXPECT_FALSE(scheduler.followsFrames()) << "without the editor, the timer runs the tasks again";
}

// A window JUCE opens for the editor, such as a text field's menu, has no frame timer of its own
// either: the host's idle call, through the LV2 wrapper's call, paints it as it paints the editor.
TEST_F(EditorTakingHostFrames, TheHostsIdleCallsPaintTheMenuOfANameField) {
    lv2EditorOpens();
    EditorInTheWrappersWindow wrapped;
    auto& window = wrapped.window;
    const auto idle = [&](int calls) { wrapped.idle(calls); };
    auto& field = wrapped.openChannelNames();
    idle(3);

    // A right-click on the field, as the window system delivers it.
    const auto at = window.getLocalPoint(&field, field.getLocalBounds().getCentre()).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    for (const auto& [buttons, when] : {std::pair{juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), time},
                                        std::pair{juce::ModifierKeys(), time + 1}}) {
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons, juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, when);
    }
    juce::Component* menu = nullptr;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i) {
        if (desktop.getComponent(i) != &window) menu = desktop.getComponent(i);
    }
    ASSERT_NE(menu, nullptr) << "the field's menu opened";
    idle(10);
    const auto shown = testing::windowPixels(*menu, menu->getLocalBounds());
    const auto painted = menu->createComponentSnapshot(menu->getLocalBounds());
    EXPECT_LT(testing::differingPixels(shown, painted), menu->getWidth() * menu->getHeight() / 50) << "the menu shows what it paints";
    juce::PopupMenu::dismissAllActiveMenus();
    idle(3);
}

// The host's thread handles the editor's X events only where its idle call finds the connection
// readable. Events that a question to the server read meanwhile wait in Xlib's queue, where nothing
// makes the connection readable again: each idle call hands them to JUCE. A right-click's release
// left there had the field's menu, opened by the press, take the button as still held over it and
// choose its first item ("Cut") once the release came through, a quarter of a second later.
TEST_F(EditorTakingHostFrames, AnIdleCallHandlesTheXEventsReadMeanwhileSoAFieldsMenuStaysOpen) {
    lv2EditorOpens();
    EditorInTheWrappersWindow wrapped;
    auto& window = wrapped.window;
    const auto idle = [&](int calls) { wrapped.idle(calls); };
    auto& field = wrapped.openChannelNames();
    field.setText("Horn", false);
    field.grabKeyboardFocus();
    idle(3);

    // The right button's press and release as the X server delivers them to the window.
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto xWindow = reinterpret_cast<::Window>(window.getPeer()->getNativeHandle());
    const auto at = window.getLocalPoint(&field, field.getLocalBounds().getCentre());
    const auto onScreen = window.localPointToGlobal(at);
    const auto send = [&](int type, unsigned int state) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = xWindow;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.time = CurrentTime;
        event.xbutton.x = at.x;
        event.xbutton.y = at.y;
        event.xbutton.x_root = onScreen.x;
        event.xbutton.y_root = onScreen.y;
        event.xbutton.state = state;
        event.xbutton.button = Button3;
        event.xbutton.same_screen = True;
        XSendEvent(display, xWindow, False, NoEventMask, &event);
    };
    // JUCE's menu takes a button released more than a quarter of a second after it opened as one
    // held over it, and such a release outside its items closes it, as it would for a person. Where
    // this machine was too busy to hand the release on within that time, the click is played again.
    for (int attempt = 1;; ++attempt) {
        const auto pressed = std::chrono::steady_clock::now();
        send(ButtonPress, 0);
        XSync(display, False);
        lv2EditorIdle(window);
        juce::Component* menu = nullptr;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i) {
            if (desktop.getComponent(i) != &window) menu = desktop.getComponent(i);
        }
        ASSERT_NE(menu, nullptr) << "the right-click's press opened the field's menu";
        const juce::Component::SafePointer<juce::Component> openMenu(menu);

        // The release comes in while a question to the server is answered.
        send(ButtonRelease, Button3Mask);
        XSync(display, False);
        lv2EditorIdle(window);
        const bool quick = std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds(200);
        EXPECT_EQ(XEventsQueued(display, QueuedAlready), 0) << "events left waiting in Xlib's queue after the idle call";
        EXPECT_FALSE(juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()) << "the release was not handled";

        idle(15);
        EXPECT_EQ(field.getText(), "Horn") << "the menu chose an item by itself";
        if (openMenu == nullptr && !quick && attempt < 5) continue;
        EXPECT_NE(openMenu.getComponent(), nullptr) << "the menu closed without being used";
        break;
    }
    juce::PopupMenu::dismissAllActiveMenus();
    idle(3);
}

// Most of the host's idle calls (about 30 a second) find nothing due: such a call costs the host
// nothing it would see. The editor allocates nothing, sends the X server no request and paints
// nothing, in every build's editor.
TEST_F(EditorTakingHostFrames, AHostFrameWithNothingDueAllocatesNothingAndSendsTheServerNothing) {
    if (!testing::realtimeCountingAvailable()) GTEST_SKIP() << "allocation counting is not available in this build";
    for (const auto variant : {AUv3ProductVariant::inspector, AUv3ProductVariant::matrix, AUv3ProductVariant::matrix16}) {
        SCOPED_TRACE(static_cast<int>(variant));
        TorvaneAUAudioUnit unit(variant);
        const auto editor = shownEditor(unit);
        testing::PaintSpy spy(*editor);
        runMessageLoop(300);
        // The host's frames for a third of a second: the window is painted, the pill breathes.
        for (int frame = 0; frame < 10; ++frame) {
            runMessageLoop(33);
            editor->hostFrame();
        }
        // A frame right after another: the plugin's next task (a drain every 50 ms, a breath) is
        // almost always still ahead. Should one fall due in between, a few more such pairs are
        // taken; an editor that works at every idle call fails each.
        testing::RealtimeCounts counts;
        unsigned long requests = 0;
        int painted = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            runMessageLoop(5);
            editor->hostFrame();
            spy.reset();
            const auto before = requestsSent();
            {
                testing::RealtimeScope scope;
                editor->hostFrame();
                counts = scope.counts();
            }
            requests = requestsSent() - before;
            painted = paints(spy);
            if (counts.allocations == 0 && counts.frees == 0 && requests == 0 && painted == 0) break;
        }
        EXPECT_EQ(counts.allocations, 0u);
        EXPECT_EQ(counts.frees, 0u);
        EXPECT_EQ(requests, 0u) << "requests to the X server";
        EXPECT_EQ(painted, 0);
    }
}

} // namespace
} // namespace torvane
