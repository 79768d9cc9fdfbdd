#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "audiounit/processor/TorvaneAUViewController.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/PaintSpy.h"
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
};

// Where the host's idle calls drive the editor, its window paints at those calls alone (its own
// frame timer is off), and the plugin's tasks (the store's drain, the pill's breaths) run there
// without setting a timer; once the editor closes, the timer runs them again.
TEST_F(EditorTakingHostFrames, TheWindowPaintsAndTheTasksRunOnlyAtTheHostsFrames) {
    TorvaneAUAudioUnit unit(AUv3ProductVariant::matrix);
    auto editor = std::unique_ptr<TorvaneAUViewController>(static_cast<TorvaneAUViewController*>(unit.createEditor()));
    testing::PaintSpy spy(*editor);
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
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

} // namespace
} // namespace torvane
