/*
 * Checks the order, thread, timing and lifetime of scheduled tasks against a running JUCE message
 * loop. Tasks run only while a test pumps the loop with runMessageLoop, on the same thread as the
 * test body, so the plain vectors and counters they change need no lock. Two tests post from a
 * second thread and join it before their final checks; the others post from the test's own thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ui/MessageThreadScheduler.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using MessageThreadSchedulerTest = testing::JuceGuiTest;

bool onMessageThread() { return juce::MessageManager::getInstance()->isThisTheMessageThread(); }

TEST_F(MessageThreadSchedulerTest, TasksPostedFromAnyThreadRunInOrderOnTheMessageThread) {
    MessageThreadScheduler scheduler;
    std::vector<int> order;
    bool allOnMessageThread = true;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            // The number is captured by value, as the loop variable has moved on or gone by the
            // time the task runs.
            scheduler.post([&, i] {
                allOnMessageThread = allOnMessageThread && onMessageThread();
                order.push_back(i);
            });
        }
    });
    poster.join();
    // All 100 posts are done, yet nothing has run: a post only queues until the loop is pumped.
    EXPECT_TRUE(order.empty());
    runMessageLoop(50);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnMessageThread);
}

TEST_F(MessageThreadSchedulerTest, NoTaskIsLostWhilePostsRaceTheMessageThreadRunningThem) {
    MessageThreadScheduler scheduler;
    std::atomic<int> posted{0};
    int ran = 0;
    std::thread poster([&] {
        for (int i = 0; i < 20000; ++i) {
            scheduler.post([&] { ++ran; });
            // Even numbers add a delayed task, so 20000 rounds post 20000 + 10000 = 30000 tasks.
            if (i % 2 == 0) scheduler.postAfter(1ms, [&] { ++ran; });
            posted += i % 2 == 0 ? 2 : 1;
        }
    });
    // Pumping overlaps the posting, which is the race under test. The round limit keeps a lost
    // task from hanging the test.
    for (int i = 0; i < 400 && (ran < 30000 || posted < 30000); ++i) runMessageLoop(5);
    poster.join();
    // Delayed tasks posted last may not be due yet at the join.
    runMessageLoop(20);
    EXPECT_EQ(ran, posted.load());
}

TEST_F(MessageThreadSchedulerTest, DelayedAndRepeatingTasksNeverRunEarly) {
    MessageThreadScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<MonotonicTime> delayed;
    std::vector<MonotonicTime> repeated;
    scheduler.postAfter(30ms, [&] { delayed.push_back(scheduler.now()); });
    // If cancelling failed, this would add a second entry to delayed and break the size check.
    TaskHandle cancelled = scheduler.postAfter(20ms, [&] { delayed.push_back({}); });
    cancelled.cancel();
    ScopedTask timer = scheduler.repeatEvery(20ms, [&] { repeated.push_back(scheduler.now()); });
    runMessageLoop(150);
    timer.cancel();
    // Counted after the cancel: the next 50 ms span two periods and must add no run.
    const auto runs = repeated.size();
    runMessageLoop(50);

    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_GE(delayed[0] - start, 30ms);
    ASSERT_GE(runs, 3u);
    EXPECT_EQ(repeated.size(), runs);
    for (std::size_t i = 0; i < runs; ++i) {
        // Lateness is allowed, earliness is not: the third run (i = 2) may come no sooner than 60
        // ms after start.
        EXPECT_GE(repeated[i] - start, 20ms * static_cast<int>(i + 1)) << i;
    }
}

TEST_F(MessageThreadSchedulerTest, DestroyingDropsWhatWaits) {
    bool ran = false;
    auto scheduler = std::make_unique<MessageThreadScheduler>();
    scheduler->post([&] { ran = true; });
    scheduler->postAfter(5ms, [&] { ran = true; });
    scheduler.reset();
    // Pumps well past the 5 ms delay, so a surviving task would have time to set the flag.
    runMessageLoop(30);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace torvane
