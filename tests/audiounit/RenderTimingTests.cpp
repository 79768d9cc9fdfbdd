/*
 * Checks the sample-time arithmetic that turns a host's time stamps into wall-clock seconds: the
 * block's start is truncated to an integer, a message time is resolved against it, and the result
 * is measured from an anchor. The first two steps are called with plain values. The third reads
 * and may rewrite the TimestampAnchor its caller passes in, so the order of calls on one anchor
 * decides the results. Tests that probe a single decision therefore start from an anchor of their
 * own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "audiounit/engine/RenderTiming.h"

namespace torvane {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

TEST(RenderTiming, BufferStartIsTheTruncatedTimestampWhenItFits) {
    EXPECT_EQ(bufferStartSample(1000.9), 1000);
    EXPECT_EQ(bufferStartSample(-3.7), -3);
    EXPECT_EQ(bufferStartSample(-9'223'372'036'854'775'808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(bufferStartSample(std::nan("")), std::nullopt);
    EXPECT_EQ(bufferStartSample(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(bufferStartSample(-std::numeric_limits<double>::infinity()), std::nullopt);
    // 2^63 is one past the largest int64, while -2^63 above is exactly the smallest, so the two
    // ends of the range are treated differently.
    EXPECT_EQ(bufferStartSample(9'223'372'036'854'775'808.0), std::nullopt);
    EXPECT_EQ(bufferStartSample(1e19), std::nullopt);
}

TEST(RenderTiming, SampleTimeResolution) {
    struct Case {
        std::optional<std::int64_t> start;
        std::int64_t t;
        std::int64_t frames;
        std::int64_t expected;
    };
    // With 256 frames, 0 to 255 counts as an offset from the start, alone or added to
    // immediateSampleTime. The other times here come back as given, as does an offset without a
    // usable start.
    const Case cases[] = {
        {1000, 10, 256, 1010},                         // offset into the buffer
        {1000, 0, 256, 1000},
        {1000, immediateSampleTime + 10, 256, 1010},   // immediate plus an offset
        {1000, immediateSampleTime + 256, 256, immediateSampleTime + 256},
        {1000, 5000, 256, 5000},                       // absolute
        {1000, 256, 256, 256},                         // not below the frame count: absolute
        {1000, -5, 256, -5},
        {std::nullopt, 10, 256, 10},                   // start unknown
        {std::nullopt, immediateSampleTime + 10, 256, immediateSampleTime + 10},
        {int64Max - 5, 10, 256, 10},                   // the sum would overflow
        {1000, std::numeric_limits<std::int64_t>::min(), 256, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveSampleTime(c.start, c.t, c.frames), c.expected)
            << "start " << c.start.value_or(-1) << " t " << c.t;
    }
}

TEST(RenderTiming, MessagesAreTimedByTheirDistanceFromTheAnchor) {
    TimestampAnchor anchor;
    // The first call on an empty anchor takes the wall time as it is and stores the sample, time
    // and rate.
    EXPECT_EQ(stampMessageTime(anchor, 1000, 44100.0, 500.0), 500.0);
    EXPECT_EQ(anchor, (TimestampAnchor{1000, 500.0, 44100.0}));
    // 441 samples later, whatever the wall clock says now within a second either way.
    EXPECT_DOUBLE_EQ(stampMessageTime(anchor, 1441, 44100.0, 500.9), 500.01);
    EXPECT_DOUBLE_EQ(stampMessageTime(anchor, 1441, 44100.0, 499.02), 500.01);
    // Exactly one second back and exactly an hour ahead are still measured from the anchor.
    EXPECT_DOUBLE_EQ(stampMessageTime(anchor, 1000 - 44100, 44100.0, 499.5), 499.0);
    // 3600 * 44100 samples are 3600 s, so 500 becomes 4100; the wall clock's 4100.5 is within the
    // second allowed.
    EXPECT_DOUBLE_EQ(stampMessageTime(anchor, 1000 + 3600 * 44100, 44100.0, 4100.5), 4100.0);
    EXPECT_EQ(anchor.sampleTime, 1000);
}

TEST(RenderTiming, AnchorIsRetakenWhenItDriftsFromTheWallClock) {
    const struct {
        const char* what;
        double now;
        bool retaken;
    } cases[] = {
        {"a ten-second pause in render calls", 510.01, true},
        {"a host rendering ahead of real time", 499.0, true},
        {"just over a second behind", 501.0101, true},
        {"just under a second behind", 500.99, false},
        {"just under a second ahead", 499.05, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 441 samples at 44100 Hz put the message at 500.01, and the distance of now from that
        // decides: 501.0101 is 1.0001 s off and retakes the anchor, 500.99 is 0.98 s off and does
        // not.
        TimestampAnchor anchor{1000, 500.0, 44100.0};
        const double stamped = stampMessageTime(anchor, 1441, 44100.0, c.now);
        EXPECT_DOUBLE_EQ(stamped, c.retaken ? c.now : 500.01);
        EXPECT_EQ(anchor.sampleTime, c.retaken ? 1441 : 1000);
    }
}

// Blocks rendered in real time with a little jitter in their calls keep exact sample distances.
TEST(RenderTiming, ASteadyRunKeepsSampleAccuracy) {
    TimestampAnchor anchor;
    const double rate = 48000.0;
    for (int block = 0; block < 2000; ++block) {
        const std::int64_t s = block * 256;
        // At most 6 * 0.003 = 0.018 s, far below the drift that retakes the anchor. It is 0 for
        // block 0, which sets the anchor, so the run is measured from exactly 100.0.
        const double jitter = (block % 7) * 0.003;
        const double stamped = stampMessageTime(anchor, s, rate, 100.0 + s / rate + jitter);
        EXPECT_DOUBLE_EQ(stamped, 100.0 + s / rate) << block;
    }
}

TEST(RenderTiming, AnchorIsRetakenOnRateChangesAndLargeJumps) {
    struct Case {
        const char* what;
        std::int64_t sampleTime;
        double sampleRate;
    };
    const Case cases[] = {
        {"sample rate changed", 2000, 48000.0},
        {"more than a second back", 1000 - 44101, 44100.0},
        {"more than an hour ahead", 1000 + 3600 * 44100 + 1, 44100.0},
    };
    for (const auto& c : cases) {
        TimestampAnchor anchor{1000, 500.0, 44100.0};
        EXPECT_EQ(stampMessageTime(anchor, c.sampleTime, c.sampleRate, 777.0), 777.0) << c.what;
        EXPECT_EQ(anchor, (TimestampAnchor{c.sampleTime, 777.0, c.sampleRate})) << c.what;
    }
    // An anchor without its wall time cannot be measured from and is replaced like an empty one.
    TimestampAnchor partial{1000, std::nullopt, 44100.0};
    EXPECT_EQ(stampMessageTime(partial, 1441, 44100.0, 9.0), 9.0);
    EXPECT_EQ(partial, (TimestampAnchor{1441, 9.0, 44100.0}));
}

TEST(RenderTiming, WithoutASampleRateEveryMessageGetsTheCurrentTime) {
    for (const double rate : {0.0, -44100.0, std::nan("")}) {
        TimestampAnchor anchor;
        EXPECT_EQ(stampMessageTime(anchor, 1000, rate, 42.0), 42.0);
        EXPECT_EQ(stampMessageTime(anchor, 1441, rate, 43.0), 43.0);
        EXPECT_EQ(anchor, TimestampAnchor{});
    }
    // A rate of zero also leaves an existing anchor as it was.
    TimestampAnchor anchored{1000, 500.0, 44100.0};
    EXPECT_EQ(stampMessageTime(anchored, 1441, 0.0, 43.0), 43.0);
    EXPECT_EQ(anchored, (TimestampAnchor{1000, 500.0, 44100.0}));
}

} // namespace
} // namespace torvane
