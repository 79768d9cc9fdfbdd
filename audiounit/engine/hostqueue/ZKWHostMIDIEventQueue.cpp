/*
 * Passes short MIDI messages from one producer thread to one consumer thread through a fixed ring
 * without locks. The producer fills a slot and then publishes it by a release store of writeIndex;
 * the consumer loads that index with acquire, copies the records out and gives the slots back by a
 * release store of readIndex. Both indices count upwards and are masked down to a slot only at the
 * point of use, so their difference is the current depth. Creation must finish before either
 * thread uses the queue, and both must have stopped before it is destroyed.
 */
#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

using Counter = std::atomic<std::uint64_t>;

// Every counter has exactly one writer (the producer's three, the consumer's one), so a plain load
// and store is an exact count: no locked read-modify-write instruction on the render thread.
inline void add(Counter& counter, std::uint64_t amount) {
    counter.store(counter.load(std::memory_order_relaxed) + amount, std::memory_order_relaxed);
}
// For a power of two the mask gives the remainder: index 4097 & 4095 is slot 1.
constexpr std::uint64_t slotMask = ZKWHostMIDIEventQueueCapacity - 1;
static_assert((ZKWHostMIDIEventQueueCapacity & slotMask) == 0, "the capacity must be a power of two");
static_assert(Counter::is_always_lock_free, "the render thread must never wait on the queue");

} // namespace

// Four 64-bit-aligned lines, so the producer's index, the producer's counters, the consumer's index
// and the consumer's counter never share a cache line, followed by the ring.
struct ZKWHostMIDIEventQueue {
    alignas(64) Counter writeIndex{0};
    alignas(64) Counter receivedCount{0};
    Counter passedThroughCount{0};
    Counter droppedCount{0};
    Counter maxDepth{0};  // written by the producer alone
    alignas(64) Counter readIndex{0};
    alignas(64) Counter decodedCount{0};
    alignas(64) ZKWHostMIDIQueuedEvent slots[ZKWHostMIDIEventQueueCapacity];  // left uninitialised
};

// The producer's four counters fill 32 bytes from offset 64, and the next member's alignment pads
// that line up to 128.
static_assert(offsetof(ZKWHostMIDIEventQueue, receivedCount) == 64);
static_assert(offsetof(ZKWHostMIDIEventQueue, readIndex) == 128);
static_assert(offsetof(ZKWHostMIDIEventQueue, decodedCount) == 192);
static_assert(offsetof(ZKWHostMIDIEventQueue, slots) == 256);

extern "C" {

ZKWHostMIDIEventQueue* ZKWHostMIDIEventQueueCreate(void) {
    void* memory = nullptr;
    // The struct's 64-byte alignment is more than malloc promises, and memory from this call may
    // still be released with free.
    if (posix_memalign(&memory, 64, sizeof(ZKWHostMIDIEventQueue)) != 0) {
        return nullptr;
    }
    return new (memory) ZKWHostMIDIEventQueue;
}

void ZKWHostMIDIEventQueueDestroy(ZKWHostMIDIEventQueue* queue) {
    if (queue == nullptr) {
        return;
    }
    // Placement new built the object in raw memory, so destruction and release are two separate
    // steps here.
    queue->~ZKWHostMIDIEventQueue();
    std::free(queue);
}

bool ZKWHostMIDIEventQueueIsLockFree(void) {
    return Counter::is_always_lock_free;
}

bool ZKWHostMIDIEventQueueEnqueue(ZKWHostMIDIEventQueue* queue, double timestampReferenceSeconds,
                                  int64_t sampleTime, uint8_t cable, uint8_t length, uint8_t byte0,
                                  uint8_t byte1, uint8_t byte2) {
    if (queue == nullptr || length < 1 || length > 3) {
        return false;
    }
    add(queue->receivedCount, 1);
    const std::uint64_t write = queue->writeIndex.load(std::memory_order_relaxed);
    // Acquire pairs with the consumer's release store, so its copy out of a slot is finished
    // before that slot is written again.
    const std::uint64_t read = queue->readIndex.load(std::memory_order_acquire);
    // With write at 4096 and read at 0 the ring is full: the new message is dropped and the queued
    // ones stay.
    if (write - read >= ZKWHostMIDIEventQueueCapacity) {
        add(queue->droppedCount, 1);
        return false;
    }
    queue->slots[write & slotMask] =
        ZKWHostMIDIQueuedEvent{timestampReferenceSeconds, sampleTime, cable, length, byte0, byte1, byte2};
    const std::uint64_t depth = write + 1 - read;
    if (depth > queue->maxDepth.load(std::memory_order_relaxed)) {
        queue->maxDepth.store(depth, std::memory_order_relaxed);
    }
    // This must follow the slot write, or the consumer could copy a half-written record.
    queue->writeIndex.store(write + 1, std::memory_order_release);
    return true;
}

uint64_t ZKWHostMIDIEventQueueDequeue(ZKWHostMIDIEventQueue* queue, ZKWHostMIDIQueuedEvent* events,
                                      uint64_t maxCount) {
    if (queue == nullptr || events == nullptr || maxCount == 0) {
        return 0;
    }
    const std::uint64_t read = queue->readIndex.load(std::memory_order_relaxed);
    const std::uint64_t write = queue->writeIndex.load(std::memory_order_acquire);
    const std::uint64_t depth = write - read;
    // With read 4094, write 4099 and maxCount 3, the depth is 5 and slots 4094, 4095 and 0 are
    // copied.
    const std::uint64_t count = depth < maxCount ? depth : maxCount;
    if (count == 0) {
        return 0;  // storing the same index would still pull the line away from the producer
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        events[i] = queue->slots[(read + i) & slotMask];
    }
    // One store after the whole batch frees its slots; an earlier one would let the producer
    // overwrite records still being copied.
    queue->readIndex.store(read + count, std::memory_order_release);
    return count;
}

void ZKWHostMIDIEventQueueRecordPassedThrough(ZKWHostMIDIEventQueue* queue) {
    if (queue != nullptr) {
        add(queue->passedThroughCount, 1);
    }
}

void ZKWHostMIDIEventQueueRecordDecoded(ZKWHostMIDIEventQueue* queue, uint64_t count) {
    if (queue != nullptr && count != 0) {
        add(queue->decodedCount, count);
    }
}

ZKWHostMIDIEventQueueStatistics ZKWHostMIDIEventQueueGetStatistics(ZKWHostMIDIEventQueue* queue) {
    if (queue == nullptr) {
        return ZKWHostMIDIEventQueueStatistics{0, 0, 0, 0, 0, 0};
    }
    // Loading readIndex first keeps the unsigned depth from wrapping below zero, since writeIndex
    // is never behind a read index already seen.
    const std::uint64_t read = queue->readIndex.load(std::memory_order_acquire);
    const std::uint64_t write = queue->writeIndex.load(std::memory_order_acquire);
    return ZKWHostMIDIEventQueueStatistics{
        queue->receivedCount.load(std::memory_order_relaxed),
        queue->passedThroughCount.load(std::memory_order_relaxed),
        queue->decodedCount.load(std::memory_order_relaxed),
        queue->droppedCount.load(std::memory_order_relaxed),
        write - read,
        queue->maxDepth.load(std::memory_order_relaxed),
    };
}

} // extern "C"
