/*
 * Times turning one filled log into plain text, CSV and a panel model. Every benchmark builds its
 * own log with fullLog before its loop, so filling it stays out of the timing, and each iteration
 * reads that same log. The manual scheduler is handed to the store that collects the events, and
 * no benchmark advances it.
 */
#include <benchmark/benchmark.h>

#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/log/GlobalLogExport.h"
#include "app/log/GlobalLogPanelModel.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

// A full log of 1,000 mixed events: notes, controllers, bends, clock and a few system exclusive.
MIDIEventLog fullLog(ManualScheduler& scheduler) {
    auto store = GlobalMIDIStreamStore::create(scheduler);
    WallTime at{760'000'000.0};
    for (int i = 0; i < 1000; ++i) {
        at = at + 0.003;
        const auto channel = static_cast<std::uint8_t>(i % 16);
        // Five and sixteen share no factor, so each of the three channel kinds reaches all sixteen
        // channels. At i = 7 the kind is 2 and the channel 7: status 0xE7 and a bend of 0x50 * 128
        // = 10240, which is 2048 above the centre of 8192.
        switch (i % 5) {
        case 0: store->append(*MIDIEvent::fromBytes(MIDIBytes{static_cast<std::uint8_t>(0x90 | channel), 60, 100}, at)); break;
        case 1: store->append(*MIDIEvent::fromBytes(MIDIBytes{static_cast<std::uint8_t>(0xB0 | channel), 7, 64}, at)); break;
        case 2: store->append(*MIDIEvent::fromBytes(MIDIBytes{static_cast<std::uint8_t>(0xE0 | channel), 0, 0x50}, at)); break;
        // Clock and system exclusive bytes carry no channel, so these two kinds leave it unused
        // and name their event type themselves.
        case 3: store->append(MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes{0xF8}, at)); break;
        default: store->append(MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, at)); break;
        }
    }
    return store->storage();
}

void BM_TextLogOfAThousandEvents(benchmark::State& state) {
    ManualScheduler scheduler;
    const auto log = fullLog(scheduler);
    for (auto _ : state) benchmark::DoNotOptimize(GlobalLogExport::textLog(log, MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2));
}
BENCHMARK(BM_TextLogOfAThousandEvents)->Unit(benchmark::kMicrosecond);

void BM_CSVLogOfAThousandEvents(benchmark::State& state) {
    ManualScheduler scheduler;
    const auto log = fullLog(scheduler);
    for (auto _ : state) benchmark::DoNotOptimize(GlobalLogExport::csvLog(log, PitchBendDisplayRange::semitones2));
}
BENCHMARK(BM_CSVLogOfAThousandEvents)->Unit(benchmark::kMicrosecond);

void BM_LogPanelModelFromAThousandEvents(benchmark::State& state) {
    ManualScheduler scheduler;
    const auto log = fullLog(scheduler);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GlobalLogPanelModel::make(log, MIDIDisplayMode::hybrid, PitchBendDisplayRange::semitones2, true));
    }
}
BENCHMARK(BM_LogPanelModelFromAThousandEvents)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
