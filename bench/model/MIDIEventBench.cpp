/*
 * Times decoding one complete three-byte Note On from a span, with the bytes set up once outside
 * the loop.
 */
#include <benchmark/benchmark.h>

#include "model/MIDIEvent.h"

namespace torvane {
namespace {

void BM_DecodeChannelMessage(benchmark::State& state) {
    const std::uint8_t bytes[] = {0x90, 60, 100};
    for (auto _ : state) {
        auto event = MIDIEvent::fromBytes(std::span<const std::uint8_t>(bytes), WallTime{1.0});
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(BM_DecodeChannelMessage);

} // namespace
} // namespace torvane
