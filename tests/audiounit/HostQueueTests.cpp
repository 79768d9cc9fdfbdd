/*
 * Drives the C queue from a single thread, where every counter can be worked out exactly. Small
 * helpers own the handle, store records that carry their own number, and return only the records
 * that came out. The tests cover a full queue and its wrap, refused arguments, and whole records
 * leaving in order while the depth counters follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"

namespace torvane {
namespace {

// Makes unique_ptr release the handle through the C destroy function instead of delete, so a test
// that stops early at a failed assertion still frees its queue.
struct QueueDeleter {
    void operator()(ZKWHostMIDIEventQueue* queue) const { ZKWHostMIDIEventQueueDestroy(queue); }
};
using QueuePtr = std::unique_ptr<ZKWHostMIDIEventQueue, QueueDeleter>;

QueuePtr makeQueue() {
    return QueuePtr(ZKWHostMIDIEventQueueCreate());
}

// The tests recognise a record by its sample time, which holds the full number. The data byte
// takes the low seven bits only, so 200 becomes 72 and stays a valid MIDI data byte.
bool enqueueNumbered(ZKWHostMIDIEventQueue* queue, std::int64_t n) {
    return ZKWHostMIDIEventQueueEnqueue(queue, static_cast<double>(n), n, 0, 3, 0x90,
                                        static_cast<std::uint8_t>(n & 0x7F), 0x40);
}

std::vector<ZKWHostMIDIQueuedEvent> dequeue(ZKWHostMIDIEventQueue* queue, std::uint64_t max) {
    // The buffer is made large enough for the maximum first and then cut to the count returned, so
    // the size of the result is the number of records taken.
    std::vector<ZKWHostMIDIQueuedEvent> events(max);
    events.resize(ZKWHostMIDIEventQueueDequeue(queue, events.data(), max));
    return events;
}

TEST(HostMIDIEventQueue, FullQueueDropsTheNewestAndCountsIt) {
    auto queue = makeQueue();
    for (int i = 0; i < ZKWHostMIDIEventQueueCapacity; ++i) {
        ASSERT_TRUE(enqueueNumbered(queue.get(), i));
    }
    // A message refused because the queue is full still counts as received: 4096 stored and 1
    // dropped give 4097.
    EXPECT_FALSE(enqueueNumbered(queue.get(), 9999));
    auto stats = ZKWHostMIDIEventQueueGetStatistics(queue.get());
    EXPECT_EQ(stats.received, 4097u);
    EXPECT_EQ(stats.dropped, 1u);
    EXPECT_EQ(stats.currentDepth, 4096u);
    EXPECT_EQ(stats.maxDepth, 4096u);

    const auto first = dequeue(queue.get(), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].sampleTime, 0);
    // Taking one record out freed exactly one slot, so this message fits and the depth is 4096
    // again.
    EXPECT_TRUE(enqueueNumbered(queue.get(), 4096));

    // The 4,097th stored message went into slot 0 again; order is kept across the wrap.
    const auto rest = dequeue(queue.get(), 5000);
    ASSERT_EQ(rest.size(), 4096u);
    // Number 0 has already left, so position i holds number i + 1, up to 4096 at the end.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i].sampleTime, static_cast<std::int64_t>(i + 1));
    }
    stats = ZKWHostMIDIEventQueueGetStatistics(queue.get());
    EXPECT_EQ(stats.received, 4098u);
    // 4096 messages stored at first and one after the dequeue make 4097, and the single refusal
    // brings received to 4098.
    EXPECT_EQ(stats.received, 4097u + stats.dropped);
    EXPECT_EQ(stats.currentDepth, 0u);
}

TEST(HostMIDIEventQueue, InvalidLengthsAndNullHandlesChangeNothing) {
    auto queue = makeQueue();
    // Lengths 0 and 4 lie just outside the accepted 1 to 3. Such calls are rejected before any
    // counting, so they are neither received nor dropped.
    EXPECT_FALSE(ZKWHostMIDIEventQueueEnqueue(queue.get(), 0, 0, 0, 0, 0x90, 1, 2));
    EXPECT_FALSE(ZKWHostMIDIEventQueueEnqueue(queue.get(), 0, 0, 0, 4, 0x90, 1, 2));
    EXPECT_FALSE(ZKWHostMIDIEventQueueEnqueue(nullptr, 0, 0, 0, 3, 0x90, 1, 2));
    ZKWHostMIDIEventQueueRecordDecoded(queue.get(), 0);
    const auto stats = ZKWHostMIDIEventQueueGetStatistics(queue.get());
    EXPECT_EQ(stats.received, 0u);
    EXPECT_EQ(stats.dropped, 0u);
    EXPECT_EQ(stats.decoded, 0u);
    EXPECT_EQ(stats.currentDepth, 0u);

    ZKWHostMIDIQueuedEvent event{};
    EXPECT_EQ(ZKWHostMIDIEventQueueDequeue(queue.get(), &event, 0), 0u);
    EXPECT_EQ(ZKWHostMIDIEventQueueDequeue(nullptr, &event, 1), 0u);
}

TEST(HostMIDIEventQueue, DequeueCopiesWholeRecordsInOrderUpToTheDepth) {
    auto queue = makeQueue();
    EXPECT_TRUE(dequeue(queue.get(), 8).empty());
    // The sample time is signed, so a negative one must survive. The length of 1 does not stop the
    // queue from carrying the two bytes beyond it.
    ASSERT_TRUE(ZKWHostMIDIEventQueueEnqueue(queue.get(), 1.5, -7, 3, 1, 0xF8, 0xAA, 0xBB));
    ASSERT_TRUE(enqueueNumbered(queue.get(), 2));
    ASSERT_TRUE(enqueueNumbered(queue.get(), 3));

    const auto events = dequeue(queue.get(), 10);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].timestampReferenceSeconds, 1.5);
    EXPECT_EQ(events[0].sampleTime, -7);
    EXPECT_EQ(events[0].cable, 3);
    EXPECT_EQ(events[0].length, 1);
    EXPECT_EQ(events[0].byte0, 0xF8);
    EXPECT_EQ(events[0].byte1, 0xAA);  // stored as passed, never masked
    EXPECT_EQ(events[0].byte2, 0xBB);
    EXPECT_EQ(events[1].sampleTime, 2);
    EXPECT_EQ(events[2].sampleTime, 3);

    auto stats = ZKWHostMIDIEventQueueGetStatistics(queue.get());
    EXPECT_EQ(stats.maxDepth, 3u);
    EXPECT_EQ(stats.currentDepth, 0u);
    // Decoded and passed-through counts move by what the caller reports, so three dequeued records
    // are counted here by an explicit call.
    ZKWHostMIDIEventQueueRecordDecoded(queue.get(), 3);
    ZKWHostMIDIEventQueueRecordPassedThrough(queue.get());
    stats = ZKWHostMIDIEventQueueGetStatistics(queue.get());
    EXPECT_EQ(stats.decoded, 3u);
    EXPECT_EQ(stats.passedThrough, 1u);
}

} // namespace
} // namespace torvane
