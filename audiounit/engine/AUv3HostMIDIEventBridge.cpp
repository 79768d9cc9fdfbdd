/*
 * Passes the host's MIDI from the render thread's queue to the message thread as parsed events.
 * Construction refuses a queue that is not lock-free, then allocates the queue and the drain
 * buffer; each drain copies out one batch, feeds it to the parser record by record and reports the
 * event count back to the queue's statistics.
 */
#include "audiounit/engine/AUv3HostMIDIEventBridge.h"

#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>

namespace torvane {

AUv3HostMIDIEventBridge::AUv3HostMIDIEventBridge() {
    // The render thread must never block; a queue without lock-free atomics is no queue for it.
    if (!ZKWHostMIDIEventQueueIsLockFree()) {
        throw std::runtime_error("the host-MIDI queue is not lock-free on this platform");
    }
    queue_ = ZKWHostMIDIEventQueueCreate();
    if (queue_ == nullptr) {
        throw std::bad_alloc();
    }
    drainBuffer_ = std::make_unique<ZKWHostMIDIQueuedEvent[]>(drainCapacity);
}

AUv3HostMIDIEventBridge::~AUv3HostMIDIEventBridge() {
    ZKWHostMIDIEventQueueDestroy(queue_);
}

std::vector<MIDIEvent> AUv3HostMIDIEventBridge::drainEvents() {
    const auto count = ZKWHostMIDIEventQueueDequeue(queue_, drainBuffer_.get(), drainCapacity);
    std::vector<MIDIEvent> events;
    if (count == 0) {
        return events;
    }
    events.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const ZKWHostMIDIQueuedEvent& record = drainBuffer_[i];
        // The span below covers three bytes at most, so a longer length would read past the array.
        if (record.length < 1 || record.length > 3) {
            continue;
        }
        const std::array<std::uint8_t, 3> bytes = {record.byte0, record.byte1, record.byte2};
        parser_.parse(std::span(bytes.data(), record.length), WallTime{record.timestampReferenceSeconds}, events);
    }
    // Counts events, not records: a record that completes no message adds nothing.
    ZKWHostMIDIEventQueueRecordDecoded(queue_, events.size());
    return events;
}

} // namespace torvane
