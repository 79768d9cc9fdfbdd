#include <gtest/gtest.h>

#include "app/content/WindowAccessor.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// A window as the accessor sees it, on a screen whose visible area is given.
class FakeWindow final : public WindowHost {
public:
    WindowRect frameNow{100, 100, 1000, 700};
    WindowRect visible{0, 30, 3000, 1600};
    LayoutSize minimum;
    LayoutSize maximum;
    bool fullScreen = false;
    bool floating = false;
    int frameChanges = 0;

    WindowRect frame() const override { return frameNow; }
    WindowRect visibleFrame() const override { return visible; }
    void setSizeLimits(LayoutSize min, LayoutSize max) override {
        minimum = min;
        maximum = max;
    }
    void setFrame(WindowRect frame) override {
        frameNow = frame;
        ++frameChanges;
    }
    bool isFullScreen() const override { return fullScreen; }
    void setFloating(bool value) override { floating = value; }
};

TorvaneWindowLayoutRequest request(int channels, bool log = false, ChannelGridLayout layout = ChannelGridLayout::twoByEight) {
    TorvaneWindowLayoutRequest made;
    made.layoutMode = layout;
    made.visibleChannelCount = channels;
    made.showsGlobalLog = log;
    return made;
}

struct WindowAccessorTest : ::testing::Test {
    ManualScheduler scheduler;
    FakeWindow window;
    WindowAccessorCoordinator accessor{scheduler};

    LayoutSize size() const { return {window.frameNow.width, window.frameNow.height}; }
};

TEST_F(WindowAccessorTest, FitsOnceAfterAdoptionThenOnlyWhenTooSmallOrTheInspectorComesOrGoes) {
    const auto grid = request(16);
    accessor.update(&window, false, grid);
    EXPECT_EQ(window.minimum, grid.minimumWindowSize());
    EXPECT_EQ(window.maximum, (LayoutSize{100'000, 100'000}));
    EXPECT_EQ(window.frameChanges, 0);  // large enough, and nothing to compare with yet
    scheduler.advance(80ms);
    EXPECT_EQ(size(), grid.fittedWindowSize());  // the initial refresh, forced

    // Another layout that still fits: no refit.
    const int changes = window.frameChanges;
    accessor.update(&window, false, request(8));
    scheduler.advance(200ms);
    EXPECT_EQ(window.frameChanges, changes);

    // Entering the single-channel inspector refits at once; so does its log.
    accessor.update(&window, false, request(1, false));
    EXPECT_EQ(size(), request(1, false).fittedWindowSize());
    accessor.update(&window, false, request(1, true));
    EXPECT_EQ(size(), request(1, true).fittedWindowSize());
}

TEST_F(WindowAccessorTest, RevisionsRefitOnceAndZeroNever) {
    auto grid = request(2);
    accessor.update(&window, false, grid);
    scheduler.advance(100ms);
    window.frameNow.width = 3000;  // the user made it wide
    grid.showsGlobalLog = false;
    accessor.update(&window, false, grid);
    scheduler.runUntilIdle();
    EXPECT_EQ(window.frameNow.width, 3000);
    grid.explicitLayoutRefitRevision = 1;
    accessor.update(&window, false, grid);
    EXPECT_EQ(window.frameNow.width, 3000);  // the refit runs one turn later
    scheduler.runUntilIdle();
    EXPECT_EQ(size(), grid.fittedWindowSize());
    window.frameNow.width = 3000;
    accessor.update(&window, false, grid);  // the same revision again
    scheduler.runUntilIdle();
    EXPECT_EQ(window.frameNow.width, 3000);
}

TEST_F(WindowAccessorTest, FullScreenRecordsButTouchesNothing) {
    window.fullScreen = true;
    auto grid = request(16);
    accessor.update(&window, true, grid);
    grid.explicitLayoutRefitRevision = 3;
    accessor.update(&window, true, grid);
    scheduler.runUntilIdle();
    EXPECT_EQ(window.frameChanges, 0);
    EXPECT_FALSE(window.floating);  // pinned, but not above others in full screen
    ASSERT_TRUE(accessor.lastLayoutRequest());
    window.fullScreen = false;
    accessor.update(&window, true, grid);  // the revision was consumed in full screen
    EXPECT_TRUE(window.floating);
    accessor.update(&window, false, grid);
    EXPECT_FALSE(window.floating);
}

TEST_F(WindowAccessorTest, TooSmallByMoreThanHalfAPointGrowsAndTheCheckFollows) {
    const auto grid = request(16, true);
    accessor.update(&window, false, grid);
    scheduler.advance(100ms);
    const auto minimum = grid.minimumWindowSize();
    window.frameNow.width = minimum.width - 0.5;
    accessor.update(&window, false, grid);
    EXPECT_EQ(window.frameNow.width, minimum.width - 0.5);  // within half a point: large enough
    window.frameNow.width = minimum.width - 0.6;
    accessor.update(&window, false, grid);
    EXPECT_EQ(size(), grid.fittedWindowSize());

    // A change that leaves the window too small is checked again 0.08 s later.
    window.frameNow.width = 200;
    scheduler.advance(80ms);
    EXPECT_EQ(window.frameNow.width, minimum.width);
}

TEST_F(WindowAccessorTest, AScreenSmallerThanTheFitKeepsTheTopEdgeOnScreen) {
    window.visible = {0, 30, 1200, 700};
    window.frameNow = {500, 400, 800, 500};
    WindowAccessorCoordinator::setWindowFrame(window, {2584, 900});
    EXPECT_EQ(window.frameNow, (WindowRect{0, 30, 1200, 700}));
    window.frameNow = {100, 100, 800, 500};
    WindowAccessorCoordinator::setWindowFrame(window, {1000, 600});
    EXPECT_EQ(window.frameNow, (WindowRect{100, 100, 1000, 600}));  // room enough: the top stays
}

TEST_F(WindowAccessorTest, ALiveResizeIsRaisedToTheMinimumPerDimension) {
    const auto grid = request(16, true);
    accessor.update(&window, false, grid);
    const auto minimum = grid.minimumWindowSize();
    EXPECT_EQ(accessor.windowWillResize({10, minimum.height + 50}), (LayoutSize{minimum.width, minimum.height + 50}));
    EXPECT_EQ(accessor.windowWillResize({minimum.width + 5, 10}), (LayoutSize{minimum.width + 5, minimum.height}));
}

TEST_F(WindowAccessorTest, WorkForAWindowNoLongerAdoptedDoesNothing) {
    accessor.update(&window, false, request(16));
    FakeWindow other;
    accessor.update(&other, false, request(16));
    scheduler.advance(200ms);
    EXPECT_EQ(window.frameChanges, 0);  // the first window's initial refresh found it replaced
    EXPECT_GT(other.frameChanges, 0);
    accessor.update(nullptr, true, request(1));  // no window: nothing at all
    EXPECT_FALSE(other.floating);
}

} // namespace
} // namespace torvane
