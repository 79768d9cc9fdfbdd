#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/channels/ChannelBoxView.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/JuceGuiTest.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "tools/view_gallery/GatheredWindowRepaints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

using testing::mouseEventOn;

// Channel boxes of a real engine's channels and meter displays in a window on the test display,
// with the engine's manual scheduler and clock driving their ticker.
class ChannelBoxViewTest : public testing::JuceGuiTest, public testing::EngineRig {
protected:
    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        start();
        engine->setInputSelection(11);
        engine->applyInputSelection();
        window = std::make_unique<juce::Component>();
        window->setBounds(0, 0, 400, 340);
        for (std::int64_t channel : {3, 4}) {
            auto box = std::make_unique<ChannelBoxView>(ChannelBoxView::Services{scheduler, clock, ticker});
            box->setBounds(static_cast<int>(channel - 3) * 200, 0, 180, 330);
            box->setDisplays(&engine->watchedCCDisplay().displays[static_cast<std::size_t>(channel - 1)],
                             &engine->expressionDisplay().displays[static_cast<std::size_t>(channel - 1)]);
            window->addAndMakeVisible(*box);
            boxes.push_back(std::move(box));
        }
        refreshInputs();
        window->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window->setVisible(true);
        // The window's first paint (its expose can come late on a loaded machine): until both boxes
        // have painted and nothing more has arrived for 100 ms.
        int painted = -1;
        for (int i = 0; i < 50; ++i) {
            runMessageLoop(100);
            const int now = boxes[0]->paintCount() + boxes[1]->paintCount();
            if (now == painted && boxes[0]->paintCount() > 0 && boxes[1]->paintCount() > 0) break;
            painted = now;
        }
    }
    void TearDown() override {
        boxes.clear();
        window.reset();
    }

    void refreshInputs() {
        for (auto& box : boxes) {
            auto inputs = box->inputs();
            const auto channel = box == boxes[0] ? 3 : 4;
            inputs.channel = engine->channels->at(static_cast<std::size_t>(channel - 1));
            inputs.label = engine->channelLabel(channel);
            inputs.watchedControllers = fixtures::tenControllers();
            inputs.usesInactivePanelState = true;
            box->setInputs(inputs);
        }
    }

    MidiObjectRef keys = noMidiObject;
    SharedTicker ticker{scheduler, 500ms};
    std::unique_ptr<juce::Component> window;
    std::vector<std::unique_ptr<ChannelBoxView>> boxes;
};

TEST_F(ChannelBoxViewTest, AControllerOnOneChannelRepaintsThatBoxAlone) {
    // A late expose from the X server repaints the whole window now and then; a box that repaints for
    // another channel's controller does so every time, so three tries tell the two apart.
    bool repaintedAlone = false;
    for (int attempt = 0; attempt < 3 && !repaintedAlone; ++attempt) {
        const int before3 = boxes[0]->paintCount();
        const int before4 = boxes[1]->paintCount();
        const int value = 100 + attempt;
        play(keys, {0xB2, 7, static_cast<std::uint8_t>(value)});  // channel 3
        advance(20ms);
        runMessageLoop(100);
        const auto& rows = boxes[0]->model().noteSection.rows;
        const auto volume =
            std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.id == "cc-7"; });
        ASSERT_NE(volume, rows.end());
        EXPECT_EQ(std::get<DashboardValueBarRow::Model>(volume->row).valueText, std::to_string(value));
        EXPECT_GT(boxes[0]->paintCount(), before3);
        repaintedAlone = boxes[1]->paintCount() == before4;
    }
    EXPECT_TRUE(repaintedAlone) << "channel 4's box repainted for a controller on channel 3";
}

TEST_F(ChannelBoxViewTest, AnotherNoteInTheSameLookRepaintsTheNoteBlockNotTheMetersUnderIt) {
    play(keys, {0xB2, 7, 10});  // channel 3: a controller, then a held note
    advance(120ms);
    play(keys, {0x92, 60, 100});
    advance(120ms);
    refreshInputs();
    runMessageLoop(200);
    // The next note keeps the box's look (held, glowing at the same step): its block changes alone.
    bool blockAlone = false;
    for (int attempt = 0; attempt < 3 && !blockAlone; ++attempt) {
        boxes[0]->resetPaintedArea();
        const auto before = boxes[0]->model();
        play(keys, {0x92, static_cast<std::uint8_t>(64 + attempt), 100});
        advance(20ms);
        refreshInputs();
        runMessageLoop(200);
        const auto& box = boxes[0]->model();
        ASSERT_EQ(box.surface, before.surface);
        ASSERT_NE(box.noteSection.note, before.noteSection.note);
        ASSERT_FALSE(box.eventList.has_value()) << "the test wants the meters to be the box's lowest part";
        const auto painted = boxes[0]->paintedArea();
        EXPECT_TRUE(painted.intersects(box.noteSection.note.area.toNearestInt()));
        const auto& rows = box.noteSection.rows;
        ASSERT_GE(rows.size(), 3u);
        blockAlone = !painted.intersects(rows[1].area.toNearestInt());
    }
    EXPECT_TRUE(blockAlone) << "the meters under the note repainted with it";
}

TEST_F(ChannelBoxViewTest, GlowEndsAfterThePointFourFiveSecondsAndTheChannelTurnsIdleAfterFive) {
    // Still boxes leave the shared ticker alone; a box follows it while its glow or activity can end.
    EXPECT_FALSE(ticker.isRunning());
    play(keys, {0x92, 60, 100, 0x82, 60, 0});
    advance(120ms);  // the channel batch
    refreshInputs();
    ASSERT_TRUE(boxes[0]->model().recent);
    EXPECT_EQ(ticker.listenerCount(), 1u);
    EXPECT_FALSE(boxes[0]->model().isIdle);
    advance(500ms);  // the next tick of the shared ticker finds the glow over
    EXPECT_FALSE(boxes[0]->model().recent);
    EXPECT_FALSE(boxes[0]->model().isIdle);
    advance(4000ms);
    EXPECT_FALSE(boxes[0]->model().isIdle);
    advance(1000ms);  // the first tick more than five seconds after the note
    EXPECT_TRUE(boxes[0]->model().isIdle);
    EXPECT_EQ(boxes[0]->model().opacity, 0.58f);
    EXPECT_EQ(ticker.listenerCount(), 0u);
    EXPECT_FALSE(ticker.isRunning());
    play(keys, {0x92, 62, 100});  // a held note keeps the box active: it follows time again
    advance(120ms);
    refreshInputs();
    EXPECT_TRUE(ticker.isRunning());
    boxes.clear();
    EXPECT_FALSE(ticker.isRunning());
}

TEST_F(ChannelBoxViewTest, RenameByDoubleClickReturnEscapeAndClickingElsewhere) {
    auto& box = *boxes[0];
    std::vector<std::string> commits;
    box.onLabelChange = [&](const std::string& text) {
        commits.push_back(text);
        engine->setChannelLabel(text, 3);
        refreshInputs();
    };
    auto& label = box.label();
    // The rename field exists only while a name is edited, and is deleted a turn after editing ends.
    const auto field = [&label]() -> juce::TextEditor& {
        auto* editor = label.editor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    };
    const auto expectFieldGone = [&] {
        EXPECT_EQ(label.editor(), nullptr);
        scheduler.runUntilIdle();
        EXPECT_EQ(label.getNumChildComponents(), 0);
    };
    EXPECT_EQ(label.editor(), nullptr);

    label.mouseDoubleClick(mouseEventOn(label, 2));
    ASSERT_TRUE(label.state().isEditing());
    ASSERT_NE(label.editor(), nullptr);
    scheduler.runUntilIdle();  // the focus request, one turn later
    runMessageLoop(50);
    EXPECT_TRUE(field().isVisible());
    field().insertTextAtCaret("Bass");
    field().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    runMessageLoop(50);  // the editor reports Return a message later
    EXPECT_EQ(commits, std::vector<std::string>{"Bass"});
    runMessageLoop(50);
    EXPECT_EQ(commits.size(), 1u);  // losing the focus after Return commits nothing more
    EXPECT_EQ(box.model().header.labelText, "Bass");
    expectFieldGone();

    label.mouseDoubleClick(mouseEventOn(label, 2));
    scheduler.runUntilIdle();
    field().setText("Drums");
    field().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    runMessageLoop(50);
    EXPECT_EQ(commits.size(), 1u);
    EXPECT_FALSE(label.state().isEditing());
    expectFieldGone();

    label.mouseDoubleClick(mouseEventOn(label, 2));
    scheduler.runUntilIdle();
    runMessageLoop(50);
    EXPECT_EQ(field().getText(), "Bass");  // a new field, holding the name as it is now
    field().setText("Pads");
    ASSERT_TRUE(field().hasKeyboardFocus(true));
    field().giveAwayKeyboardFocus();  // what a click elsewhere does to it
    runMessageLoop(50);
    EXPECT_EQ(commits, (std::vector<std::string>{"Bass", "Pads"}));
    EXPECT_FALSE(label.state().isEditing());
    expectFieldGone();
}

TEST_F(ChannelBoxViewTest, AGuitarLabelOpensNeitherEditorNorMenu) {
    auto inputs = boxes[0]->inputs();
    inputs.label = "E string";
    inputs.labelIsGuitar = true;
    boxes[0]->setInputs(inputs);
    auto& label = boxes[0]->label();
    label.mouseDoubleClick(mouseEventOn(label, 2));
    EXPECT_FALSE(label.state().isEditing());
    EXPECT_FALSE(label.state().hasRenameMenuItem());
    label.mouseDown(mouseEventOn(label, 1, juce::ModifierKeys::rightButtonModifier));
    runMessageLoop(50);
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());  // none was open
    EXPECT_EQ(label.editor(), nullptr);
}

TEST_F(ChannelBoxViewTest, TheEyeButtonTogglesOnce) {
    auto inputs = boxes[0]->inputs();
    inputs.showsVisibilityToggle = true;
    inputs.isVisible = false;
    boxes[0]->setInputs(inputs);
    int toggles = 0;
    boxes[0]->onToggleVisibility = [&] { ++toggles; };
    auto* eye = boxes[0]->eyeButton();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getTooltip(), "Show this channel");
    EXPECT_FALSE(eye->getWantsKeyboardFocus());
    eye->triggerClick();
    runMessageLoop(50);
    EXPECT_EQ(toggles, 1);
}

TEST_F(ChannelBoxViewTest, TheVisibilityFadeChangesTheOpacityAloneAndStops) {
    auto& box = *boxes[0];
    const float shown = box.getAlpha();
    auto inputs = box.inputs();
    inputs.isVisible = false;
    box.setInputs(inputs);
    // The strips are laid out anew while the box fades: the new place holds.
    const juce::Rectangle<int> moved(20, 6, 150, 300);
    box.setBounds(moved);
    advance(50ms);
    EXPECT_LT(box.getAlpha(), shown);
    EXPECT_GT(box.getAlpha(), 0.32f);
    advance(200ms);
    // However the fade is driven, it has had its time.
    for (int i = 0; i < 100 && juce::Desktop::getInstance().getAnimator().isAnimating(&box); ++i) runMessageLoop(10);
    EXPECT_EQ(box.getBounds(), moved);
    EXPECT_NEAR(box.getAlpha(), 0.32f, 1.0f / 255.0f);  // JUCE keeps alpha in 255 steps
    // Turning idle or active, or a new size, changes the opacity at once.
    inputs.isVisible = true;
    inputs.usesInactivePanelState = false;
    box.setInputs(inputs);
    advance(200ms);
    EXPECT_NEAR(box.getAlpha(), 1.0f, 1.0f / 255.0f);
    const auto timers = scheduler.pendingCount();
    advance(100ms);
    EXPECT_EQ(scheduler.pendingCount(), timers);  // no fade timer left running
}

TEST_F(ChannelBoxViewTest, AControllerRowsTooltipNamesItsController) {
    auto& box = *boxes[0];
    ASSERT_NE(dynamic_cast<juce::TooltipClient*>(&box), nullptr);
    const auto& rows = box.model().noteSection.rows;
    const auto row = [&](const std::string& id) {
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == id; });
        EXPECT_NE(found, rows.end()) << id;
        return found == rows.end() ? juce::Point<float>() : found->area.getCentre();
    };
    EXPECT_EQ(box.tooltipAt(row("cc-7")), "CC07 Volume");
    EXPECT_EQ(box.tooltipAt(row("cc-1")), "CC01 Modulation");
    EXPECT_EQ(box.tooltipAt(row("velocity")), "");
    EXPECT_EQ(box.tooltipAt(box.model().noteSection.note.area.getCentre()), "");
}

// A box on its window's backdrop in a stand-in window whose repaints are gathered, as the grid
// shows it, beside the engine whose channel it shows.
class GatheredBoxTest : public testing::JuceGuiTest, public testing::EngineRig {
protected:
    struct Shown {
        Shown(GatheredBoxTest& rig, std::size_t channel) : box({rig.scheduler, rig.clock, rig.ticker}) {
            window.setBounds(0, 0, 260, 560);
            window.setVisible(true);
            box.setBounds(30, 20, 100, 505);
            box.setBackdrop(MIDIPalette::dark035());
            box.setDisplays(&rig.engine->watchedCCDisplay().displays[channel - 1],
                            &rig.engine->expressionDisplay().displays[channel - 1]);
            window.addAndMakeVisible(box);
            repaints = new GatheredRepaints(window);
            window.setCachedComponentImage(repaints);
        }
        juce::Component window;
        ChannelBoxView box;
        GatheredRepaints* repaints = nullptr;  // owned by the window
    };

    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        start();
        engine->setInputSelection(11);
        engine->applyInputSelection();
        shown = std::make_unique<Shown>(*this, 3);
        showChannel(shown->box);
    }
    void TearDown() override { shown.reset(); }

    void showChannel(ChannelBoxView& box) {
        auto inputs = box.inputs();
        inputs.channel = engine->channels->at(2);
        inputs.watchedControllers = fixtures::tenControllers();
        inputs.rowDataFlags = ChannelRowDataFlags{true, true};
        box.setInputs(inputs);
    }

    MidiObjectRef keys = noMidiObject;
    SharedTicker ticker{scheduler, 500ms};
    std::unique_ptr<Shown> shown;
};

TEST_F(GatheredBoxTest, FramesRepaintedPartByPartShowWhatABoxMadeAfreshShows) {
    juce::Image window(juce::Image::ARGB, 260, 560, true);
    shown->repaints->repaintInto(window);
    // Meters taking their first values (their titles light up), moving and coming back; notes held
    // and let go; the glow in its steps and gone; the main view's new inputs every fifth frame.
    const std::vector<std::vector<std::uint8_t>> frames{
        {0xB2, 7, 100},  {0xB2, 64, 127}, {0xE2, 0, 80},  {0xD2, 40},     {0x92, 60, 90},
        {0xB2, 7, 3},    {0xB2, 64, 0},   {0xE2, 0, 10},  {0x82, 60, 0},  {0xB2, 74, 127},
        {0xB2, 1, 0},    {0xD2, 0},       {0x92, 62, 20}, {0xB2, 7, 100}, {0xC2, 9},
        {},              {},              {},             {0x82, 62, 0},  {0xB2, 11, 64}};
    const juce::Rectangle<int> boxArea(30, 20, 100, 505);
    std::size_t compared = 0;
    for (std::size_t frame = 0; frame < frames.size() + 15; ++frame) {
        if (frame < frames.size() && !frames[frame].empty()) play(keys, frames[frame]);
        advance(frame < frames.size() ? 16ms : 100ms);
        if (frame % 5 == 4) showChannel(shown->box);
        shown->repaints->repaintInto(window);

        // The box takes the passing of time (the glow's end) at the shared ticker's next tick:
        // frames are compared where it has.
        Shown fresh(*this, 3);
        fresh.box.setInputs(shown->box.inputs());
        if (fresh.box.model() != shown->box.model()) continue;
        ++compared;
        juce::Image whole(juce::Image::ARGB, 260, 560, true);
        fresh.repaints->repaintInto(whole);
        for (int y = boxArea.getY(); y < boxArea.getBottom(); ++y) {
            for (int x = boxArea.getX(); x < boxArea.getRight(); ++x) {
                ASSERT_EQ(window.getPixelAt(x, y), whole.getPixelAt(x, y)) << "frame " << frame << " at " << x << "," << y;
            }
        }
    }
    EXPECT_GE(compared, frames.size() + 10);
}

} // namespace
} // namespace torvane
