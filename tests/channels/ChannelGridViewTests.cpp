/*
 * Runs a grid of MIDI channel views against a real engine. Most tests plug in a source, play raw
 * MIDI bytes, advance the rig's time and hand the engine's channels to the grid, then read back
 * the boxes, stack rows or rail it built. A change in the engine is passed on explicitly, either
 * as a whole state through show or as channel values through showChannels. Names travel the other
 * way: a view reports new text, the grid adds the channel number, and the fixture's callback
 * stores it in the engine.
 */
#include <gtest/gtest.h>

#include "app/channels/ChannelGridView.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/JuceGuiTest.h"
#include "tools/view_gallery/ChannelFixtures.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

using testing::mouseEventOn;

// Stands in for a component's cached image to record every area the component is asked to repaint.
class RepaintRecorder final : public juce::CachedComponentImage {
public:
    explicit RepaintRecorder(juce::Component& component) : component_(component) {}
    juce::RectangleList<int> invalidated;
    void paint(juce::Graphics&) override {}
    // A full repaint is recorded as the component's whole local bounds, so a later
    // containsRectangle check passes however the repaint was requested. Returning true lets JUCE
    // carry the repaint on as it would without the recorder.
    bool invalidateAll() override {
        invalidated.add(component_.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override {
        invalidated.add(area);
        return true;
    }
    void releaseResources() override {}

private:
    juce::Component& component_;
};

// Every accessibility element under the handler, depth first.
void collect(juce::AccessibilityHandler& handler, std::vector<juce::AccessibilityHandler*>& found) {
    // A parent is pushed before its descendants and siblings keep their order, so the result can
    // be compared with an ordered list of texts. The handler passed in is not part of it.
    for (auto* child : handler.getChildren()) {
        found.push_back(child);
        collect(*child, found);
    }
}

// The grid over a real engine's channels, stores and channel settings.
class ChannelGridViewTest : public testing::JuceGuiTest, public testing::EngineRig {
protected:
    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        // The source is already plugged in when the engine starts. The 11 selected below is the
        // uniqueID given to it above, so the two must be changed together.
        start();
        engine->setInputSelection(11);
        engine->applyInputSelection();
        grid = std::make_unique<ChannelGridView>(ChannelPanelComponent::Services{scheduler, clock, ticker},
                                                 engine->watchedCCDisplay(), engine->expressionDisplay());
        // The argument order differs: the grid reports channel then text, while the engine takes
        // text then channel.
        grid->onLabelChange = [this](std::int64_t channel, const std::string& text) { engine->setChannelLabel(text, channel); };
    }
    // The label callback captures the fixture and uses its engine, so the grid goes first, before
    // the fixture's own destruction begins.
    void TearDown() override { grid.reset(); }

    // The visible set reaches the grid through the engine, so it must be set before the channels
    // and filters are read into the state. Bounds come last: when the size is unchanged JUCE sends
    // no resize, and setState alone has to bring the views up to date.
    void show(ChannelGridLayout layout, int width, int height, std::set<std::int64_t> visible,
              std::vector<MIDIControllerDefinition> watched = {}) {
        engine->setVisibleChannels(visible);
        ChannelGridState state;
        state.watchedControllers = std::move(watched);
        state.channels = *engine->channels;
        state.layoutMode = layout;
        state.channelFilters = *engine->channelFilters;
        state.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
        state.labelProvider = [this](std::int64_t channel) { return engine->channelLabel(channel); };
        grid->setState(state);
        grid->setBounds(0, 0, width, height);
    }

    MidiObjectRef keys = noMidiObject;
    // Declared before the grid, which is given it as a service, so that member destruction in
    // reverse order would also remove the grid first.
    SharedTicker ticker{scheduler, 500ms};
    std::unique_ptr<ChannelGridView> grid;
};

// Channel numbers run from 1 to 16, while the engine's channel list is indexed from 0: channel 3
// is at(2).
std::set<std::int64_t> allChannels() {
    std::set<std::int64_t> all;
    for (std::int64_t c = 1; c <= 16; ++c) all.insert(c);
    return all;
}

TEST_F(ChannelGridViewTest, ScrollBarsOnlyWhereTheContentDoesNotFit) {
    show(ChannelGridLayout::twoByEight, 2204, 560, allChannels());
    EXPECT_FALSE(grid->viewport().isHorizontalScrollBarShown());
    ASSERT_NE(grid->boxFor(16), nullptr);
    EXPECT_EQ(grid->boxFor(16)->getWidth(), 120);
    // The content stays 1884 wide in a 1200 wide grid, 684 too many, so the horizontal bar must
    // appear.
    show(ChannelGridLayout::twoByEight, 1200, 300, allChannels());
    EXPECT_TRUE(grid->viewport().isHorizontalScrollBarShown());
    EXPECT_EQ(grid->viewport().getViewedComponent()->getWidth(), 1884);

    show(ChannelGridLayout::channelStack, 1273, 600, allChannels());
    EXPECT_TRUE(grid->viewport().isVerticalScrollBarShown());
    // Boxes and stack rows exclude each other: in the stack layout boxFor finds nothing, even for
    // a visible channel.
    EXPECT_EQ(grid->boxFor(1), nullptr);
    ASSERT_NE(grid->rowFor(1), nullptr);
    EXPECT_EQ(grid->rowFor(1)->getHeight(), 75);
    // Sixteen rows of 75 need at least 1200 of height and overflow 600, while three rows of 112
    // need 336 plus spacing and fit in 400. A hidden channel has no row at all.
    show(ChannelGridLayout::channelStack, 1273, 400, {3, 7, 12});
    EXPECT_FALSE(grid->viewport().isVerticalScrollBarShown());
    EXPECT_EQ(grid->rowFor(1), nullptr);
    EXPECT_EQ(grid->rowFor(7)->getHeight(), 112);

    show(ChannelGridLayout::twoByEight, 600, 300, {});
    EXPECT_TRUE(grid->showsEmptyState());
    EXPECT_EQ(grid->boxFor(3), nullptr);
}

TEST_F(ChannelGridViewTest, EveryStripTakesTheRowsFlagsAndRenamesItsOwnChannel) {
    play(keys, {0xE1, 0, 0x50});  // a bend on channel 2
    advance(120ms);
    show(ChannelGridLayout::twoByEight, 600, 300, {1, 2});
    ASSERT_NE(grid->boxFor(1), nullptr);
    // Only channel 2 was bent, yet channel 1's box has the flag too. The flags describe the whole
    // row of strips, which gives each the same number of note rows and keeps them level with the
    // rail.
    EXPECT_TRUE(grid->boxFor(1)->inputs().rowDataFlags->hasPitchBend);
    EXPECT_EQ(grid->boxFor(1)->model().noteSection.rows.size(), grid->boxFor(2)->model().noteSection.rows.size());
    EXPECT_EQ(grid->rail().rows[1].id, "pitchBend");

    // The box passes only its text. The grid must add the 2, and channel 1 must stay without a
    // name.
    grid->boxFor(2)->onLabelChange("Bass");
    EXPECT_EQ(engine->channelLabel(2), "Bass");
    EXPECT_EQ(engine->channelLabel(1), std::nullopt);
}

TEST_F(ChannelGridViewTest, NewChannelValuesReachTheirViewsAndEveryStripsRowFlags) {
    show(ChannelGridLayout::twoByEight, 1600, 400, allChannels());
    // A copy taken before anything is played. After a controller on channel 3, strip 5 must still
    // compare equal to it, which shows that one channel's news leaves its neighbours' inputs
    // alone.
    const ChannelViewInputs quiet = grid->boxFor(5)->inputs();
    play(keys, {0xB2, 7, 99});  // a controller on channel 3
    advance(120ms);
    grid->showChannels(*engine->channels);
    EXPECT_EQ(grid->boxFor(3)->inputs().channel, engine->channels->at(2));
    EXPECT_EQ(grid->boxFor(5)->inputs(), quiet);

    play(keys, {0xE3, 0, 0x50});  // the row's first bend, on channel 4
    advance(120ms);
    grid->showChannels(*engine->channels);
    EXPECT_EQ(grid->boxFor(4)->inputs().channel, engine->channels->at(3));
    // Channel 5 received nothing, but the first bend anywhere changes the shared flags, so its
    // inputs must change this time.
    EXPECT_TRUE(grid->boxFor(5)->inputs().rowDataFlags->hasPitchBend);
    EXPECT_EQ(grid->rail().rows[1].id, "pitchBend");

    show(ChannelGridLayout::channelStack, 1273, 600, allChannels());
    play(keys, {0x92, 64, 90});  // a note on channel 3
    advance(120ms);
    grid->showChannels(*engine->channels);
    ASSERT_NE(grid->rowFor(3), nullptr);
    EXPECT_EQ(grid->rowFor(3)->inputs().channel, engine->channels->at(2));
}

TEST_F(ChannelGridViewTest, ChannelsShownAgainAtTheSameSizeClearTheEmptyState) {
    // JUCE components start out invisible, and an invisible one drops its repaint requests, so the
    // recorder would stay empty.
    grid->setVisible(true);
    show(ChannelGridLayout::twoByEight, 600, 300, {});
    ASSERT_TRUE(grid->showsEmptyState());
    // A plain new without a delete: setCachedComponentImage passes ownership to the grid, so the
    // recorder must not be used once the grid is gone or has another image.
    auto* recorder = new RepaintRecorder(*grid);
    grid->setCachedComponentImage(recorder);
    recorder->invalidated.clear();  // setting the image repaints the grid once
    // Same size as before, so no resize can trigger the repaint; it has to come from the change of
    // state.
    show(ChannelGridLayout::twoByEight, 600, 300, {1, 2});
    ASSERT_FALSE(grid->showsEmptyState());
    // Every pixel the empty state painted is painted again, the gaps between the strips too.
    const auto empty = ChannelGrid::emptyState(grid->getLocalBounds().toFloat(), grid->metrics().responsiveMetrics);
    for (const auto area : {empty.symbol, empty.title.area, empty.hint.area}) {
        EXPECT_TRUE(recorder->invalidated.containsRectangle(area.getSmallestIntegerContainer()))
            << area.toString() << " not repainted";
    }
}

TEST_F(ChannelGridViewTest, ANameBeingTypedIsCommittedWhenItsViewGoes) {
    struct Case {
        const char* what;
        ChannelGridLayout layout;
        ChannelGridLayout next;
        std::set<std::int64_t> nextVisible;
    };
    const Case cases[] = {
        // A selector click hides the channel; selector buttons take no focus, so the field keeps it.
        {"box of a hidden channel", ChannelGridLayout::twoByEight, ChannelGridLayout::twoByEight, {1, 3}},
        {"stack row of a hidden channel", ChannelGridLayout::channelStack, ChannelGridLayout::channelStack, {1, 3}},
        {"stack row when the layout changes", ChannelGridLayout::channelStack, ChannelGridLayout::twoByEight, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the name stored by the previous case, so that a leftover "Bass" cannot make this
        // one pass.
        engine->setChannelLabel("", 2);
        show(c.layout, 900, 400, {1, 2, 3});
        ChannelPanelComponent* view = grid->boxFor(2);
        if (view == nullptr) view = grid->rowFor(2);
        ASSERT_NE(view, nullptr);
        auto& label = view->label();
        label.mouseDoubleClick(mouseEventOn(label, 2));
        scheduler.runUntilIdle();
        ASSERT_TRUE(label.state().isEditing());
        ASSERT_NE(label.editor(), nullptr);
        label.editor()->insertTextAtCaret("Bass");
        // The text was typed but never confirmed with a key. Replacing the state has to commit it
        // while the old view goes, so view and label must not be touched after this call.
        show(c.next, 900, 400, c.nextVisible);
        EXPECT_EQ(engine->channelLabel(2), "Bass");
    }
}

TEST_F(ChannelGridViewTest, TheRailsLabelsAreStaticTextsOfTheAccessibilityTree) {
    juce::Component window;
    window.setBounds(0, 0, 900, 420);
    window.addAndMakeVisible(*grid);
    // JUCE hands out accessibility handlers only for components inside a native window, so without
    // this the root handler below would be null.
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    const auto all = fixtures::tenControllers();
    show(ChannelGridLayout::twoByEight, 900, 420, {1, 2}, {all[2], all[0], all[7]});  // 7, 1, 74

    auto* root = window.getAccessibilityHandler();
    ASSERT_NE(root, nullptr);
    std::vector<juce::AccessibilityHandler*> found;
    collect(*root, found);
    std::vector<std::string> texts;
    for (auto* handler : found) {
        if (handler->getRole() == juce::AccessibilityRole::staticText) texts.push_back(handler->getTitle().toStdString());
    }
    // The controllers were given as 7, 1, 74 but are listed by ascending number, between the
    // pressure and events labels.
    EXPECT_EQ(texts, (std::vector<std::string>{"PCs", "Notes", "Attack Vel", "Pitch Bend", "Pressure", "Mod CC01", "Vol CC07",
                                               "Bright CC74", "Events"}));
    // Each lies over its painted label and leaves the mouse to what is below.
    for (auto* handler : found) {
        if (handler->getRole() != juce::AccessibilityRole::staticText) continue;
        auto& element = handler->getComponent();
        // Both start as true, so a false can only have come from the element itself.
        bool clicks = true;
        bool childClicks = true;
        element.getInterceptsMouseClicks(clicks, childClicks);
        EXPECT_FALSE(clicks) << element.getTitle();
        EXPECT_FALSE(element.getBounds().isEmpty()) << element.getTitle();
    }

    // The stack has no rail, and neither has the empty state.
    show(ChannelGridLayout::channelStack, 900, 420, {1, 2});
    // The handlers found earlier belong to the previous layout and may be gone, so the list is
    // emptied and collected again from the root.
    found.clear();
    collect(*root, found);
    EXPECT_TRUE(std::none_of(found.begin(), found.end(), [](auto* handler) {
        return handler->getRole() == juce::AccessibilityRole::staticText;
    }));
    // The window is local and dies before the grid, which the fixture owns, so the grid is
    // detached first.
    window.removeChildComponent(grid.get());
}

} // namespace
} // namespace torvane
