/*
 * Presses the buttons of a real monitor view and checks what reaches the store, the panels and the
 * sheet the view asks for. Each test makes a rig for one product variant and then opens the view
 * on the rig's store and scheduler, so the rig is declared first and outlives the view. A press
 * finds its button by the label that fits the current state, and the message loop runs before the
 * result is checked. The last test opens and destroys views in a loop and checks that no listener,
 * window or view is left.
 */
#include <gtest/gtest.h>

#include "audiounit/views/AUv3MonitorView.h"
#include "tests/support/JuceGuiTest.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {
namespace {

// Counts panic requests and answers true to each, so a test can tell how many presses got through
// to the unit.
class PanicCounter final : public AUv3MonitorUnit {
public:
    explicit PanicCounter(AUv3ProductVariant variant) : variant_(variant), saved_(variant) {}
    AUv3ProductVariant productVariant() const override { return variant_; }
    AUv3SavedState& savedState() override { return saved_; }
    bool requestMIDIPanic() override {
        ++panics;
        return true;
    }
    int panics = 0;

private:
    AUv3ProductVariant variant_;
    AUv3SavedState saved_;
};

class MonitorViewTest : public testing::JuceGuiTest {
protected:
    std::unique_ptr<AUv3MonitorView> open(InspectorStoreRig& rig, int width, int height) {
        auto view = std::make_unique<AUv3MonitorView>(AUv3MonitorView::Services{rig.store(), rig.scheduler(), {}});
        view->setBounds(0, 0, width, height);
        return view;
    }
    // triggerClick only posts the click, so the loop has to run before the caller checks anything.
    // ASSERT_NE returns from this function alone: with an unknown label the test is marked failed
    // but carries on after the call.
    static void click(AUv3MonitorView& view, const juce::String& label) {
        auto* button = dynamic_cast<juce::Button*>(view.control(label));
        ASSERT_NE(button, nullptr) << label;
        button->triggerClick();
        runMessageLoop(20);
    }
};

TEST_F(MonitorViewTest, InspectorControlsActOnTheStore) {
    InspectorStoreRig rig(AUv3ProductVariant::inspector);
    auto view = open(rig, 400, 640);
    EXPECT_TRUE(view->inspectorPanel().isVisible());
    EXPECT_FALSE(view->matrixPanel().isVisible());
    // 400 less 20 is 380, which is below the inspector's widest column of 680.
    EXPECT_DOUBLE_EQ(view->contentWidth(), 380);
    EXPECT_FALSE(view->arrangement().oneRow);

    // Pause twice: back to the orange pause look.
    click(*view, "Pause host MIDI monitoring");
    EXPECT_TRUE(rig.store().state().isPaused);
    EXPECT_NE(view->control("Resume host MIDI monitoring"), nullptr);
    click(*view, "Resume host MIDI monitoring");
    EXPECT_FALSE(rig.store().state().isPaused);

    // The selector opens; a channel pick selects it and closes the card.
    click(*view, "Viewing channel 1");
    EXPECT_TRUE(view->isChannelSelectorExpanded());
    click(*view, "Channel 7");
    EXPECT_EQ(rig.store().state().core.selectedChannelNumber, 7);
    EXPECT_FALSE(view->isChannelSelectorExpanded());

    // "All" closes the card, turns the mode on and dims the selector, which then ignores presses.
    click(*view, "Viewing channel 7");
    click(*view, "Enable All Channels monitoring");
    EXPECT_TRUE(rig.store().state().isAllChannelsModeEnabled);
    EXPECT_FALSE(view->isChannelSelectorExpanded());
    // Still found under channel 7, as the All mode leaves the selected channel alone.
    auto* selector = view->control("Viewing channel 7");
    EXPECT_FALSE(selector->isEnabled());
    EXPECT_NEAR(selector->getAlpha(), 0.58f, 0.005f);  // kept as 8 bits

    // Panic: nothing without a unit; one request with one.
    click(*view, "Send MIDI panic");
    PanicCounter unit(AUv3ProductVariant::inspector);
    rig.store().connect(unit);
    click(*view, "Send MIDI panic");
    // One, not two: the press made before connect is not kept for the unit.
    EXPECT_EQ(unit.panics, 1);

    click(*view, "Open settings");
    EXPECT_EQ(view->activeSheet(), AUv3MonitorView::SheetDestination::settings);
}

TEST_F(MonitorViewTest, MatrixControlsStoreOneFieldEach) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    EXPECT_TRUE(view->matrixPanel().isVisible());
    EXPECT_TRUE(view->arrangement().oneRow);
    const auto before = rig.store().monitorSettings();
    click(*view, "Switch to Vertical layout");
    auto after = rig.store().monitorSettings();
    EXPECT_EQ(after.multiChannelLayout, MultiChannelMonitorLayout::vertical);
    // With the one changed field put back, comparing the whole settings shows that no other field
    // moved.
    after.multiChannelLayout = before.multiChannelLayout;
    EXPECT_EQ(after, before);
    click(*view, "Switch to Reverse channel order");
    EXPECT_EQ(rig.store().monitorSettings().channelOrder, AUv3ChannelOrder::reverse);
    EXPECT_EQ(view->matrixPanel().model().rows.front().channel, 8);
    click(*view, "Choose visible channels");
    EXPECT_EQ(view->activeSheet(), AUv3MonitorView::SheetDestination::visibleChannels);
    // The panel leaves room for the rest of the column: it ends inside the editor.
    EXPECT_LE(view->matrixPanel().getBottom(), 760 - 10);
}

TEST_F(MonitorViewTest, OpeningAndClosingLeavesNothingBehind) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix16);
    const auto listeners = rig.store().listenerCount();
    const int components = juce::Desktop::getInstance().getNumComponents();
    for (int i = 0; i < 100; ++i) {
        // Destroyed at the end of each pass, just after a note was played and the loop ran
        // briefly, so messages may still be queued for a view that is gone.
        auto view = open(rig, 2204, 760);
        view->addToDesktop(0);
        view->setVisible(true);
        rig.play({0x90, 60, 100});
        runMessageLoop(1);
    }
    // Gives queued messages time to run before the counts are read.
    runMessageLoop(50);
    EXPECT_EQ(rig.store().listenerCount(), listeners);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), components);
    EXPECT_EQ(AUv3MonitorView::liveCount(), 0);
}

} // namespace
} // namespace torvane
