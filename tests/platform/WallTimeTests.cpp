/*
 * Checks conversion between Unix seconds and seconds since the reference date, and a clock moved
 * by hand.
 */
#include <gtest/gtest.h>

#include "platform/time/WallClock.h"

namespace torvane {
namespace {

TEST(WallTime, ReferenceDateIsTwoThousandOne) {
    EXPECT_DOUBLE_EQ(WallTime::fromUnixSeconds(978'307'200.0).secondsSinceReferenceDate, 0.0);
    EXPECT_DOUBLE_EQ(WallTime{12.5}.unixSeconds(), 978'307'212.5);
    // 2026-01-01 lies well after the reference date.
    EXPECT_GT(SystemWallClock::shared().now().secondsSinceReferenceDate, 788'918'400.0);
}

TEST(ManualWallClock, MovesOnlyWhenTold) {
    ManualWallClock clock(WallTime{100});
    EXPECT_EQ(clock.now(), WallTime{100});
    clock.advance(0.25);
    // 100 and 0.25 have exact binary forms, so the sum can be compared without a tolerance.
    EXPECT_EQ(clock.now(), WallTime{100.25});
    EXPECT_DOUBLE_EQ(clock.now() - WallTime{100}, 0.25);
}

} // namespace
} // namespace torvane
