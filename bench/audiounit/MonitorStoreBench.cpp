#include <benchmark/benchmark.h>

#include <memory>

#include "HostMIDIStream.h"
#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

constexpr WallTime storeStart{700'000'000.0};
constexpr std::size_t bridgeDrainSize = AUv3HostMIDIEventBridge::drainCapacity;

// Queues the event's bytes as the render path would, three bytes a record.
void enqueue(AUv3HostMIDIEventBridge& bridge, const MIDIEvent& event) {
    const auto bytes = event.rawBytes.span();
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t length = std::min<std::size_t>(3, bytes.size() - i);
        const auto at = [&](std::size_t k) -> std::uint8_t { return k < length ? bytes[i + k] : 0; };
        ZKWHostMIDIEventQueueEnqueue(bridge.queue(), event.timestamp.secondsSinceReferenceDate, 0, 0,
                                     static_cast<std::uint8_t>(length), at(0), at(1), at(2));
    }
}

struct Fixture {
    explicit Fixture(AUv3ProductVariant variant) : store(variant, scheduler, clock) {
        for (const auto& event : bench::hostMIDIStream(4 * bridgeDrainSize, storeStart)) {
            enqueue(*bridge, event);
            if (ZKWHostMIDIEventQueueGetStatistics(bridge->queue()).currentDepth >= bridgeDrainSize) {
                store.drainHostMIDI(*bridge);
            }
        }
        store.drainHostMIDI(*bridge);
    }

    ManualScheduler scheduler;
    ManualWallClock clock{storeStart};
    std::shared_ptr<AUv3HostMIDIEventBridge> bridge = std::make_shared<AUv3HostMIDIEventBridge>();
    AUv3MonitorStore store;
};

// One drain tick with a full batch waiting: dequeue, parse, apply to the core, statistics, one
// notification. Queuing the batch is left out of the time.
void BM_MonitorStoreDrain512(benchmark::State& run) {
    Fixture fixture(AUv3ProductVariant::inspector);
    const auto events = bench::hostMIDIStream(bridgeDrainSize, storeStart + 10);
    for (auto _ : run) {
        run.PauseTiming();
        std::size_t records = 0;
        for (const auto& event : events) {
            if (records + 2 > bridgeDrainSize) break;
            enqueue(*fixture.bridge, event);
            records += (event.rawBytes.size() + 2) / 3;
        }
        run.ResumeTiming();
        fixture.store.drainHostMIDI(*fixture.bridge);
    }
}
BENCHMARK(BM_MonitorStoreDrain512)->Unit(benchmark::kMicrosecond);

// The inspector panel's snapshot of a busy channel, with and without the all-channels mode.
void BM_SelectedChannelSnapshot(benchmark::State& run) {
    Fixture fixture(AUv3ProductVariant::inspector);
    if (run.range(0) != 0) fixture.store.toggleAllChannelsMode();
    std::size_t rows = 0;
    for (auto _ : run) {
        const auto snapshot = fixture.store.selectedChannelSnapshot();
        rows = snapshot.rollingEventRows.size();
        benchmark::DoNotOptimize(snapshot);
    }
    run.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SelectedChannelSnapshot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
