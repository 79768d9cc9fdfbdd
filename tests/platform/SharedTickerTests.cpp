/*
 * Drives a ticker with hand-advanced time, so each tick falls at an exact moment and no test
 * sleeps. Held subscriptions keep the ticker's one timer pending in the scheduler, and resetting
 * the last of them removes it. Callbacks that subscribe and unsubscribe in the middle of a tick
 * are covered too, as is a subscription reset after its ticker has gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/reactive/SharedTicker.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

TEST(SharedTicker, OneTimerForEveryListenerWhileAnyoneListens) {
    ManualScheduler scheduler;
    SharedTicker ticker(scheduler, 500ms);
    EXPECT_FALSE(ticker.isRunning());

    int a = 0;
    int b = 0;
    auto first = ticker.subscribe([&] { ++a; });
    auto second = ticker.subscribe([&] { ++b; });
    EXPECT_TRUE(ticker.isRunning());
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one timer for both";
    // Ticks fall at 500 ms and 1000 ms, so this one advance calls each listener twice.
    scheduler.advance(1000ms);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);

    first.reset();
    scheduler.advance(500ms);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    second.reset();
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // Listening again starts the timer again, one interval from now.
    auto again = ticker.subscribe([&] { ++a; });
    scheduler.advance(499ms);
    EXPECT_EQ(a, 2);
    scheduler.advance(1ms);
    EXPECT_EQ(a, 3);
}

TEST(SharedTicker, ListenersChangingDuringATick) {
    ManualScheduler scheduler;
    SharedTicker ticker(scheduler, 500ms);
    std::vector<char> heard;
    std::optional<Subscription> late;
    Subscription victim;
    auto first = ticker.subscribe([&] {
        heard.push_back('a');
        victim.reset();  // removed before its turn in this tick
        if (!late) late = ticker.subscribe([&] { heard.push_back('c'); });  // heard from the next tick on
    });
    victim = ticker.subscribe([&] { heard.push_back('b'); });
    scheduler.advance(500ms);
    EXPECT_EQ(heard, (std::vector<char>{'a'}));
    scheduler.advance(500ms);
    EXPECT_EQ(heard, (std::vector<char>{'a', 'a', 'c'}));
    // `first` and `late` remain, since `victim` left during the first tick.
    EXPECT_EQ(ticker.listenerCount(), 2u);
}

TEST(SharedTicker, ASubscriptionOutlivingItsTickerDoesNothing) {
    ManualScheduler scheduler;
    Subscription kept;
    {
        SharedTicker ticker(scheduler, 100ms);
        kept = ticker.subscribe([] {});
    }
    // The ticker was destroyed at the brace above, so this reset has no ticker left to unregister
    // from.
    kept.reset();
    scheduler.advance(1s);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
} // namespace torvane
