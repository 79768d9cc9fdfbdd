/*
 * Counts allocations, frees and locks while RenderCore renders, and expects the counts allowed on
 * a real-time thread. Messages, events and output are prepared outside the counted scope, so only
 * the render call is measured, and the queue it fills is emptied between calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "audiounit/engine/RenderCore.h"
#include "tests/support/RealtimeCounting.h"

namespace torvane {
namespace {

using testing::RealtimeCounts;
using testing::RealtimeScope;

// An output with room for everything one render call sends.
struct FixedOutput {
    std::array<std::uint8_t, 4096> bytes{};
    std::size_t used = 0;
    bool send(std::int64_t, std::uint8_t, std::span<const std::uint8_t> message) {
        for (const auto byte : message) {
            // Wraps around at the end, so the output itself needs no allocation.
            bytes[used++ % bytes.size()] = byte;
        }
        return true;
    }
};

class RenderCoreRealtimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::realtimeCountingAvailable()) {
            GTEST_SKIP() << "allocation counting is not available in this build";
        }
        for (int i = 0; i < 64; ++i) {
            const std::uint8_t note = static_cast<std::uint8_t>(36 + i);
            messages.push_back({0x90, note, 100});
            // The span points into messages, whose storage must not move. Offsets run from 0 to
            // 504, inside the 512-frame block.
            events.push_back({i * 8, 0, std::span<const std::uint8_t>(messages.back())});
        }
    }

    RealtimeCounts renderOnce(int panicRequests) {
        FixedOutput output;
        RealtimeScope scope;
        core.render(block, panicRequests, events, output);
        // Moves the block on, so the next call continues where this one ended.
        block.startSample = *block.startSample + block.frameCount;
        return scope.counts();
    }

    AUv3HostMIDIEventBridge bridge;
    RenderCore core{bridge};
    RenderBlock block{0, 512, 48000.0};
    std::vector<std::array<std::uint8_t, 3>> messages = [] {
        std::vector<std::array<std::uint8_t, 3>> reserved;
        // Room for all 64 messages, so that push_back does not reallocate and leave earlier spans
        // dangling.
        reserved.reserve(64);
        return reserved;
    }();
    std::vector<HostMIDIEvent> events;
};

// Proves that the counters work; otherwise zero counts below would mean nothing.
TEST_F(RenderCoreRealtimeTest, CountingSeesAllocationsAndLocks) {
    std::mutex mutex;
    RealtimeScope scope;
    auto* leaked = new int(1);
    { const std::lock_guard lock(mutex); }
    delete leaked;
    EXPECT_EQ(scope.counts(), (RealtimeCounts{1, 1, 1}));
}

TEST_F(RenderCoreRealtimeTest, RenderNeitherAllocatesNorLocks) {
    renderOnce(0);  // warm-up
    for (const int panicRequests : {0, 1, 4}) {
        EXPECT_EQ(renderOnce(panicRequests), testing::realtimeSafe) << panicRequests << " panic requests";
        ZKWHostMIDIQueuedEvent drained[64];
        ZKWHostMIDIEventQueueDequeue(bridge.queue(), drained, 64);
    }
    core.requestPanic();
    RealtimeScope scope;
    EXPECT_EQ(core.takePendingPanicRequests(), 1);
    EXPECT_EQ(scope.counts(), testing::realtimeSafe);
}

} // namespace
} // namespace torvane
