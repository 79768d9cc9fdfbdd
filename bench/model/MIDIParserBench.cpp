#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "model/MIDIParser.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Dense channel traffic (every message with its status byte) in 256-byte chunks, parsed into a
// reused vector with the clock read once per chunk, as a MIDI service's reader would.
void BM_ParseChannelMessages(benchmark::State& state) {
    constexpr std::size_t messagesPerChunk = 85;  // 255 bytes
    Bytes chunk;
    for (std::size_t i = 0; i < messagesPerChunk; ++i) {
        const std::uint8_t status = i % 3 == 0 ? 0x90 : i % 3 == 1 ? 0x80 : 0xB3;
        chunk.insert(chunk.end(), {status, static_cast<std::uint8_t>(i % 128), 0x40});
    }
    const WallClock& clock = SystemWallClock::shared();
    MIDIParser parser;
    std::vector<MIDIEvent> events;
    events.reserve(messagesPerChunk);
    parser.parse(chunk, clock.now(), events);  // warm up the id generator
    events.clear();
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        parser.parse(chunk, clock.now(), events);
        benchmark::DoNotOptimize(events.data());
        events.clear();
    }
    const auto parsed = static_cast<double>(state.iterations() * messagesPerChunk);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(messagesPerChunk));
    state.counters["ns/event"] = benchmark::Counter(parsed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/event"] = static_cast<double>(bench::allocationCount() - allocationsBefore) / parsed;
}
BENCHMARK(BM_ParseChannelMessages);

// A 1 MiB system-exclusive message (the longest an open message may grow to) in chunks of the
// given size, through a parser that lives on like a stream's parser does.
void BM_ParseInsideSysEx(benchmark::State& state) {
    const auto chunkSize = static_cast<std::size_t>(state.range(0));
    const std::size_t total = MIDIParser::maxSysExSize - 2;
    Bytes data(chunkSize);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 0x80);
    const Bytes open{0xF0};
    const Bytes close{0xF7};
    std::vector<MIDIEvent> events;
    MIDIParser parser;
    for (auto _ : state) {
        parser.parse(open, WallTime{}, events);
        for (std::size_t fed = 0; fed < total; fed += chunkSize)
            parser.parse(std::span(data).first(std::min(chunkSize, total - fed)), WallTime{}, events);
        parser.parse(close, WallTime{}, events);
        if (events.size() != 1 || events[0].rawBytes.size() != MIDIParser::maxSysExSize)
            state.SkipWithError("the message did not arrive whole");
        events.clear();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MIDIParser::maxSysExSize));
}
BENCHMARK(BM_ParseInsideSysEx)->Arg(256)->Arg(65536)->Unit(benchmark::kMicrosecond);

// The same with a new parser for every message: the open buffer and the event's copy land in
// fresh memory each time, so this mostly measures how fast the system hands out memory pages.
void BM_ParseInsideSysExNewParser(benchmark::State& state) {
    constexpr std::size_t chunkSize = 256;
    const std::size_t total = MIDIParser::maxSysExSize - 2;
    const Bytes data(chunkSize, 0x11);
    std::vector<MIDIEvent> events;
    for (auto _ : state) {
        MIDIParser parser;
        parser.parse(Bytes{0xF0}, WallTime{}, events);
        for (std::size_t fed = 0; fed < total; fed += chunkSize)
            parser.parse(std::span(data).first(std::min(chunkSize, total - fed)), WallTime{}, events);
        parser.parse(Bytes{0xF7}, WallTime{}, events);
        events.clear();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(MIDIParser::maxSysExSize));
}
BENCHMARK(BM_ParseInsideSysExNewParser)->Unit(benchmark::kMicrosecond);

// A system-exclusive message that ends in the chunk it starts in.
void BM_ParseWholeSysExChunk(benchmark::State& state) {
    Bytes chunk(256, 0x11);
    chunk.front() = 0xF0;
    chunk.back() = 0xF7;
    MIDIParser parser;
    std::vector<MIDIEvent> events;
    for (auto _ : state) {
        parser.parse(chunk, WallTime{}, events);
        benchmark::DoNotOptimize(events.data());
        events.clear();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(chunk.size()));
}
BENCHMARK(BM_ParseWholeSysExChunk);

} // namespace
} // namespace torvane
