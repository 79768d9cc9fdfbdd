// JACK's clock and the wall clock read as one pair, the way the service stamps its input.
#include <gtest/gtest.h>

#include <jack/jack.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "JackTestPeer.h"
#include "platform/midi/jack/JackWallTime.h"

namespace torvane {
namespace {

// The wall clock as read by a thread that is preempted during its first reading: the reading it
// returns is taken once the thread runs again.
class ClockPreemptedOnce final : public WallClock {
public:
    WallTime now() const override {
        if (readings_++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return SystemWallClock::shared().now();
    }

private:
    mutable int readings_ = 0;
};

double wallMinusJack(const jack::JackWallTime& pair) {
    return pair.wall.secondsSinceReferenceDate - static_cast<double>(pair.jackMicros) / 1e6;
}

TEST(JackWallTime, AReadingInterruptedBetweenTheClocksIsNotTheOneKept) {
    // JACK's clock runs in a process with a client, as the service's does.
    testing::JackTestPeer client("Clock Reader", {});
    ASSERT_TRUE(client.isOpen());
    const ClockPreemptedOnce preempted;
    const double interrupted = wallMinusJack(jack::readJackAndWallTime(preempted));
    const double calm = wallMinusJack(jack::readJackAndWallTime());
    // Read plainly (JACK's clock, then the wall clock), the first pair would stand 20 ms off.
    EXPECT_LT(std::abs(interrupted - calm), 0.002);
}

TEST(JackWallTime, ConvertsAnotherJackTimeByItsDistance) {
    const jack::JackWallTime pair{5'000'000, WallTime{100.0}};
    EXPECT_DOUBLE_EQ(pair.wallTimeOf(5'250'000).secondsSinceReferenceDate, 100.25);
    EXPECT_DOUBLE_EQ(pair.wallTimeOf(4'000'000).secondsSinceReferenceDate, 99.0);
}

} // namespace
} // namespace torvane
