/*
 * Feeds made-up clock ticks to MIDIClockTempoTracker and checks what it publishes and what it
 * keeps. Clock supplies ticks with advancing time stamps, which become intervals in a window of at
 * most 48; the tempo comes from their average, is smoothed, and reaches the shown value through
 * hysteresis. Tests about the window alone skip the time stamps and call appendInterval directly.
 * Others cover quarter note pulses, the publishing rate, rejected intervals, the choice of source
 * and what survives a reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "model/MIDIClockTempoTracker.h"

namespace torvane {
namespace {

// There are 24 ticks to a quarter note, so 120 BPM gives 60 / 2880 = 0.020833 s.
double tickInterval(double bpm) { return 60.0 / (bpm * 24.0); }

const MIDIClockSourceIdentity sourceA{1, 101, "Drum Machine"};
const MIDIClockSourceIdentity sourceB{2, 202, "Sequencer"};

// Feeds a tracker ticks with an advancing time stamp.
struct Clock {
    MIDIClockTempoTracker tracker;
    WallTime now{1000.0};

    std::optional<MIDIClockTempoUpdate> tick(double interval) {
        // Time moves before the call, so afterwards `now` is the stamp of the tick just handled
        // and can be compared with the times in the update.
        now = now + interval;
        return tracker.handleClockTick(now);
    }
    std::optional<MIDIClockTempoUpdate> tick(double interval, const MIDIClockSourceIdentity& source) {
        // Time also moves when the tracker ignores the tick, as it does for a source it is not
        // following.
        now = now + interval;
        return tracker.handleClockTick(now, source);
    }
    // Ticks at the tempo; returns every shown tempo that was published, in order.
    std::vector<double> run(double bpm, int ticks) {
        std::vector<double> shown;
        for (int i = 0; i < ticks; ++i) {
            const auto update = tick(tickInterval(bpm));
            // Updates without a tempo, such as the one for the very first tick, are left out.
            if (update && update->state.displayBPM) shown.push_back(*update->state.displayBPM);
        }
        return shown;
    }
};

TEST(MIDIClockTempoTracker, FirstTempoComesWithTheSeventhTick) {
    Clock clock;
    const auto first = clock.tick(tickInterval(120));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->state, MIDIClockTempoState::inactive);
    EXPECT_FALSE(first->isQuarterNotePulse);

    // The first tick has no predecessor, so ticks 2 to 6 bring the window to five intervals, one
    // short of a tempo.
    for (int tick = 2; tick <= 6; ++tick) EXPECT_FALSE(clock.tick(0.020833).has_value()) << tick;

    const auto seventh = clock.tick(0.020833);
    ASSERT_TRUE(seventh.has_value());
    // 60 / (0.020833 * 24) is 120.002; the shown tempo is a whole number.
    EXPECT_EQ(seventh->state.displayBPM, 120.0);
    EXPECT_TRUE(seventh->state.isActive);
    EXPECT_FALSE(seventh->isQuarterNotePulse);
}

TEST(MIDIClockTempoTracker, EveryTwentyFourthTickAfterStartIsAPulse) {
    Clock fresh;
    EXPECT_FALSE(fresh.tracker.handleStart(fresh.now).has_value());  // no tempo yet

    Clock clock;
    // 30 ticks make 29 intervals. That is below the limit of 48, so one more interval would show
    // in the size; in a full window it would not.
    clock.run(120, 30);
    clock.now = clock.now + 0.1;
    const auto start = clock.tracker.handleStart(clock.now);
    ASSERT_TRUE(start.has_value());
    EXPECT_TRUE(start->isQuarterNotePulse);
    EXPECT_EQ(start->state.displayBPM, 120.0);
    EXPECT_EQ(start->state.lastQuarterNotePulseAt, clock.now);
    const std::size_t windowAtStart = clock.tracker.intervals().size();

    for (int tick = 1; tick <= 72; ++tick) {
        const auto update = clock.tick(tickInterval(120));
        if (tick == 1) {
            EXPECT_EQ(clock.tracker.intervals().size(), windowAtStart);  // no interval across the Start
        }
        // The count restarts at the Start, which is itself a pulse, so the next ones fall on ticks
        // 24, 48 and 72 whatever came before.
        const bool pulse = tick % 24 == 0;
        EXPECT_EQ(update.has_value() && update->isQuarterNotePulse, pulse) << tick;
        if (pulse) {
            ASSERT_TRUE(update.has_value());
            EXPECT_EQ(update->state.lastQuarterNotePulseAt, clock.now);
        }
    }
}

TEST(MIDIClockTempoTracker, UnchangedStateIsPublishedAtMostEveryFifthOfASecond) {
    Clock clock;
    clock.run(120, 200);
    std::optional<WallTime> previous;
    int published = 0;
    // 240 ticks are ten whole quarter notes, so the count does not depend on where in a quarter
    // note the loop begins.
    for (int tick = 0; tick < 240; ++tick) {
        const auto update = clock.tick(tickInterval(120));
        if (!update) continue;
        ++published;
        // Pulses are exempt from the limit: they come on tick 24, just four ticks or 0.083 s after
        // the update on tick 20. Nine ticks make 0.1875 s, so ten are needed to pass 0.2 s.
        if (previous && !update->isQuarterNotePulse) {
            EXPECT_GE(clock.now - *previous, 0.2);
        }
        previous = clock.now;
    }
    EXPECT_EQ(published, 30);  // per quarter note: after 0.21 s, after 0.42 s, and the pulse
}

TEST(MIDIClockTempoTracker, HysteresisHoldsSmallDrifts) {
    struct Case {
        double settlesAt;
        double finallyShown;
    };
    // Plain rounding would switch at 120.5. Here the smoothed tempo must be at least 0.6 away from
    // the shown one, so 120.4 stays at 120 while 120.7 ends at 121.
    for (const Case c : {Case{120.4, 120}, Case{120.7, 121}, Case{119.6, 120}, Case{119.3, 119}}) {
        SCOPED_TRACE(c.settlesAt);
        Clock clock;
        // Enough ticks to fill the window, so that the drift starts from a settled 120.
        clock.run(120, 100);
        ASSERT_EQ(clock.tracker.lastValidDisplayBPM(), 120.0);
        for (int tick = 0; tick < 300; ++tick) {
            const double shownBefore = *clock.tracker.lastValidDisplayBPM();
            clock.tick(tickInterval(c.settlesAt));
            const double shown = *clock.tracker.lastValidDisplayBPM();
            if (shown != shownBefore) {
                EXPECT_EQ(shown, c.finallyShown);
                EXPECT_GE(std::abs(*clock.tracker.smoothedDisplayBPM() - 120.0), 0.6);
            }
        }
        EXPECT_EQ(clock.tracker.lastValidDisplayBPM(), c.finallyShown);
    }
}

TEST(MIDIClockTempoTracker, JumpsOfTwoOrMoreAreFollowedAtOnce) {
    Clock clock;
    clock.run(120, 7);  // six intervals: the shortest window that gives a tempo
    ASSERT_EQ(clock.tracker.lastValidDisplayBPM(), 120.0);
    // Six intervals of 0.020833 s and one of 0.016667 s average 0.020238 s, or 123.5 BPM. That is
    // more than 2 above 120, so the smoothed value takes the average unchanged and 124 is shown.
    // With seven intervals the outlier check against the median is not yet in force.
    clock.tick(tickInterval(150));
    const double average = *clock.tracker.averageBPM();
    ASSERT_GE(average - 120.0, 2.0);
    EXPECT_EQ(clock.tracker.lastValidDisplayBPM(), std::round(average));
    EXPECT_EQ(clock.tracker.smoothedDisplayBPM(), average);

    // A gradual change is smoothed instead, and the shown value moves one step at a time.
    Clock gradual;
    // In a full window one interval at 130 BPM moves the average by about 0.2 BPM, far less than a
    // jump of 2.
    gradual.run(120, 100);
    const auto shown = gradual.run(130, 200);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i] - shown[i - 1], 1.0);
    EXPECT_EQ(shown.back(), 130.0);
}

TEST(MIDIClockTempoTracker, AcceptedIntervalBounds) {
    struct Case {
        double seconds;
        bool accepted;
    };
    // Both limits, 0.002 s and 0.25 s, are themselves accepted. A new tracker for each case keeps
    // the median check out of it. A refused interval is counted as an outlier, not just dropped,
    // and that includes negative ones and NaN.
    for (const Case c : {Case{0.0019, false}, Case{0.002, true}, Case{0.25, true}, Case{0.2501, false},
                         Case{-0.02, false}, Case{std::nan(""), false}}) {
        SCOPED_TRACE(c.seconds);
        MIDIClockTempoTracker tracker;
        tracker.appendInterval(c.seconds);
        EXPECT_EQ(tracker.intervals().size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(tracker.consecutiveOutlierCount(), c.accepted ? 0 : 1);
    }
}

TEST(MIDIClockTempoTracker, OutliersAgainstTheMedianAreCheckedFromTwelveIntervals) {
    MIDIClockTempoTracker young;
    for (int i = 0; i < 11; ++i) young.appendInterval(0.020);
    // Eleven intervals are too few for the median check, so a quarter of the usual length still
    // gets in as the twelfth.
    young.appendInterval(0.005);
    EXPECT_EQ(young.intervals().size(), 12u);

    MIDIClockTempoTracker tracker;
    for (int i = 0; i < 12; ++i) tracker.appendInterval(0.020);
    // Both values lie within 0.002 to 0.25 s, so it is the median of 0.020 that rules them out:
    // one is a quarter of it, the other 2.25 times it.
    for (double outlier : {0.005, 0.045}) {
        tracker.appendInterval(outlier);
        EXPECT_EQ(tracker.intervals().size(), 12u);
    }
    EXPECT_EQ(tracker.consecutiveOutlierCount(), 2);
    // One accepted interval clears the outlier count, so scattered outliers do not add up.
    tracker.appendInterval(0.021);
    EXPECT_EQ(tracker.consecutiveOutlierCount(), 0);
    EXPECT_EQ(tracker.intervals().size(), 13u);

    for (int i = 0; i < 3; ++i) tracker.appendInterval(0.005);
    EXPECT_EQ(tracker.intervals().size(), 13u);
    // The fourth outlier in a row empties the window and clears the count: the old median no
    // longer describes the clock. The outlier itself is not kept either.
    tracker.appendInterval(0.005);
    EXPECT_TRUE(tracker.intervals().empty());
    EXPECT_EQ(tracker.consecutiveOutlierCount(), 0);
}

TEST(MIDIClockTempoTracker, APausedClockIsRejectedUnlessItRepeats) {
    Clock clock;
    clock.run(120, 60);
    EXPECT_EQ(clock.tracker.intervals().size(), 48u);

    // 0.3 s is over the 0.25 s limit, so the window of 48 stays as it was.
    clock.tick(0.3);
    EXPECT_EQ(clock.tracker.intervals().size(), 48u);
    EXPECT_EQ(clock.tracker.consecutiveOutlierCount(), 1);
    EXPECT_EQ(clock.tracker.lastValidDisplayBPM(), 120.0);
    // The late tick still counts as the last one. Measured from the tick before it, this interval
    // would be 0.32 s and refused as well.
    clock.tick(tickInterval(120));
    EXPECT_EQ(clock.tracker.consecutiveOutlierCount(), 0);

    for (int i = 0; i < 4; ++i) clock.tick(0.3);
    EXPECT_TRUE(clock.tracker.intervals().empty());
    // Emptying the window does not take away the shown tempo.
    EXPECT_EQ(clock.tracker.lastValidDisplayBPM(), 120.0);
}

TEST(MIDIClockTempoTracker, WindowStatistics) {
    MIDIClockTempoTracker tracker;
    EXPECT_FALSE(tracker.medianInterval().has_value());
    for (double x : {0.04, 0.01, 0.03, 0.02}) tracker.appendInterval(x);
    // Sorted, the four are 0.01, 0.02, 0.03 and 0.04; index 4 / 2 = 2 gives 0.03.
    EXPECT_EQ(tracker.medianInterval(), 0.03);  // the upper of the two middle ones
    tracker.appendInterval(0.02);
    EXPECT_FALSE(tracker.averageBPM().has_value());  // five intervals
    tracker.appendInterval(0.005);
    ASSERT_TRUE(tracker.averageBPM().has_value());
    // The six intervals add up to 0.125 s, which makes 120 BPM.
    EXPECT_NEAR(*tracker.averageBPM(), 60.0 / (0.125 / 6 * 24), 1e-9);

    // Each interval is within its own limits, but the tempos, 12.5 and about 833 BPM, are not
    // accepted.
    for (double tooSlowOrFast : {0.2, 0.003}) {
        MIDIClockTempoTracker implausible;
        for (int i = 0; i < 6; ++i) implausible.appendInterval(tooSlowOrFast);
        EXPECT_FALSE(implausible.averageBPM().has_value()) << tooSlowOrFast;
    }

    MIDIClockTempoTracker full;
    // The values rise with i, so the ends of the window tell which were dropped: the oldest
    // twelve, 0 to 11.
    for (int i = 0; i < 60; ++i) full.appendInterval(0.010 + 0.0001 * i);
    ASSERT_EQ(full.intervals().size(), 48u);
    EXPECT_DOUBLE_EQ(full.intervals().front(), 0.010 + 0.0001 * 12);
    EXPECT_DOUBLE_EQ(full.intervals().back(), 0.010 + 0.0001 * 59);
}

TEST(MIDIClockTempoTracker, MedianFollowsTheSlidingWindow) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> interval(0.015, 0.025);
    MIDIClockTempoTracker tracker;
    for (int i = 0; i < 300; ++i) {
        // Repeated values matter because an interval leaving the window must take just one of its
        // equals out of the median.
        tracker.appendInterval(std::round(interval(random) * 1e4) / 1e4);  // coarse, so values repeat
        std::vector<double> sorted(tracker.intervals().begin(), tracker.intervals().end());
        std::sort(sorted.begin(), sorted.end());
        // The expected median comes from sorting the whole window afresh after each step.
        ASSERT_EQ(tracker.medianInterval(), sorted[sorted.size() / 2]) << i;
    }
}

TEST(MIDIClockTempoTracker, FollowsOneSourceUntilReset) {
    Clock clock;
    ASSERT_TRUE(clock.tick(0.02, sourceA).has_value());
    EXPECT_EQ(clock.tracker.activeSource(), sourceA);
    const auto ticksBefore = clock.tracker.ticksIntoQuarterNote();
    const auto lastTickBefore = clock.tracker.lastTickAt();

    // A gap of 0.3 s would count as an outlier if the tick were handled, so the count of 0 below
    // shows that these ticks were ignored altogether.
    EXPECT_FALSE(clock.tick(0.3, sourceB).has_value());
    EXPECT_FALSE(clock.tick(0.3).has_value());
    MIDIClockSourceIdentity renamed = sourceA;
    // The name is part of the identity: the same source under another name is a different one.
    renamed.name = "Other";
    EXPECT_FALSE(clock.tick(0.3, renamed).has_value());
    EXPECT_FALSE(clock.tracker.handleStart(clock.now, sourceB).has_value());
    EXPECT_EQ(clock.tracker.ticksIntoQuarterNote(), ticksBefore);
    EXPECT_EQ(clock.tracker.lastTickAt(), lastTickBefore);
    EXPECT_EQ(clock.tracker.consecutiveOutlierCount(), 0);

    clock.tracker.reset();
    EXPECT_FALSE(clock.tracker.activeSource().has_value());
    EXPECT_TRUE(clock.tick(0.02, sourceB).has_value());
    EXPECT_EQ(clock.tracker.activeSource(), sourceB);

    Clock anonymous;
    // A tick without a source does not claim the tracker, so the first tick with one still can.
    anonymous.tick(0.02);
    EXPECT_FALSE(anonymous.tracker.activeSource().has_value());
    anonymous.tick(0.02, sourceA);
    EXPECT_EQ(anonymous.tracker.activeSource(), sourceA);
}

TEST(MIDIClockTempoTracker, ResetKeepsTheLastTempoInactive) {
    Clock clock;
    clock.run(120, 48);  // ends on a pulse
    const WallTime pulseAt = clock.now;
    // Five more ticks move the time and the quarter note count on, so that the kept pulse time and
    // the cleared count can be told apart from their values at the pulse.
    clock.run(120, 5);

    const MIDIClockTempoState stopped = clock.tracker.reset();
    EXPECT_EQ(stopped.displayBPM, 120.0);
    EXPECT_FALSE(stopped.isActive);
    EXPECT_EQ(stopped.lastQuarterNotePulseAt, pulseAt);
    EXPECT_TRUE(clock.tracker.intervals().empty());
    EXPECT_FALSE(clock.tracker.lastTickAt().has_value());
    EXPECT_EQ(clock.tracker.ticksIntoQuarterNote(), 0);
    EXPECT_FALSE(clock.tracker.smoothedDisplayBPM().has_value());
    // With the publishing time this far back, the next tick is published at once instead of
    // waiting 0.2 s.
    EXPECT_EQ(clock.tracker.lastPublishedAt(), MIDIClockTempoTracker::distantPast);

    const auto restarted = clock.tick(0.5);
    ASSERT_TRUE(restarted.has_value());
    // No interval exists yet: 120 is the tempo kept from before the reset. On a new tracker the
    // first tick gives the inactive state instead.
    EXPECT_EQ(restarted->state.displayBPM, 120.0);
    EXPECT_TRUE(restarted->state.isActive);
}

TEST(MIDIClockTempoState, EqualityIgnoresThePulseTime) {
    const MIDIClockTempoState a{120.0, true, WallTime{1.0}};
    EXPECT_EQ(a, (MIDIClockTempoState{120.0, true, WallTime{2.0}}));
    EXPECT_NE(a, (MIDIClockTempoState{121.0, true, WallTime{1.0}}));
    EXPECT_NE(a, (MIDIClockTempoState{120.0, false, WallTime{1.0}}));
    EXPECT_EQ(MIDIClockTempoState::inactive, (MIDIClockTempoState{std::nullopt, false, WallTime{3.0}}));
    // The active flag counts even when neither state has a tempo.
    EXPECT_NE(MIDIClockTempoState::inactive, (MIDIClockTempoState{std::nullopt, true, std::nullopt}));
}

} // namespace
} // namespace torvane
