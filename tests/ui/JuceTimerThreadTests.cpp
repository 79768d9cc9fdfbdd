#include <gtest/gtest.h>

#include "tests/support/JuceGuiTest.h"
#include "tests/support/ThreadWakeUps.h"

namespace torvane {
namespace {

struct CountingJuceTimer final : juce::Timer {
    int fired = 0;
    void timerCallback() override {
        ++fired;
        stopTimer();
    }
};

using JuceTimerThread = testing::JuceGuiTest;

// JUCE's timer thread sleeps while no timer runs, and a timer started after such a sleep still
// waits its whole period: the time slept is not taken off its countdown.
TEST_F(JuceTimerThread, SleepsWithoutTimersAndATimerStartedAfterwardsWaitsItsWholePeriod) {
    CountingJuceTimer first;
    first.startTimer(10);
    runMessageLoop(100);
    ASSERT_EQ(first.fired, 1);

    const auto before = testing::wakeUpsOfThread("JUCE Timer");
    ASSERT_TRUE(before.has_value());
    runMessageLoop(1200);
    EXPECT_LE(*testing::wakeUpsOfThread("JUCE Timer") - *before, 2) << "the timer thread woke with no timer to run";

    CountingJuceTimer later;
    later.startTimer(1000);
    runMessageLoop(400);
    EXPECT_EQ(later.fired, 0) << "a timer started after the sleep fired early";
    runMessageLoop(1000);
    EXPECT_EQ(later.fired, 1);
}

} // namespace
} // namespace torvane
