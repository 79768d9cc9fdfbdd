/*
 * Checks how channel events are collected and applied to the published channel states in few
 * changes. An event goes to one of two batches, visual with a 16 ms flush or display backfill with
 * a 100 ms flush, where a newer event replaces a queued one with the same key. A note is applied
 * at once, after the visual events queued before it. The manual scheduler drives both the flushes
 * and the wall clock, so tests can stop 1 ns before a flush and count changes on either side.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ChannelTestSupport.h"
#include "app/engine/ChannelUpdateBatcher.h"
#include "platform/reactive/Published.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using Batch = ChannelUpdateBatcher::Batch;

// Declaration order matters: the clock keeps a reference to the scheduler, and the batcher is
// built from the members above it, so it is destroyed before them. The optional lets a test end
// the batcher while a flush is due.
struct ChannelUpdateBatcherTest : ::testing::Test {
    ManualScheduler scheduler;
    SchedulerWallClock clock{scheduler, WallTime{1000.0}};
    Published<std::vector<ChannelState>> channels{sixteenChannels()};
    std::optional<ChannelUpdateBatcher> batcher{std::in_place, scheduler, clock, ChannelStatesAccess::of(channels)};
    std::vector<std::int64_t> watched{1, 7, 64};

    // A message stamped `ms` milliseconds after the start; `bytes` as on the wire.
    MIDIEvent message(std::initializer_list<std::uint8_t> bytes, double ms = 0) {
        // Counts from the same 1000 s as the clock: 5 ms gives 1000.005. The bytes must form a
        // complete message, because the parse result is dereferenced directly.
        return *MIDIEvent::fromBytes(MIDIBytes(bytes), WallTime{1000.0} + ms / 1000.0);
    }
    // What the engine's router does with an event that is not applied at once.
    void route(const MIDIEvent& event) {
        if (ChannelUpdateBatcher::usesDisplayBackfill(event, watched)) {
            batcher->enqueueDisplayBackfill(event);
        } else {
            batcher->enqueueVisualEvent(event);
        }
    }
    void advance(Duration by) { scheduler.advance(by); }
    const ChannelState& channel(int number) const { return channels.get()[static_cast<std::size_t>(number - 1)]; }
};

TEST_F(ChannelUpdateBatcherTest, ChoosesTheBatchByKind) {
    struct Case {
        std::initializer_list<std::uint8_t> bytes;
        bool backfill;
    };
    // The cases all use channel 1, so kind and controller number alone decide. Note the third row:
    // 64 is in the watched list and still goes to the visual batch.
    const Case cases[] = {
        {{0xB0, 1, 5}, true},    // watched controller
        {{0xB0, 20, 5}, false},  // unwatched controller
        {{0xB0, 64, 127}, false},  // sustain, even when watched
        {{0xE0, 0, 0x40}, true},
        {{0xA0, 60, 9}, true},
        {{0xD0, 9}, true},
        {{0x90, 60, 100}, false},
    };
    for (const Case& c : cases) {
        const MIDIEvent event = message(c.bytes);
        EXPECT_EQ(ChannelUpdateBatcher::usesDisplayBackfill(event, watched), c.backfill) << int(c.bytes.begin()[0]);
    }
}

TEST_F(ChannelUpdateBatcherTest, AValueBackAtWhatTheStateShowsReplacesTheQueuedOneInsteadOfBeingSkipped) {
    // Controller 7 is watched (display-backfill batch), controller 20 is not (visual batch).
    for (const auto& [number, batch] : {std::pair{std::uint8_t{7}, Batch::displayBackfill},
                                        std::pair{std::uint8_t{20}, Batch::visual}}) {
        SCOPED_TRACE(int(number));
        // The second argument is the channel index from 0, the same as the low four bits of the
        // status byte.
        batcher->applyEventNow(message({0xB0, number, 100}), 0);
        const std::uint64_t changes = channels.changeCount();

        route(message({0xB0, number, 100}, 1));
        EXPECT_TRUE(batcher->pendingEvents(batch).empty());  // the state shows 100 already
        route(message({0xB0, number, 101}, 4));
        // Equal to the state but not to the queued 101. Skipping it would let the flush show 101
        // although the controller is back at 100.
        route(message({0xB0, number, 100}, 8));
        ASSERT_EQ(batcher->pendingEvents(batch).size(), 1u);
        const MIDIVisualEventKey key{1, MIDIVisualEventKey::Kind::controlChange, number};
        EXPECT_EQ(batcher->pendingEvents(batch).find(key)->controllerValue(), 100);

        batcher->flushPendingEvents(batch);
        EXPECT_EQ(channels.changeCount(), changes + 1);
        EXPECT_EQ(channel(1).watchedCCValues.at(number), 100);
    }
}

TEST_F(ChannelUpdateBatcherTest, ANoteFirstAppliesTheControllerQueuedBeforeIt) {
    route(message({0xB2, 20, 33}));
    advance(5ms);
    const std::uint64_t changes = channels.changeCount();
    batcher->applyEventNow(message({0x92, 60, 100}, 5), 2);

    EXPECT_EQ(channel(3).watchedCCValues.at(20), 33);
    EXPECT_EQ(channel(3).latestCCNumber, 20);
    ASSERT_EQ(channel(3).heldNotes.size(), 1u);
    EXPECT_EQ(channel(3).heldNotes.front().noteNumber, 60);
    EXPECT_EQ(channels.changeCount(), changes + 2);  // the flush, then the note
    EXPECT_TRUE(batcher->pendingEvents(Batch::visual).empty());

    // The flush task stays in flight and takes what is queued meanwhile, 16 ms after the first.
    EXPECT_TRUE(batcher->isFlushScheduled(Batch::visual));
    route(message({0xB2, 21, 44}, 6));
    // The second controller was queued 5 ms after the first but travels with its flush: 5 ms + 11
    // ms = 16 ms. A delay of its own would have ended at 21 ms.
    advance(11ms - 1ns);
    EXPECT_EQ(channels.changeCount(), changes + 2);
    advance(1ns);
    EXPECT_EQ(channels.changeCount(), changes + 3);
    EXPECT_EQ(channel(3).latestCCNumber, 21);
    EXPECT_FALSE(batcher->isFlushScheduled(Batch::visual));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ChannelUpdateBatcherTest, AHundredBendsInFiftyMillisecondsGiveOneApplicationAfterTheDelay) {
    const std::uint64_t changes = channels.changeCount();
    for (int i = 0; i < 100; ++i) {
        const auto lsb = static_cast<std::uint8_t>(i);
        // The bends replace one another in the batch. The 100 steps of 0.5 ms end at 50 ms, and
        // the flush is due 100 ms after the first bend, not the last.
        route(message({0xE0, lsb, 0x50}, i * 0.5));
        advance(500us);
    }
    EXPECT_EQ(batcher->pendingEvents(Batch::displayBackfill).size(), 1u);
    advance(100ms - 50ms - 1ns);
    EXPECT_EQ(channels.changeCount(), changes);
    advance(1ns);
    EXPECT_EQ(channels.changeCount(), changes + 1);
    // The last bend has 99 as its low and 0x50 as its high seven bits: 80 * 128 + 99 = 10339, less
    // the centre of 8192, gives 2147.
    EXPECT_EQ(channel(1).pitchBend, (0x50 << 7 | 99) - 8192);
    // Activity is stamped with the time of applying, 1000.1 s, not with the last bend's own
    // 1000.0495 s.
    EXPECT_EQ(channel(1).activityTimestamp, clock.now());
}

TEST_F(ChannelUpdateBatcherTest, SkipsWhatTheStateAlreadyShows) {
    // A bend of 0 differs from no bend at all, so it is queued; once applied, another 0 is skipped.
    route(message({0xE4, 0, 0x40}));
    EXPECT_EQ(batcher->pendingEvents(Batch::displayBackfill).size(), 1u);
    batcher->flushPendingEvents(Batch::displayBackfill);
    EXPECT_EQ(channel(5).pitchBend, 0);
    route(message({0xE4, 0, 0x40}));
    EXPECT_TRUE(batcher->pendingEvents(Batch::displayBackfill).empty());

    // Channel pressure equal to the state's is skipped, polyphonic pressure never.
    batcher->applyEventNow(message({0xD4, 50}), 4);
    route(message({0xD4, 50}));
    EXPECT_TRUE(batcher->pendingEvents(Batch::displayBackfill).empty());
    route(message({0xA4, 60, 50}));
    EXPECT_EQ(batcher->pendingEvents(Batch::displayBackfill).size(), 1u);
}

TEST_F(ChannelUpdateBatcherTest, AFlushAppliesInTimeOrderAcrossChannelsAsOneChange) {
    // Queued first but sent later: controller 21 must end up as channel 1's latest controller.
    route(message({0xB0, 21, 1}, 9));
    route(message({0xB1, 30, 2}, 5));
    route(message({0xB0, 22, 3}, 2));
    const std::uint64_t changes = channels.changeCount();
    advance(16ms);
    // By timestamp the order is 2, 5 and 9 ms, so controller 21 comes last on channel 1; in queue
    // order it would have been 22.
    EXPECT_EQ(channels.changeCount(), changes + 1);
    EXPECT_EQ(channel(1).latestCCNumber, 21);
    EXPECT_EQ(channel(1).watchedCCValues.at(22), 3);
    EXPECT_EQ(channel(2).latestCCValue, 2);
    ASSERT_EQ(channel(1).recentEvents.size(), 2u);
}

TEST_F(ChannelUpdateBatcherTest, ClearingEmptiesBothBatchesAndTheirFlushesFindNothing) {
    route(message({0xB0, 20, 1}));
    route(message({0xE0, 0, 0x30}));
    batcher->clear();
    EXPECT_TRUE(batcher->pendingEvents(Batch::visual).empty());
    EXPECT_TRUE(batcher->pendingEvents(Batch::displayBackfill).empty());
    const std::uint64_t changes = channels.changeCount();
    // Long enough for both delays, 16 and 100 ms. Afterwards neither batch counts as scheduled, so
    // a new event can start a flush again.
    advance(200ms);
    EXPECT_EQ(channels.changeCount(), changes);
    EXPECT_FALSE(batcher->isFlushScheduled(Batch::visual));
    EXPECT_FALSE(batcher->isFlushScheduled(Batch::displayBackfill));
}

TEST_F(ChannelUpdateBatcherTest, AFlushDueAfterTheBatcherIsGoneDoesNothing) {
    route(message({0xB0, 20, 1}));
    // Ends the batcher with its flush still due. The channel states outlive it in the fixture, so
    // a late write would show in the change count.
    batcher.reset();
    const std::uint64_t changes = channels.changeCount();
    advance(200ms);
    EXPECT_EQ(channels.changeCount(), changes);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
} // namespace torvane
