/*
 * Carries panic requests between threads and queues host messages for the monitor with a
 * wall-clock time. The request count is one atomic changed by compare-and-swap, so no thread waits
 * on a lock. Messages of one render call share a single clock reading.
 */
#include "audiounit/engine/RenderCore.h"

#include <algorithm>

namespace torvane {

bool RenderCore::requestPanic() {
    int pending = pendingPanicRequests_.load(std::memory_order_acquire);
    // A failed exchange reloads the count, so the limit is tested again before each retry.
    while (pending < maxPendingPanicRequests &&
           !pendingPanicRequests_.compare_exchange_weak(pending, pending + 1, std::memory_order_acq_rel)) {
    }
    return true;
}

void RenderCore::returnPanicRequests(int requests) {
    int pending = pendingPanicRequests_.load(std::memory_order_acquire);
    // Requests made since the take are added to: 3 new and 2 returned are held at four.
    while (!pendingPanicRequests_.compare_exchange_weak(pending, std::min(maxPendingPanicRequests, pending + requests),
                                                        std::memory_order_acq_rel)) {
    }
}

void RenderCore::enqueue(const RenderBlock& block, const HostMIDIEvent& event) {
    const std::int64_t sampleTime = resolveSampleTime(block.startSample, event.sampleTime, block.frameCount);
    const double time = stampMessageTime(bridge_.timestampAnchor(), sampleTime, block.sampleRate,
                                         [this] {
                                             if (!blockNow_) blockNow_ = clock_.now().secondsSinceReferenceDate;
                                             return *blockNow_;
                                         });
    // The caller guarantees one to three bytes; the first is read unchecked.
    const auto length = event.bytes.size();
    (void)ZKWHostMIDIEventQueueEnqueue(bridge_.queue(), time, sampleTime, event.cable,
                                       static_cast<std::uint8_t>(length), event.bytes[0],
                                       length >= 2 ? event.bytes[1] : 0, length >= 3 ? event.bytes[2] : 0);
}

} // namespace torvane
