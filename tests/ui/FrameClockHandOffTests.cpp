#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/JuceGuiTest.h"
#include "tests/support/ThreadWakeUps.h"
#include "ui/FrameClock.h"
#include "ui/MessageThreadScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The scheduler following the frames of an application's FrameClock, with a window on the
// fixture's virtual display.
class SchedulerOnTheFrameClock : public testing::JuceGuiTest {
protected:
    void SetUp() override {
        window.setBounds(100, 100, 200, 120);
        window.addToDesktop(0);
        window.setVisible(true);
        scheduler = std::make_unique<MessageThreadScheduler>();
        scheduler->followFrames(window);
        ASSERT_TRUE(framesStop());
    }
    void TearDown() override {
        scheduler.reset();
        clock.reset();
        if (window.isOnDesktop()) window.removeFromDesktop();
    }

    // Runs the message loop until the condition holds, at most for the given time.
    static bool runUntil(const std::function<bool()>& condition, int milliseconds) {
        for (int waited = 0; waited < milliseconds && !condition(); waited += 5) runMessageLoop(5);
        return condition();
    }
    // The clock has nothing more to do: its frames have stopped. (On a display shared with other
    // tests, what they do may bring a frame now and then; they stop again.)
    bool framesStop() { return runUntil([&] { return !clock->isTicking(); }, 5000); }

    std::optional<FrameClock> clock{std::in_place};
    juce::Component window;
    std::unique_ptr<MessageThreadScheduler> scheduler;
};

TEST_F(SchedulerOnTheFrameClock, APostFromAnotherThreadWhileFramesAreOffWakesTheMessageThreadOnce) {
    const auto frames = clock->frames();
    const auto messages = scheduler->wakeMessages();
    std::atomic<int> ran{0};
    // Posted while nothing ticks: without the hand-off nothing would ever run them.
    std::thread poster([&] {
        for (int i = 0; i < 20; ++i) scheduler->post([&] { ++ran; });
    });
    poster.join();
    EXPECT_EQ(scheduler->wakeMessages(), messages + 1) << "one message for every post before the frame";
    ASSERT_TRUE(runUntil([&] { return ran == 20; }, 5000)) << "the posts waited for a frame that never came";
    EXPECT_GT(clock->frames(), frames);
    EXPECT_TRUE(framesStop()) << "frames went on with nothing to do";
}

TEST_F(SchedulerOnTheFrameClock, PostsWhileFramesFollowOneAnotherNeedNoMessagesAndRunInOrder) {
    std::vector<int> order;
    std::atomic<bool> done{false};
    const auto frames = clock->frames();
    const auto messages = scheduler->wakeMessages();
    // Posts spread over several frames, as the engine's delivery thread makes them under a flood.
    std::thread poster([&] {
        for (int i = 0; i < 300; ++i) {
            scheduler->post([&order, i] { order.push_back(i); });
            if (i % 20 == 19) std::this_thread::sleep_for(4ms);
        }
        done = true;
    });
    runUntil([&] { return done && order.size() == 300; }, 10000);
    poster.join();
    ASSERT_TRUE(runUntil([&] { return order.size() == 300; }, 5000));
    for (int i = 0; i < 300; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    // A message goes only to a clock that does not tick, and the frame it brings clears the way for
    // the next: never more messages than frames.
    EXPECT_LE(scheduler->wakeMessages() - messages, clock->frames() - frames + 1);
    EXPECT_TRUE(framesStop());
}

TEST_F(SchedulerOnTheFrameClock, DelayedTasksAskForTheirFrameAndNeverRunEarly) {
    const auto start = scheduler->now();
    std::vector<MonotonicTime> ran;
    scheduler->postAfter(40ms, [&] { ran.push_back(scheduler->now()); });
    std::atomic<bool> offThread{false};
    std::thread poster([&] { scheduler->postAfter(30ms, [&] { offThread = true; }); });
    poster.join();
    ASSERT_TRUE(runUntil([&] { return ran.size() == 1 && offThread; }, 5000));
    EXPECT_GE(ran.front() - start, 40ms);
    EXPECT_TRUE(framesStop());

    ran.clear();
    const auto repeatStart = scheduler->now();
    ScopedTask repeating = scheduler->repeatEvery(20ms, [&] { ran.push_back(scheduler->now()); });
    ASSERT_TRUE(runUntil([&] { return ran.size() >= 3; }, 5000));
    repeating.cancel();
    for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_GE(ran[i] - repeatStart, 20ms * static_cast<int>(i + 1)) << i;
    EXPECT_TRUE(framesStop()) << "a cancelled repeat still asks for frames";
}

// Frames at an animation's pace (a task every 80 ms asks for each) wake the message thread alone: a
// clock on JUCE's timer thread woke that thread three times a frame, besides its own tenth of a
// second (as long as it runs at all).
TEST_F(SchedulerOnTheFrameClock, FramesWakeNoThreadOfJucesTimers) {
    int ran = 0;
    const auto before = testing::wakeUpsOfThread("JUCE Timer").value_or(0);
    const auto frames = clock->frames();
    ScopedTask repeating = scheduler->repeatEvery(80ms, [&] { ++ran; });
    runMessageLoop(1000);
    repeating.cancel();
    EXPECT_GE(ran, 10);
    EXPECT_GE(clock->frames() - frames, 10u);
    EXPECT_LE(testing::wakeUpsOfThread("JUCE Timer").value_or(0) - before, 15) << "the timer thread woke for the frames";
    EXPECT_TRUE(framesStop());
}

TEST_F(SchedulerOnTheFrameClock, WithoutTheClockPostsWakeTheMessageThreadThemselves) {
    // The clock goes before the scheduler (a window closing as the application quits).
    clock.reset();
    std::atomic<bool> ran{false};
    std::thread poster([&] { scheduler->post([&] { ran = true; }); });
    poster.join();
    EXPECT_TRUE(runUntil([&] { return ran.load(); }, 5000));
}

} // namespace
} // namespace torvane
