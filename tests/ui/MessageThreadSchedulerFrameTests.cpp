#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/JuceGuiTest.h"
#include "ui/MessageThreadScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The scheduler following the display frames of a window on the fixture's virtual display.
class SchedulerFollowingFrames : public testing::JuceGuiTest {
protected:
    void SetUp() override {
        window.setBounds(100, 100, 200, 120);
        window.addToDesktop(0);
        window.setVisible(true);
        scheduler.followFrames(window);
        ASSERT_TRUE(runUntil([&] { return scheduler.followsFrames(); }, 2000));
    }
    void TearDown() override {
        if (window.isOnDesktop()) window.removeFromDesktop();
    }

    // Runs the message loop until the condition holds, at most for the given time.
    static bool runUntil(const std::function<bool()>& condition, int milliseconds) {
        for (int waited = 0; waited < milliseconds && !condition(); waited += 5) runMessageLoop(5);
        return condition();
    }

    juce::Component window;
    MessageThreadScheduler scheduler;
};

TEST_F(SchedulerFollowingFrames, FramesRunPostedAndDelayedTasksWithoutMessagesOfTheirOwn) {
    const auto messages = scheduler.wakeMessages();
    const auto start = scheduler.now();
    std::vector<int> order;
    std::vector<MonotonicTime> delayed;
    // The message thread runs no frame while it waits for the poster: when frames still count as
    // coming after the last post, they did at every post.
    bool framesCameThroughout = false;
    std::thread poster([&] {
        for (int i = 0; i < 50; ++i) scheduler.post([&, i] { order.push_back(i); });
        framesCameThroughout = scheduler.followsFrames();
    });
    scheduler.postAfter(30ms, [&] { delayed.push_back(scheduler.now()); });
    ScopedTask repeating = scheduler.repeatEvery(20ms, [&] { delayed.push_back(scheduler.now()); });
    poster.join();
    ASSERT_TRUE(runUntil([&] { return order.size() == 50 && delayed.size() >= 3; }, 2000));
    repeating.cancel();

    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    for (const auto& ran : delayed) EXPECT_GE(ran - start, 20ms);
    if (framesCameThroughout) {
        EXPECT_EQ(scheduler.wakeMessages(), messages) << "a task posted while frames come waits for the next frame";
    }
}

TEST_F(SchedulerFollowingFrames, WhenTheFramesStopTasksStillRun) {
    bool delayedRan = false;
    scheduler.postAfter(20ms, [&] { delayedRan = true; });
    window.removeFromDesktop();
    // Waiting since the last frame: the timer that watches the frames notices that they stopped.
    EXPECT_TRUE(runUntil([&] { return delayedRan; }, 5000));
    EXPECT_FALSE(scheduler.followsFrames());

    // From now on a post wakes the message thread, and a delay sets the timer, as without frames.
    std::atomic<bool> posted{false};
    std::thread poster([&] { scheduler.post([&] { posted = true; }); });
    poster.join();
    EXPECT_TRUE(runUntil([&] { return posted.load(); }, 2000));
    const auto start = scheduler.now();
    MonotonicTime ran{};
    scheduler.postAfter(30ms, [&] { ran = scheduler.now(); });
    ASSERT_TRUE(runUntil([&] { return ran != MonotonicTime{}; }, 2000));
    EXPECT_GE(ran - start, 30ms);
    EXPECT_LT(ran - start, MessageThreadScheduler::frameWatch);
}

// Frames handed in from elsewhere, as a plugin host's idle calls drive an editor's window.
using SchedulerTakingFrames = testing::JuceGuiTest;

TEST_F(SchedulerTakingFrames, TasksWaitForTheFramesHandedInAndTheTimerTakesOverWhenTheyStop) {
    MessageThreadScheduler scheduler;
    bool inFrame = false;
    int atFrames = 0, between = 0;
    ScopedTask repeating = scheduler.repeatEvery(20ms, [&] { ++(inFrame ? atFrames : between); });
    const auto frame = [&] {
        inFrame = true;
        scheduler.takeFrame();
        inFrame = false;
    };
    frame();
    ASSERT_TRUE(scheduler.followsFrames());
    EXPECT_FALSE(scheduler.timerRuns()) << "while frames are handed in, no timer runs (JUCE's timer thread may sleep)";
    const auto settings = scheduler.timerSettings();
    const auto messages = scheduler.wakeMessages();
    bool postedRan = false;
    std::thread poster([&] { scheduler.post([&] { postedRan = inFrame; }); });
    poster.join();
    // The host's idle calls, about 30 a second.
    for (int i = 0; i < 10; ++i) {
        testing::runMessageLoop(33);
        frame();
    }
    EXPECT_GE(atFrames, 5);
    EXPECT_EQ(between, 0) << "a due task waits for the next frame";
    EXPECT_TRUE(postedRan) << "a post from another thread runs at the next frame";
    EXPECT_EQ(scheduler.wakeMessages(), messages);
    EXPECT_EQ(scheduler.timerSettings(), settings) << "while frames come, the timer is not set for the tasks";
    EXPECT_FALSE(scheduler.timerRuns());

    // The frames stop (the editor closes): the timer runs the tasks again at once (waking JUCE's
    // timer thread, which had no timer to look after).
    scheduler.framesStopped();
    EXPECT_FALSE(scheduler.followsFrames());
    for (int waited = 0; waited < 2000 && between < 3; waited += 10) testing::runMessageLoop(10);
    EXPECT_GE(between, 3);
}

} // namespace
} // namespace torvane
