/*
 * Runs a producer thread against the test's own thread as consumer, then compares the numbers that
 * were accepted with the numbers that came out. A full queue may refuse a message, but the refusal
 * must appear in the dropped counter. The producer alone writes the list of stored numbers, and
 * the main thread reads it only after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"

namespace torvane {
namespace {

// One producer and one consumer hammer the queue; every stored message must come out exactly
// once and in order, and the counters must account for every attempt.
TEST(HostMIDIEventQueueStress, NoLossDuplicationOrReordering) {
    ZKWHostMIDIEventQueue* queue = ZKWHostMIDIEventQueueCreate();
    ASSERT_NE(queue, nullptr);
    constexpr std::int64_t attempts = 400'000;
    std::atomic<bool> producerDone{false};
    std::vector<std::int64_t> stored;
    stored.reserve(attempts);

    std::thread producer([&] {
        for (std::int64_t n = 0; n < attempts; ++n) {
            const auto low = static_cast<std::uint8_t>(n & 0x7F);
            // The same number goes into the time, the sample time and, as its low seven bits, the
            // data bytes. A record mixed from two writes would then disagree with itself in the
            // consumer's checks.
            if (ZKWHostMIDIEventQueueEnqueue(queue, static_cast<double>(n), n, 0, 3, 0x90, low, low)) {
                stored.push_back(n);
                ZKWHostMIDIEventQueueRecordPassedThrough(queue);
            }
        }
        producerDone.store(true, std::memory_order_release);
    });

    std::vector<std::int64_t> received;
    received.reserve(attempts);
    std::vector<ZKWHostMIDIQueuedEvent> buffer(512);
    for (;;) {
        // The flag is read before the dequeue on purpose. If it is already true, every enqueue has
        // finished, so an empty result means nothing is left; read afterwards, it could hide
        // messages stored between the two calls.
        const bool done = producerDone.load(std::memory_order_acquire);
        const auto count = ZKWHostMIDIEventQueueDequeue(queue, buffer.data(), buffer.size());
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto& event = buffer[i];
            ASSERT_EQ(event.timestampReferenceSeconds, static_cast<double>(event.sampleTime));
            ASSERT_EQ(event.byte1, static_cast<std::uint8_t>(event.sampleTime & 0x7F));
            received.push_back(event.sampleTime);
        }
        ZKWHostMIDIEventQueueRecordDecoded(queue, count);
        (void)ZKWHostMIDIEventQueueGetStatistics(queue);
        if (done && count == 0) {
            break;
        }
    }
    producer.join();

    EXPECT_EQ(received, stored);
    const auto stats = ZKWHostMIDIEventQueueGetStatistics(queue);
    EXPECT_EQ(stats.received, static_cast<std::uint64_t>(attempts));
    EXPECT_EQ(stats.received, stored.size() + stats.dropped);
    EXPECT_EQ(stats.passedThrough, stored.size());
    EXPECT_EQ(stats.decoded, received.size());
    EXPECT_EQ(stats.currentDepth, 0u);
    EXPECT_LE(stats.maxDepth, static_cast<std::uint64_t>(ZKWHostMIDIEventQueueCapacity));
    ZKWHostMIDIEventQueueDestroy(queue);
}

} // namespace
} // namespace torvane
