/*
 * Checks three stores that take MIDI values into raw state at once and publish them later: after
 * 16 ms for the controller and expression displays, after 80 ms for the event log. The first write
 * schedules a publish and later ones join it, so a burst reaches subscribers as one change. Tests
 * write, move the manual scheduler to just before and up to the due time, and compare raw state,
 * published state and change counts. Clearing drops a waiting publish, while a waiting publish
 * keeps its store alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/engine/ExpressionDisplayStore.h"
#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/engine/WatchedCCDisplayStore.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using Field = ExpressionDisplayStore::Field;

MIDIEvent controlChange(std::uint8_t number, std::uint8_t value, WallTime at = {}) {
    // A controller change on channel 1. Number and value must be below 128 to be valid data bytes,
    // since the parse result is dereferenced directly.
    return *MIDIEvent::fromBytes(MIDIBytes{0xB0, number, value}, at);
}

struct DisplayStoreTest : ::testing::Test {
    ManualScheduler scheduler;
    // The stores are held by shared_ptr because a scheduled publish shares ownership: the last
    // test gives up these pointers and still sees the publish.
    std::shared_ptr<WatchedCCDisplayStore> controllers = WatchedCCDisplayStore::create(scheduler);
    std::shared_ptr<ExpressionDisplayStore> expression = ExpressionDisplayStore::create(scheduler);
    std::shared_ptr<GlobalMIDIStreamStore> log = GlobalMIDIStreamStore::create(scheduler);

    // One count per channel display, which lets a test show that the other fifteen published
    // nothing.
    std::vector<std::uint64_t> controllerChangeCounts() const {
        std::vector<std::uint64_t> counts;
        for (const auto& display : controllers->displays) counts.push_back(display.values.changeCount());
        return counts;
    }
};

TEST_F(DisplayStoreTest, TenControllerValuesPublishOnceWithTheLastAfterTheInterval) {
    for (std::int64_t value = 1; value <= 10; ++value) {
        // The arguments are value, controller, channel. Ten updates in steps of 0.5 ms take 5 ms,
        // all within the 16 ms that began with the first.
        controllers->update(value, 1, 2);
        scheduler.advance(500us);
    }
    EXPECT_TRUE(controllers->pendingPublish());
    // The raw value changes at once while the published one is still missing, and a single task
    // serves all ten updates.
    EXPECT_EQ(controllers->displays[1].rawValues.value(1), 10);
    EXPECT_EQ(controllers->displays[1].values->value(1), std::nullopt);
    EXPECT_EQ(scheduler.pendingCount(), 1u);

    scheduler.advance(16ms - 5ms - 1ns);
    EXPECT_EQ(controllers->displays[1].values.changeCount(), 0u);
    scheduler.advance(1ns);
    std::vector<std::uint64_t> expected(16, 0);
    expected[1] = 1;
    EXPECT_EQ(controllerChangeCounts(), expected);
    EXPECT_EQ(controllers->displays[1].values->value(1), 10);
    EXPECT_EQ(controllers->displays[1].values->entries(),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 10}}));
    EXPECT_FALSE(controllers->pendingPublish());
}

TEST_F(DisplayStoreTest, AValueChangedAndChangedBackPublishesNothing) {
    controllers->update(40, 7, 1);
    expression->update(100, 1, Field::pitchBend);
    scheduler.advance(16ms);
    ASSERT_EQ(controllers->displays[0].values.changeCount(), 1u);
    ASSERT_EQ(expression->displays[0].pitchBend.changeCount(), 1u);

    controllers->update(41, 7, 1);
    // Back at the published 40 before the interval ends: what counts is the final raw value
    // against the one shown, not the steps between. The bend goes 100, -3, 100 in the same way.
    controllers->update(40, 7, 1);
    expression->update(-3, 1, Field::pitchBend);
    expression->update(100, 1, Field::pitchBend);
    scheduler.advance(16ms);
    EXPECT_EQ(controllers->displays[0].values.changeCount(), 1u);
    EXPECT_EQ(expression->displays[0].pitchBend.changeCount(), 1u);
    EXPECT_FALSE(controllers->pendingPublish());
    EXPECT_FALSE(expression->pendingPublish());
}

TEST_F(DisplayStoreTest, ChannelsOutsideOneToSixteenChangeAndScheduleNothing) {
    for (const std::int64_t channel : {0, 17, -1}) {
        // Here the channel is the last argument; for the expression store it is the second, before
        // the field.
        controllers->update(5, 1, channel);
        expression->update(5, channel, Field::pressure);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_FALSE(controllers->pendingPublish());
    EXPECT_FALSE(expression->pendingPublish());
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_TRUE(controllers->displays[i].rawValues.empty());
        EXPECT_FALSE(expression->displays[i].rawPressure.has_value());
    }
}

TEST_F(DisplayStoreTest, ExpressionPublishesEachFieldWhereItChanged) {
    // Both pressures share one raw value; the last before the publish wins. A bend of 0 is a value.
    expression->update(90, 3, Field::pressure);  // polyphonic
    expression->update(20, 3, Field::pressure);  // channel
    expression->update(0, 4, Field::pitchBend);
    scheduler.advance(16ms);
    EXPECT_EQ(*expression->displays[2].pressure, 20);
    EXPECT_EQ(expression->displays[2].pressure.changeCount(), 1u);
    EXPECT_EQ(expression->displays[2].pitchBend.changeCount(), 0u);
    // Dereferencing gives an optional, so an unset bend would not equal 0 and the check tells the
    // two apart.
    EXPECT_EQ(*expression->displays[3].pitchBend, 0);
    EXPECT_EQ(expression->displays[3].pitchBend.changeCount(), 1u);
    EXPECT_EQ(expression->displays[3].pressure.changeCount(), 0u);
}

TEST_F(DisplayStoreTest, LogKeepsTheNewestThousandAndPublishesThemOnce) {
    std::vector<Uuid> ids;
    for (int i = 0; i < 1001; ++i) {
        // The remainder keeps the value a valid data byte. Values repeat after 128 events, so the
        // ids are what tells the events apart.
        const MIDIEvent event = controlChange(1, static_cast<std::uint8_t>(i % 128));
        ids.push_back(event.id);
        log->append(event);
    }
    EXPECT_EQ(log->storage().size(), 1000u);
    // The oldest entry goes when the 1001st is appended, without waiting for a publish, so ids[1]
    // is now first.
    EXPECT_EQ(log->storage().front().id, ids[1]);
    EXPECT_TRUE(log->events->empty());

    scheduler.advance(80ms);
    EXPECT_EQ(log->events.changeCount(), 1u);
    const MIDIEventLog& shown = *log->events;
    ASSERT_EQ(shown.size(), 1000u);
    std::vector<Uuid> shownIds;
    for (const MIDIEvent& event : shown) shownIds.push_back(event.id);
    EXPECT_EQ(shownIds, std::vector<Uuid>(ids.begin() + 1, ids.end()));
    EXPECT_FALSE(log->pendingPublish());
}

TEST_F(DisplayStoreTest, LogPublishesAtMostOncePerIntervalUnderASteadyStream) {
    for (int ms = 0; ms < 390; ++ms) {
        log->append(controlChange(7, 1));
        scheduler.advance(1ms);
    }
    // One append per millisecond: each publish comes 80 ms after the first append that follows the
    // one before, at 80, 160, 240 and 320 ms.
    EXPECT_EQ(log->events.changeCount(), 4u);
    // The publish at 320 ms holds the 320 events appended at 0 to 319 ms. The 70 appended since
    // then wait for the next one.
    EXPECT_EQ(log->events->size(), 320u);
    EXPECT_TRUE(log->pendingPublish());
    // The next publish, scheduled by the append at 320 ms, is due at 400 ms; none once it has run.
    EXPECT_EQ(log->publishDueIn(), std::optional<Duration>(10ms));
    scheduler.advance(10ms);
    EXPECT_EQ(log->events.changeCount(), 5u);
    EXPECT_EQ(log->publishDueIn(), std::nullopt);
}

// A view showing something else may take a pending publication along: at once, where the last one
// was an interval or more ago; the publication scheduled then comes no more.
TEST_F(DisplayStoreTest, APublicationTakenAlongComesAtOnceAndAtMostOncePerInterval) {
    struct Case {
        const char* name;
        bool appended;
        Duration sinceLastPublication;  // zero: none yet
        bool publishes;
    };
    for (const Case& c : {Case{"nothing waits", false, 0ms, false}, Case{"the first publication", true, 0ms, true},
                          Case{"an interval after the last", true, 80ms, true},
                          Case{"too soon after the last", true, 79ms, false}}) {
        SCOPED_TRACE(c.name);
        ManualScheduler clock;
        const auto store = GlobalMIDIStreamStore::create(clock);
        // Makes an earlier publication at 80 ms, then stops 10 ms short of the wanted distance,
        // because 10 ms more pass after the append. For the 79 ms case: append at 80 + 69 = 149
        // ms, question at 159 ms.
        if (c.sinceLastPublication > 0ms) {
            store->append(controlChange(1, 1));
            clock.advance(80ms);
            ASSERT_EQ(store->events.changeCount(), 1u);
            clock.advance(c.sinceLastPublication - 10ms);
        }
        if (c.appended) store->append(controlChange(7, 2));
        clock.advance(10ms);
        const auto before = store->events.changeCount();
        // Has to be asked first, since publishing changes the state that the answer depends on;
        // both calls must agree.
        EXPECT_EQ(store->mayPublishAlong(), c.publishes);
        EXPECT_EQ(store->publishAlong(), c.publishes);
        EXPECT_EQ(store->events.changeCount(), before + (c.publishes ? 1 : 0));
        if (c.publishes) {
            EXPECT_FALSE(store->pendingPublish());
            // The scheduled publication is withdrawn, not left to run with nothing to do.
            EXPECT_EQ(clock.pendingCount(), 0u) << "the scheduled publication still waits";
            EXPECT_EQ(store->events->size(), store->storage().size());
        } else {
            // A refusal leaves the event waiting for its own scheduled publication.
            EXPECT_EQ(store->pendingPublish(), c.appended);
        }
    }
}

TEST_F(DisplayStoreTest, ClearingDuringAPendingPublishLeavesEverythingEmpty) {
    controllers->update(64, 1, 1);
    expression->update(12, 1, Field::pitchBend);
    log->append(controlChange(1, 64));
    scheduler.advance(16ms);  // the meters show their values; the log is still pending
    ASSERT_EQ(controllers->displays[0].values->value(1), 64);
    controllers->update(65, 1, 1);
    expression->update(13, 1, Field::pitchBend);

    controllers->clear();
    expression->clear();
    log->clear();
    EXPECT_FALSE(controllers->pendingPublish());
    EXPECT_FALSE(expression->pendingPublish());
    EXPECT_FALSE(log->pendingPublish());
    EXPECT_TRUE(controllers->displays[0].values->empty());
    EXPECT_FALSE(expression->displays[0].pitchBend->has_value());
    // Read after clearing, so that a change made by the clearing itself is not counted and a
    // difference below could come from the scheduler alone.
    const std::uint64_t logChanges = log->events.changeCount();

    scheduler.advance(200ms);
    EXPECT_TRUE(controllers->displays[0].values->empty());
    EXPECT_TRUE(controllers->displays[0].rawValues.empty());
    EXPECT_FALSE(expression->displays[0].pitchBend->has_value());
    EXPECT_FALSE(expression->displays[0].rawPitchBend.has_value());
    EXPECT_TRUE(log->events->empty());
    EXPECT_TRUE(log->storage().empty());
    EXPECT_EQ(log->events.changeCount(), logChanges);  // the dropped publish stayed dropped

    // After clearing, the first write schedules a publish of its own.
    log->append(controlChange(2, 3));
    // Nothing shows after 79 ms and one more publishes, so the full interval runs from the new
    // append.
    scheduler.advance(79ms);
    EXPECT_TRUE(log->events->empty());
    scheduler.advance(1ms);
    EXPECT_EQ(log->events->size(), 1u);
}

TEST_F(DisplayStoreTest, APendingPublishKeepsItsStoreAlive) {
    std::weak_ptr<GlobalMIDIStreamStore> weakLog = log;
    std::weak_ptr<WatchedCCDisplayStore> weakControllers = controllers;
    std::optional<std::size_t> publishedSize;
    // The store is gone once it has published, so a subscriber has to catch the size for the
    // check.
    const Subscription subscription =
        log->events.subscribe([&](const MIDIEventLog& events) { publishedSize = events.size(); });
    log->append(controlChange(1, 1));
    controllers->update(1, 1, 1);
    log.reset();
    controllers.reset();
    // The fixture's pointers are gone, so the scheduled publishes are what keeps the stores alive.
    // Once they have run, both stores are destroyed.
    EXPECT_FALSE(weakLog.expired());
    EXPECT_FALSE(weakControllers.expired());

    scheduler.advance(80ms);
    EXPECT_EQ(publishedSize, 1u);
    EXPECT_TRUE(weakLog.expired());
    EXPECT_TRUE(weakControllers.expired());
}

} // namespace
} // namespace torvane
