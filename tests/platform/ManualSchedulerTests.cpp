#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

struct ManualSchedulerTest : ::testing::Test {
    ManualScheduler scheduler;
    std::vector<std::string> ran;

    Duration elapsed() const { return scheduler.now() - MonotonicTime{}; }
    // A task that records its name and the time it ran at.
    Scheduler::Task record(std::string name) {
        return [this, name] { ran.push_back(name + "@" + std::to_string(elapsed() / 1ms)); };
    }
};

TEST_F(ManualSchedulerTest, TasksRunInDueOrderAndFifoAtEqualTimes) {
    scheduler.postAfter(30ms, record("c"));
    scheduler.postAfter(10ms, record("a1"));
    scheduler.postAfter(20ms, record("b"));
    scheduler.postAfter(10ms, record("a2"));
    scheduler.post(record("now"));
    EXPECT_EQ(scheduler.pendingCount(), 5u);

    EXPECT_EQ(scheduler.runUntilIdle(), 1u);
    EXPECT_EQ(elapsed(), 0ms);
    EXPECT_EQ(scheduler.advance(15ms), 2u);
    EXPECT_EQ(elapsed(), 15ms);
    EXPECT_EQ(scheduler.advance(15ms), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"now@0", "a1@10", "a2@10", "b@20", "c@30"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ManualSchedulerTest, TasksPostedByTasksRunWhenTheyFallDueWithinTheSameCall) {
    scheduler.postAfter(10ms, [this] {
        ran.push_back("first");
        scheduler.post(record("posted"));
        scheduler.postAfter(5ms, record("delayed"));
        scheduler.postAfter(50ms, record("later"));
    });
    scheduler.advance(20ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted@10", "delayed@15"}));
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    EXPECT_EQ(scheduler.nextDueTime(), MonotonicTime{} + 60ms);
    EXPECT_EQ(scheduler.runUntilIdle(), 0u); // nothing is due at 20 ms
}

TEST_F(ManualSchedulerTest, CancelledDelayedTasksNeverRun) {
    TaskHandle early = scheduler.postAfter(10ms, record("early"));
    TaskHandle sameTime = scheduler.postAfter(20ms, record("same-time"));
    scheduler.postAfter(20ms, record("kept"));
    scheduler.postAfter(20ms - 1ns, [&] { sameTime.cancel(); }); // cancelled by a task just before it
    EXPECT_TRUE(early.isActive());

    early.cancel();
    early.cancel(); // cancelling twice is harmless
    EXPECT_FALSE(early.isActive());
    EXPECT_EQ(scheduler.pendingCount(), 3u);

    scheduler.advance(1s);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept@20"}));
    EXPECT_FALSE(sameTime.isActive());
}

TEST_F(ManualSchedulerTest, CancellingReleasesTheTaskAtOnce) {
    auto owned = std::make_shared<int>(0);
    TaskHandle handle = scheduler.postAfter(1h, [owned] {});
    EXPECT_EQ(owned.use_count(), 2);
    handle.cancel();
    EXPECT_EQ(owned.use_count(), 1);
}

TEST_F(ManualSchedulerTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    TaskHandle timer = scheduler.repeatEvery(1s, record("tick"));
    scheduler.postAfter(2500ms, record("between"));
    EXPECT_EQ(scheduler.pendingCount(), 2u);

    scheduler.advance(3500ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"tick@1000", "tick@2000", "between@2500", "tick@3000"}));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(scheduler.pendingCount(), 1u); // the timer counts once

    timer.cancel();
    ran.clear();
    scheduler.advance(10s);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ManualSchedulerTest, RepeatingTimerCanCancelItselfFromInside) {
    int runs = 0;
    TaskHandle timer;
    timer = scheduler.repeatEvery(100ms, [&] {
        if (++runs == 3) {
            timer.cancel();
        }
    });
    scheduler.advance(1s);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(ManualSchedulerTest, ScopedTaskCancelsWhenDestroyedOrReplaced) {
    int first = 0;
    int second = 0;
    {
        ScopedTask timer = scheduler.repeatEvery(1s, [&] { ++first; });
        scheduler.advance(2s);
        timer = scheduler.repeatEvery(1s, [&] { ++second; });
        scheduler.advance(2s);
    }
    scheduler.advance(5s);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, HandlesOutliveTheirScheduler) {
    TaskHandle handle;
    {
        ManualScheduler scheduler;
        handle = scheduler.postAfter(1s, [] {});
    }
    EXPECT_FALSE(handle.isActive());
    handle.cancel();
}

} // namespace
} // namespace torvane
