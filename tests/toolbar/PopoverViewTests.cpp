#include <gtest/gtest.h>

#include "app/toolbar/PopoverHost.h"
#include "app/toolbar/PopoverPlacement.h"
#include "app/toolbar/SelectorPopover.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

TEST(PopoverPlacement, BelowItsAnchorWhereverThereIsRoomElseOnTheRoomiestSide) {
    const juce::Rectangle<int> screen(0, 0, 1920, 1080);
    const juce::Point<int> size(460, 700);
    // A gear button near the right end of a wide window's toolbar: below, though the left has more room.
    const juce::Rectangle<int> gear(1840, 40, 34, 28);
    EXPECT_EQ(popoverSide(gear, screen, size, 2), PopoverSide::below);
    const auto below = popoverArea(PopoverSide::below, gear, screen, 2);
    EXPECT_EQ(below.getY(), gear.getBottom() - 3);
    EXPECT_EQ(below.getBottom(), screen.getBottom());
    // Exactly room below; one point short of it, the side with the most room to spare (the right).
    const juce::Rectangle<int> fits(600, 1080 - 700 - 1, 34, 3);
    EXPECT_EQ(popoverSide(fits, screen, size, 2), PopoverSide::below);
    EXPECT_EQ(popoverSide(fits.translated(0, 1), screen, size, 2), PopoverSide::right);
    // A wide popover low on the screen: above; near the right edge: the left.
    EXPECT_EQ(popoverSide({900, 900, 34, 28}, screen, {1000, 300}, 2), PopoverSide::above);
    EXPECT_EQ(popoverSide({1800, 900, 34, 28}, screen, {400, 600}, 2), PopoverSide::left);
    EXPECT_EQ(popoverSide({10, 300, 34, 28}, {0, 0, 1920, 600}, size, 2), PopoverSide::right);
}

class SelectorPopoverContentTest : public testing::JuceGuiTest, public testing::EngineRig {
protected:
    void SetUp() override {
        for (int i = 1; i <= 40; ++i) plugDestination("Synth " + std::to_string(i), 100 + i);
        start();
        engine->refreshOutputDestinations();
        pump();
        actions = std::make_unique<ContentActions>(*engine, state);
        selectors = std::make_unique<SelectorActions>(*actions);
    }
    SelectorPopoverModel panicModel() {
        return SelectorPopoverModel::make(SelectorPopoverKind::panicDestination, *actions, metrics, 700.0);
    }
    void show() {
        content.setModel(panicModel());
        scheduler.runUntilIdle();
    }

    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    ContentState state;
    std::unique_ptr<ContentActions> actions;
    std::unique_ptr<SelectorActions> selectors;
    SelectorPopoverContent content{scheduler};
};

TEST_F(SelectorPopoverContentTest, TheHighlightScrollsOnlyWithinTheDestinationList) {
    engine->selectedPanicDestinationID = 130;  // far down the list
    selectors->openPanicDestinationPopover();
    show();
    const int opened = content.viewport().getViewPositionY();
    EXPECT_GT(opened, 0);

    // Onto another destination: it is centred.
    state.highlightedPanicDestinationPopoverRowID = "destination-105";
    show();
    const int moved = content.viewport().getViewPositionY();
    EXPECT_LT(moved, opened);
    // Onto the fixed rows: nothing scrolls, the chosen destination is not brought back.
    for (const char* fixed : {"none", "all"}) {
        state.highlightedPanicDestinationPopoverRowID = fixed;
        show();
        EXPECT_EQ(content.viewport().getViewPositionY(), moved) << fixed;
    }
}

TEST_F(SelectorPopoverContentTest, AnUnchangedModelIsNeitherResizedNorRepainted) {
    auto window = std::make_unique<juce::Component>();
    selectors->openPanicDestinationPopover();
    show();
    window->setSize(content.getWidth(), content.getHeight());
    window->addAndMakeVisible(content);
    window->addToDesktop(0);
    window->setVisible(true);
    const auto settled = [&] {
        int painted = -1;
        while (painted != content.paintCount()) {
            painted = content.paintCount();
            runMessageLoop(150);
        }
        return painted;
    };
    const int painted = settled();
    EXPECT_GT(painted, 0);
    for (int tick = 0; tick < 5; ++tick) show();
    EXPECT_EQ(settled(), painted);
    // A moved highlight repaints.
    selectors->moveSelectorHighlight(false);
    show();
    EXPECT_GT(settled(), painted);
    window->removeChildComponent(&content);
}

// A popover host with one kind, anchored on a window of the test display.
class PopoverHostTest : public torvane::testing::JuceGuiTest {
protected:
    void SetUp() override {
        anchor.setBounds(100, 100, 60, 30);
        anchor.addToDesktop(0);
        anchor.setVisible(true);
        runMessageLoop(100);
    }
    PopoverHost::Provider provider() {
        PopoverHost::Provider p;
        p.wanted = [this]() -> std::optional<PopoverKind> { return shown ? std::optional(PopoverKind::settings) : std::nullopt; };
        p.make = [](PopoverKind) {
            auto content = std::make_unique<juce::Component>();
            content->setSize(200, 120);
            return content;
        };
        p.refresh = [](PopoverKind, juce::Component&) {};
        p.anchor = [this](PopoverKind) { return &anchor; };
        p.dismissedByUser = [this](PopoverKind) { shown = false; };
        return p;
    }
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) runMessageLoop(10);
        return done();
    }

    juce::Component anchor;
    bool shown = false;
};

TEST_F(PopoverHostTest, OpensBelowItsAnchorAndADismissalClearsTheFlagBeforeAnyTickCanReopenIt) {
    PopoverHost host(provider());
    int closed = 0;
    host.onClosed = [&] { ++closed; };
    shown = true;
    host.sync();
    ASSERT_NE(host.callout(), nullptr);
    // Below the anchor, the arrow's tip at its bottom edge.
    EXPECT_EQ(host.callout()->getY(), anchor.getScreenBounds().getBottom() - 2);
    EXPECT_TRUE(host.callout()->getBounds().contains(anchor.getScreenBounds().getCentreX(), host.callout()->getY() + 1));

    // Dismissed as a click outside dismisses it: every tick while it goes, and once it has gone,
    // leaves it closed.
    host.callout()->dismiss();
    ASSERT_TRUE(waitFor([&] {
        host.sync();
        return host.content() == nullptr && host.callout() == nullptr && closed > 0;
    }));
    EXPECT_FALSE(shown);
    for (int tick = 0; tick < 5; ++tick) {
        host.sync();
        runMessageLoop(20);
    }
    EXPECT_EQ(host.callout(), nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(PopoverHostTest, EscapeClosesEveryPopover) {
    PopoverHost host(provider());
    shown = true;
    host.sync();
    ASSERT_NE(host.callout(), nullptr);
    // Escape reaches the call-out when its content does not use it.
    EXPECT_TRUE(host.callout()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(waitFor([&] { return host.callout() == nullptr; }));
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace torvane
