/*
 * Times the two ends of the bridge's queue: the render call that fills it and the drain that turns
 * its records into events. The first benchmark renders consecutive blocks and empties the queue at
 * intervals off the clock; the second refills the queue off the clock and times only the drain.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "audiounit/engine/RenderCore.h"

namespace torvane {
namespace {

// Accepts each message and discards it, so passing through adds little beyond the call.
struct PassThroughOutput {
    bool send(std::int64_t, std::uint8_t, std::span<const std::uint8_t>) { return true; }
};

// One 512-frame render call with 64 host MIDI messages: resolve, stamp, queue, pass through.
void BM_RenderCoreBlockWith64Events(benchmark::State& state) {
    AUv3HostMIDIEventBridge bridge;
    RenderCore core(bridge);
    std::vector<std::array<std::uint8_t, 3>> messages;
    std::vector<HostMIDIEvent> events;
    // The events hold spans into this vector's elements; growing it without the reservation would
    // move them and leave earlier spans dangling.
    messages.reserve(64);
    for (int i = 0; i < 64; ++i) {
        messages.push_back({0x90, static_cast<std::uint8_t>(36 + i), 100});
        // Offsets run from 0 to 504, inside the 512-frame block.
        events.push_back({i * 8, 0, std::span<const std::uint8_t>(messages.back())});
    }
    std::vector<ZKWHostMIDIQueuedEvent> drain(ZKWHostMIDIEventQueueCapacity);
    PassThroughOutput output;
    RenderBlock block{0, 512, 48000.0};
    int sinceDrain = 0;
    for (auto _ : state) {
        core.render(block, core.takePendingPanicRequests(), events, output);
        block.startSample = *block.startSample + block.frameCount;
        // 32 blocks of 64 make 2,048 messages between drains.
        if (++sinceDrain == 32) {  // keep the queue from filling up, untimed
            state.PauseTiming();
            ZKWHostMIDIEventQueueDequeue(bridge.queue(), drain.data(), drain.size());
            sinceDrain = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_RenderCoreBlockWith64Events);

// One drain of 512 queued three-byte messages, parsed into events.
void BM_BridgeDrain512(benchmark::State& state) {
    AUv3HostMIDIEventBridge bridge;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 512; ++i) {
            // The mask keeps the note in the data-byte range: message 130 carries note 2.
            ZKWHostMIDIEventQueueEnqueue(bridge.queue(), 1000.0 + i, i, 0, 3, 0x90, static_cast<std::uint8_t>(i & 0x7F), 100);
        }
        state.ResumeTiming();
        auto events = bridge.drainEvents();
        benchmark::DoNotOptimize(events.data());
        state.PauseTiming();
        events = {};  // freeing the events is not part of the drain
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_BridgeDrain512)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
