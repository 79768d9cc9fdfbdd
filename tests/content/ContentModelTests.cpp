/*
 * Tests the plain calculations behind the content window: the monitoring status and its pulse, the
 * window sizes, the one-time decision on the initial log, and the header metrics. Each takes
 * values and returns values, so the tests need no engine, window or running clock. Many cases sit
 * in pairs directly on either side of a threshold, such as 759 and 760, so moving a limit by one
 * point fails a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/content/ChannelSelectorHeaderMetrics.h"
#include "app/content/MonitoringStatus.h"
#include "app/content/WindowLayoutRequest.h"

namespace torvane {
namespace {

using Kind = MonitoringStatus::Kind;

// Everything but the selection keeps its default, so each test shows just the facts it depends on.
MonitoringFacts facts(InputSelection selection) {
    MonitoringFacts made;
    made.inputSelection = selection;
    return made;
}

TEST(MonitoringStatus, FirstRuleThatApplies) {
    auto virtualInput = facts(InputSelection::virtualDestination());
    virtualInput.isVirtualDestinationMonitoring = true;
    // Paused and waiting are set together to show their order: standby wins, and the waiting text
    // appears once the pause is lifted.
    virtualInput.isPaused = true;
    virtualInput.isWaitingForMIDIActivity = true;
    EXPECT_EQ(virtualInput.status(), (MonitoringStatus{Kind::standby, {}}));
    virtualInput.isPaused = false;
    EXPECT_EQ(virtualInput.status(), (MonitoringStatus{Kind::waiting, "Waiting for Virtual Input"}));
    virtualInput.isWaitingForMIDIActivity = false;
    EXPECT_EQ(virtualInput.status(), (MonitoringStatus{Kind::monitoring, {}}));

    EXPECT_EQ(facts(InputSelection::none()).status(), (MonitoringStatus{Kind::idle, "No Input"}));
    // An identifier of -1 counts as no input, the same as none().
    EXPECT_EQ(facts(InputSelection::fromIdentifier(-1)).status(), (MonitoringStatus{Kind::idle, "No Input"}));

    auto saved = facts(InputSelection::fromIdentifier(42));
    saved.isSelectedInputUnavailable = true;
    // Being unavailable outranks monitoring: with both set, the status is still waiting.
    saved.isMonitoring = true;
    EXPECT_EQ(saved.status(), (MonitoringStatus{Kind::waiting, "Waiting for saved input"}));
    EXPECT_TRUE(saved.usesInactivePanelState());  // waiting, but for nothing usable
    EXPECT_FALSE(saved.isNoInputSelected());

    auto keys = facts(InputSelection::fromIdentifier(42));
    keys.inputSelectionTitle = "Keys";
    keys.isMonitoring = true;
    keys.isWaitingForMIDIActivity = true;
    EXPECT_EQ(keys.status(), (MonitoringStatus{Kind::waiting, "Waiting for Keys"}));
    // Waiting for a usable input keeps the panels active, unlike the wait for a missing saved one.
    EXPECT_FALSE(keys.usesInactivePanelState());
    keys.isWaitingForMIDIActivity = false;
    EXPECT_EQ(keys.status().kind, Kind::monitoring);
    keys.isPaused = true;
    EXPECT_EQ(keys.status().kind, Kind::standby);
    EXPECT_TRUE(keys.usesInactivePanelState());

    auto all = facts(InputSelection::all());
    all.inputSelectionTitle = "All Inputs";
    EXPECT_EQ(all.waitingForInputText(), "Waiting for MIDI");
}

TEST(MonitoringStatus, PulseFrequenciesAndBoost) {
    // Without an input each frequency doubles, for instance 1.25 to 2.5 rad/s when idle.
    const struct {
        Kind kind;
        bool noInput;
        double frequency;
    } cases[] = {
        {Kind::idle, false, 1.25},           {Kind::idle, true, 2.5},
        {Kind::waiting, false, 80.0 / 27.0}, {Kind::waiting, true, 160.0 / 27.0},
        {Kind::monitoring, false, 4.0},      {Kind::monitoring, true, 8.0},
        {Kind::standby, false, 80.0 / 27.0}, {Kind::standby, true, 160.0 / 27.0},
    };
    for (const auto& c : cases) {
        // The last moment is on the scale of wall-clock seconds. There a double resolves the
        // product with the frequency to about a millionth at best, so 1e-12 holds when the
        // function rounds that product exactly as the test does.
        for (const double t : {0.0, 0.3, 760'000'000.123}) {
            EXPECT_NEAR(statusPulsePhase(c.kind, c.noInput, t), (std::sin(t * c.frequency) + 1.0) * 0.5, 1e-12);
        }
    }
    // Without the missing input the count has no effect, even at 3. With it, 0 gives nothing, 1
    // the full boost and 2 a weaker 0.35.
    EXPECT_EQ(emptyInputAttentionBoost(false, 3), 0.0);
    EXPECT_EQ(emptyInputAttentionBoost(true, 0), 0.0);
    EXPECT_EQ(emptyInputAttentionBoost(true, 1), 1.0);
    EXPECT_EQ(emptyInputAttentionBoost(true, 2), 0.35);
}

// Sampled on the wall clock's scale of seconds: each frame begins as the exact wave at that moment,
// about 12.5 frames a second at every pace, and every cycle shows the same few values again.
TEST(MonitoringStatus, TheSampledPulseIsTheWaveAtFixedPhasesThatRepeatEveryCycle) {
    for (const auto kind : {Kind::idle, Kind::waiting, Kind::monitoring, Kind::standby}) {
        for (const bool noInput : {false, true}) {
            const double start = 760'000'000.0;
            const double seconds = 6.0;
            std::set<double> values;
            int frames = 0;
            double shown = sampledStatusPulsePhase(kind, noInput, start);
            // Looks once a millisecond for six seconds, much finer than the frames, so each change
            // of value is caught within a millisecond.
            for (int ms = 1; ms <= static_cast<int>(seconds * 1000); ++ms) {
                const double t = start + ms / 1000.0;
                const double now = sampledStatusPulsePhase(kind, noInput, t);
                values.insert(now);
                // Comparing doubles exactly is right here: between two frames the sampled value is
                // held and not recomputed from the time.
                if (now == shown) continue;
                ++frames;
                shown = now;
                // The wave moves at most 4 per second (8 rad/s, halved): within 1 ms of the change.
                EXPECT_NEAR(now, statusPulsePhase(kind, noInput, t), 0.0045) << "at " << t - start << " s";
            }
            // Six seconds at 12.5 frames make about 75; the two limits allow 60 to 96.
            EXPECT_GE(frames / seconds, 10.0);
            EXPECT_LE(frames / seconds, 16.0);
            // With 75 frames at most 38 distinct values may appear. The slowest wave takes 2 pi /
            // 1.25 = 5.03 s a cycle, so six seconds barely pass one, and the limit also needs the
            // rise and the fall to show the very same values.
            EXPECT_LE(values.size(), static_cast<std::size_t>(frames / 2 + 1)) << "each cycle shows new values";
        }
    }
}

TorvaneWindowLayoutRequest request(ChannelGridLayout layout, int channels, bool log) {
    TorvaneWindowLayoutRequest made;
    made.layoutMode = layout;
    made.visibleChannelCount = channels;
    made.showsGlobalLog = log;
    return made;
}

TEST(WindowLayoutRequest, FittedAndMinimumSizes) {
    const auto single = request(ChannelGridLayout::twoByEight, 1, true);
    EXPECT_GE(single.fittedWindowSize().width, 372);
    // The log adds 264 to the minimum width of a single channel: 636 against 372.
    EXPECT_EQ(single.minimumWindowSize().width, 636);
    EXPECT_EQ(request(ChannelGridLayout::twoByEight, 1, false).minimumWindowSize().width, 372);
    EXPECT_GE(request(ChannelGridLayout::channelStack, 3, false).fittedWindowSize().width, 1260);

    // A two-channel grid without the log fits narrower than its minimum: the fitted size is raised.
    const auto two = request(ChannelGridLayout::twoByEight, 2, false);
    EXPECT_GE(two.fittedWindowSize().width, two.minimumWindowSize().width);
    EXPECT_GE(two.fittedWindowSize().height, two.minimumWindowSize().height);
    // Shows that the two checks above are not met by chance: the plan's own width is below the
    // minimum, so fittedWindowSize() must have raised it.
    EXPECT_LT(two.scaleOnePlan().fittingWindowSize().width, two.minimumWindowSize().width);

    auto revised = two;
    // The revision takes part in the comparison, so a refit asked for with unchanged sizes still
    // counts as a new request.
    revised.explicitLayoutRefitRevision = 1;
    EXPECT_NE(revised, two);
}

TEST(WindowLayoutRequest, InitialLogDecision) {
    const auto sixteen = request(ChannelGridLayout::twoByEight, 16, true);
    const double withLog = minimumWindowWidth(sixteen, true);
    const double withoutLog = minimumWindowWidth(sixteen, false);
    EXPECT_EQ(withoutLog, 2204);
    EXPECT_EQ(withLog, 2584);
    const auto decide = [&](double width, TorvaneWindowLayoutRequest r = {}, bool userLog = true) {
        // A default request stands for the sixteen-channel one, which keeps the calls below short;
        // it also means a default request itself cannot be tested through this helper.
        if (r == TorvaneWindowLayoutRequest{}) r = sixteen;
        InitialGlobalLogPresentation decision;
        decision.resolve(width, r, userLog);
        return decision;
    };
    // Below 374 the decision stays open, so a later call with a real width can still make it.
    EXPECT_FALSE(decide(373).resolved);
    EXPECT_TRUE(decide(374).resolved);
    EXPECT_FALSE(decide(374).suppressed);  // narrower than even the log-less minimum
    // Suppression covers widths from 2204 up to but not including 2584: wide enough for the
    // channels, too narrow for the log beside them.
    EXPECT_TRUE(decide(2204).suppressed);
    EXPECT_TRUE(decide(2583).suppressed);
    EXPECT_FALSE(decide(2584).suppressed);
    // The same kind of width suppresses nothing in the stack, with fifteen channels, or when the
    // user has the log off.
    EXPECT_FALSE(decide(2300, request(ChannelGridLayout::channelStack, 16, true)).suppressed);
    EXPECT_FALSE(decide(2300, request(ChannelGridLayout::twoByEight, 15, true)).suppressed);
    EXPECT_FALSE(decide(2300, sixteen, false).suppressed);

    InitialGlobalLogPresentation once;
    once.resolve(2300, sixteen, true);
    once.resolve(2600, sixteen, true);  // decided once: a wider window later changes nothing
    EXPECT_TRUE(once.suppressed);
    // Ending the presentation lifts the suppression, whatever was decided.
    once.end();
    EXPECT_FALSE(once.suppressed);
}

TEST(ChannelSelectorHeaderMetrics, TitlesRowsAndHeights) {
    const ResponsiveMetrics base{ResponsiveMetrics::referenceSize, 1.0};
    using Layout = ChannelGridLayout;
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::twoByEight, base, 759, false}.title()), "Channels");
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::twoByEight, base, 760, false}.title()), "Channel Selector");
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::channelStack, base, 560, true}.stripRows()), 1);  // 560 - 20 = 540
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::channelStack, base, 559, true}.stripRows()), 2);
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::twoByEight, base, 560, true}.stripRows()), 1);
    // Comes to 30: without the strip just the margins and one row of 20 remain. The next case,
    // with the strip, comes to 94.
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::twoByEight, base, 559, false}.height()), 2 * 5 + 20);
    EXPECT_EQ((ChannelSelectorHeaderMetrics{Layout::twoByEight, base, 1000, true}.height()), 2 * 7 + 20 + 6 + 26 + 6 + 22);

    // In the stack every size stays at scale 1, as the window plan reckons it.
    const ResponsiveMetrics large{{2400, 1400}, 1.0};
    // Makes sure the large window really scales up elsewhere; otherwise the unscaled stack height
    // would show nothing.
    ASSERT_GT(large.mediumScale(), 1.3);
    const ChannelSelectorHeaderMetrics stack{Layout::channelStack, large, 1000, true};
    EXPECT_EQ(stack.height(), 2 * 7 + 20 + 6 + 26 + 6 + 22);
    EXPECT_EQ(stack.drawingMetrics().mediumScale(), 1.0);
    EXPECT_GT((ChannelSelectorHeaderMetrics{Layout::twoByEight, large, 1000, true}.height()), stack.height());

    // The compact toolbar needs the grid, more than one channel and a width of at most 930; each
    // line after this one breaks a single condition.
    EXPECT_TRUE(usesCompactToolbar(Layout::twoByEight, 2, 930));
    EXPECT_FALSE(usesCompactToolbar(Layout::twoByEight, 2, 931));
    EXPECT_FALSE(usesCompactToolbar(Layout::channelStack, 2, 900));
    EXPECT_FALSE(usesCompactToolbar(Layout::twoByEight, 1, 900));
}

} // namespace
} // namespace torvane
