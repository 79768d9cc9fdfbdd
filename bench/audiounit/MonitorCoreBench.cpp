#include <benchmark/benchmark.h>

#include "HostMIDIStream.h"
#include "audiounit/engine/MonitorCore.h"

namespace torvane {
namespace {

constexpr WallTime start{700'000'000.0};
constexpr std::size_t drainSize = 512;

// One full drain's worth of events applied to a core that is already in steady state (full
// rolling list, channels with history).
void BM_MonitorCoreApplyDrain(benchmark::State& run) {
    const auto events = bench::hostMIDIStream(8 * drainSize, start);
    MonitorCore core;
    for (const auto& event : events) core.apply(event, event.timestamp);
    std::size_t next = 0;
    for (auto _ : run) {
        for (std::size_t i = 0; i < drainSize; ++i) {
            const MIDIEvent& event = events[next];
            core.apply(event, event.timestamp);
            if (++next == events.size()) next = 0;
        }
        core.expireStaleClock(events[next].timestamp);
        benchmark::DoNotOptimize(core.rollingEvents.front());
    }
    run.SetItemsProcessed(run.iterations() * static_cast<std::int64_t>(drainSize));
}
BENCHMARK(BM_MonitorCoreApplyDrain)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
