/*
 * Checks the order in which executors and a scheduler run tasks, on which thread, and what becomes
 * of work still queued. Where order matters across threads, a promise serves as a gate: it holds a
 * running task at a known point while more is queued, so the result does not hang on timing.
 * Results gathered in plain vectors are read once the writing threads are joined or the executor
 * is destroyed, or else under a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/time/CallerSerialExecutor.h"
#include "platform/time/ManualSerialExecutor.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/ThreadSerialExecutor.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

constexpr auto patience = 10s; // only a hang waits this long

TEST(ThreadSerialExecutor, KeepsEachProducersOrderAndRunsEverythingOnItsWorker) {
    constexpr int producers = 4;
    constexpr int perProducer = 5'000;
    // Declared outside the executor's scope because tasks still queued when it is destroyed write
    // here.
    std::vector<std::vector<int>> seen(producers); // touched only on the worker
    std::atomic<int> offWorker = 0;
    {
        ThreadSerialExecutor executor("Torvane MIDI Dispatch");
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&, p] {
                for (int i = 0; i < perProducer; ++i) {
                    // `p` and `i` are copied, since the task may run after the loop has moved on
                    // or the producer's thread has ended.
                    executor.post([&, p, i] {
                        if (!executor.isWorkerThread()) {
                            ++offWorker;
                        }
                        seen[p].push_back(i);
                    });
                }
            });
        }
        // Joining comes before the executor's destruction, so no producer can post to an executor
        // that is going away.
        for (auto& thread : threads) {
            thread.join();
        }
    } // destruction runs what was posted
    EXPECT_EQ(offWorker, 0);
    for (int p = 0; p < producers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(perProducer));
        for (int i = 0; i < perProducer; ++i) {
            // Order is checked within one producer only; how the four producers interleave is left
            // open.
            ASSERT_EQ(seen[p][i], i) << "producer " << p;
        }
    }
}

TEST(ThreadSerialExecutor, DrainsTasksPostedByTasksBeforeItStops) {
    std::vector<int> order;
    {
        std::promise<void> gate; // holds the first task until the second is queued
        ThreadSerialExecutor executor("test");
        // A shared_future can be copied, which keeps the closure copyable; a plain future would
        // make it move-only.
        executor.post([&, opened = gate.get_future().share()] {
            opened.wait();
            order.push_back(1);
            // Task 2 is already queued when this is posted, so 3 lands behind it.
            executor.post([&] { order.push_back(3); });
        });
        executor.post([&] { order.push_back(2); });
        // The scope ends right after the gate opens, so destruction can begin while task 1 is
        // still running and has yet to post task 3. That late task must run too.
        gate.set_value();
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(CallerSerialExecutor, RunsOneTaskAtATimeInEachProducersOrderOnTheProducersThreads) {
    constexpr int producers = 4;
    constexpr int perProducer = 5'000;
    std::vector<std::vector<int>> seen(producers); // touched only by the task running
    // Tasks from all producers append here without a lock, which is valid only because the
    // executor never runs two at once.
    std::vector<std::thread::id> runners;
    std::atomic<int> running = 0;
    std::atomic<int> overlaps = 0;
    {
        CallerSerialExecutor executor;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back([&, p] {
                for (int i = 0; i < perProducer; ++i) {
                    executor.post([&, p, i] {
                        // fetch_add returns the value before the addition: a task running alone
                        // sees 0, while one that starts before another's fetch_sub sees 1 or more
                        // and counts as an overlap.
                        if (running.fetch_add(1) != 0) ++overlaps;
                        seen[p].push_back(i);
                        runners.push_back(std::this_thread::get_id());
                        running.fetch_sub(1);
                    });
                }
            });
        }
        std::set<std::thread::id> producerIds;
        // The ids are collected before joining, because a joined thread's get_id() no longer names
        // it.
        for (auto& thread : threads) producerIds.insert(thread.get_id());
        for (auto& thread : threads) thread.join();
        for (const auto& runner : runners) ASSERT_TRUE(producerIds.count(runner)) << "a task ran on no producer's thread";
    }
    EXPECT_EQ(overlaps, 0);
    for (int p = 0; p < producers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(perProducer));
        for (int i = 0; i < perProducer; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

// A task posted while another runs (from a second thread, or by the task itself) waits for it and
// is run by the thread running it, in posting order; that post returns at once.
TEST(CallerSerialExecutor, ThreadRunningATaskTakesOverWhatIsPostedMeanwhile) {
    CallerSerialExecutor executor;
    std::vector<std::pair<int, std::thread::id>> order;
    std::promise<void> started;
    std::promise<void> gate;
    std::thread first([&, opened = gate.get_future().share()] {
        executor.post([&] {
            order.push_back({1, std::this_thread::get_id()});
            started.set_value();
            opened.wait();
            // Task 4 was queued before the gate opened, so 3 goes behind it. The post returns at
            // once, so 2 is noted while this first task is still running, which gives 1, 2, 4, 3.
            executor.post([&] { order.push_back({3, std::this_thread::get_id()}); });
            order.push_back({2, std::this_thread::get_id()});
        });
    });
    // Without this wait the post below could find the executor idle and run task 4 on the test's
    // own thread.
    started.get_future().wait();
    executor.post([&] { order.push_back({4, std::this_thread::get_id()}); }); // returns without running it
    gate.set_value();
    const auto firstId = first.get_id();
    first.join();
    using Entry = std::pair<int, std::thread::id>;
    EXPECT_EQ(order, (std::vector<Entry>{{1, firstId}, {2, firstId}, {4, firstId}, {3, firstId}}));
    // Idle again: the next post runs on its own thread, before it returns.
    executor.post([&] { order.push_back({5, std::this_thread::get_id()}); });
    EXPECT_EQ(order.back(), (Entry{5, std::this_thread::get_id()}));
}

TEST(ManualSerialExecutor, RunsInPostingOrderOnlyWhenAsked) {
    ManualSerialExecutor executor;
    std::vector<int> order;
    executor.post([&] {
        order.push_back(1);
        executor.post([&] { order.push_back(3); });
    });
    executor.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(executor.pendingCount(), 2u);
    // Runs task 1 alone, which posts 3 behind the waiting 2. That leaves two tasks, the count
    // runAll() returns below.
    EXPECT_TRUE(executor.runNext());
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(executor.runAll(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // False tells the caller that the queue was empty.
    EXPECT_FALSE(executor.runNext());
}

TEST(ThreadScheduler, RunsPostedAndDelayedTasksOnItsThreadInOrder) {
    ThreadScheduler scheduler;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> offThread = 0;
    std::promise<void> done;
    auto note = [&](int value) {
        // `value` is copied because the parameter is gone by the time the returned task runs.
        return [&, value] {
            if (!scheduler.isSchedulerThread()) {
                ++offThread;
            }
            std::lock_guard lock(mutex);
            order.push_back(value);
        };
    };
    // The scheduler's thread waits at the gate while everything is queued, so the cancel happens
    // before the task is due; the due times grow in posting order, so the order is fixed.
    std::promise<void> gate;
    scheduler.post([opened = gate.get_future().share()] { opened.wait(); });
    // Posts from a foreign thread, joined at once so that task 1 is queued before the delayed
    // ones.
    std::thread([&] { scheduler.post(note(1)); }).join();
    // Same delay as task 2 but posted earlier, so a cancel without effect would show up as 99
    // ahead of 2.
    TaskHandle cancelled = scheduler.postAfter(10ms, note(99));
    scheduler.postAfter(10ms, note(2));
    scheduler.postAfter(10ms, note(3));
    scheduler.postAfter(30ms, [&] {
        // The value is noted, and the mutex released, before the promise is set, so the list is
        // complete once the wait below ends.
        note(4)();
        done.set_value();
    });
    cancelled.cancel();
    gate.set_value();

    ASSERT_EQ(done.get_future().wait_for(patience), std::future_status::ready);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(offThread, 0);
}

TEST(ThreadScheduler, RepeatingTimerStopsWhenCancelledFromItsThread) {
    ThreadScheduler scheduler;
    std::atomic<int> runs = 0;
    std::promise<void> third;
    TaskHandle timer;
    std::mutex timerMutex; // the handle is assigned here and read on the scheduler's thread
    {
        // Held across the assignment: should the third run come before the handle is stored, it
        // blocks on the mutex instead of cancelling a handle that is still empty.
        std::lock_guard lock(timerMutex);
        timer = scheduler.repeatEvery(2ms, [&] {
            if (++runs == 3) {
                std::lock_guard inner(timerMutex);
                timer.cancel();
                third.set_value();
            }
        });
    }
    ASSERT_EQ(third.get_future().wait_for(patience), std::future_status::ready);
    std::promise<void> later;
    // Twenty milliseconds is ten periods of the 2 ms timer, so one that was still alive would have
    // pushed `runs` past 3.
    scheduler.postAfter(20ms, [&] { later.set_value(); });
    ASSERT_EQ(later.get_future().wait_for(patience), std::future_status::ready);
    EXPECT_EQ(runs, 3);
}

} // namespace
} // namespace torvane
