/*
 * Runs the content actions against a started engine and reads the results from the ContentState
 * they write to. Changes of the visible channels are followed through three effects: the inspected
 * channel, the remembered multi-channel set, and a revision number that rises when the window
 * should be refitted. The last test follows the layout request as the engine's sources and the
 * initial log decision change.
 */
#include <gtest/gtest.h>

#include "app/content/ContentActions.h"
#include "tests/engine/EngineFixture.h"

namespace torvane {
namespace {

class ContentActionsTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        // The engine must be started first, as the next line dereferences it.
        start();
        made = std::make_unique<ContentActions>(*engine, state);
    }
    // Declared before the actions that work on it, so it is destroyed after them.
    ContentState state;
    std::unique_ptr<ContentActions> made;
};

TEST_F(ContentActionsTest, TogglingTheSecondToLastChannelInspectsTheLastWithoutARefit) {
    made->applyVisibleChannels({3, 7}, false);
    EXPECT_EQ(state.explicitWindowFitRevision, 0u);
    made->handleVisibilityToggle(3);
    EXPECT_EQ(made->visibleChannelNumbers(), (std::set<std::int64_t>{7}));
    EXPECT_EQ(state.lastInspectedChannel, 7);
    // The remembered set is the one from before the toggle, both channels, so that it can be told
    // what was shown before the inspector.
    EXPECT_EQ(state.lastMultiChannelVisibleSet, (std::set<std::int64_t>{3, 7}));
    EXPECT_EQ(state.explicitWindowFitRevision, 0u);
    EXPECT_TRUE(made->isSingleChannelInspectorPresented());

    made->handleVisibilityToggle(9);  // from one channel to two: a refit, the set kept as it was
    EXPECT_EQ(state.lastMultiChannelVisibleSet, (std::set<std::int64_t>{3, 7}));
    EXPECT_EQ(state.explicitWindowFitRevision, 1u);
}

TEST_F(ContentActionsTest, PagesInspectionAndFullScreen) {
    made->applyVisibleChannels({1, 2, 3, 4, 5, 6, 7, 8}, false);
    made->applyVisibleChannels({9, 10, 11, 12, 13, 14, 15, 16}, true);
    EXPECT_EQ(made->visibleChannelNumbers().size(), 8u);
    EXPECT_EQ(*made->visibleChannelNumbers().begin(), 9);
    EXPECT_EQ(state.explicitWindowFitRevision, 1u);

    made->applyVisibleChannels({}, false);
    made->handleVisibilityToggle(5);  // none visible: the empty set is remembered
    EXPECT_EQ(state.lastMultiChannelVisibleSet, std::set<std::int64_t>{});

    const auto before = made->visibleChannelNumbers();
    // Channels run from 1 to 16; the numbers just outside are ignored and leave the visible set
    // alone.
    made->inspectChannel(0);
    made->inspectChannel(17);
    EXPECT_EQ(made->visibleChannelNumbers(), before);
    made->inspectChannel(12);
    EXPECT_EQ(made->visibleChannelNumbers(), (std::set<std::int64_t>{12}));
    EXPECT_EQ(state.lastInspectedChannel, 12);

    made->isFullScreen = [] { return true; };
    // Earlier calls have already moved the revision, so it is compared with its value here. In
    // full screen even an explicit refit leaves it unchanged.
    const auto revision = state.explicitWindowFitRevision;
    made->applyVisibleChannels({1, 2}, true);
    EXPECT_EQ(state.explicitWindowFitRevision, revision);
}

TEST_F(ContentActionsTest, TheRequestFollowsTheEngineAndTheLogSuppression) {
    auto request = made->windowLayoutRequest();
    EXPECT_EQ(request.visibleChannelCount, 16);
    EXPECT_TRUE(request.showsEmptyDeviceBanner);  // no source listed
    EXPECT_EQ(request.showsGlobalLog, *engine->showGlobalLog);
    // 2300 lies between the minimum widths for sixteen channels without the log and with it, so
    // the log is suppressed in the request alone.
    state.initialGlobalLog.resolve(2300, request, true);
    EXPECT_FALSE(made->windowLayoutRequest().showsGlobalLog);
    EXPECT_TRUE(*engine->showGlobalLog);  // the user's setting is untouched
    plugSource({.displayName = "Keys", .uniqueID = 11});
    pump();
    engine->refreshInputSources();
    EXPECT_FALSE(made->windowLayoutRequest().showsEmptyDeviceBanner);
}

} // namespace
} // namespace torvane
