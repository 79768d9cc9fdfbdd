/*
 * Times the texts of a log row: the readable, compact and hex forms of an event, and its time of
 * day. The three event benchmarks run once for each index from 0 to 2, which picks both the event
 * and the label of the run. The two time benchmarks differ only in how far the time moves between
 * calls.
 */
#include <benchmark/benchmark.h>

#include "model/EventTimeFormatter.h"
#include "model/MIDIEventText.h"

namespace torvane {
namespace {

MIDIEvent channelEvent(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    const std::uint8_t bytes[] = {status, data1, data2};
    return *MIDIEvent::fromBytes(std::span<const std::uint8_t>(bytes), WallTime{1.0});
}

// Note on, controller with its name, and a bend that goes through the semitone text.
const MIDIEvent& eventFor(const benchmark::State& state) {
    // Built on the first call, which each benchmark makes before its loop, so decoding is not
    // timed. The bend's data bytes give 127 * 128 + 127 = 16383, the highest 14-bit value.
    static const MIDIEvent events[] = {channelEvent(0x90, 60, 100), channelEvent(0xB0, 7, 100),
                                       channelEvent(0xE0, 0x7F, 0x7F)};
    return events[state.range(0)];
}

void setLabel(benchmark::State& state) {
    // In the order of the events in eventFor; a new event needs a label here and a wider
    // DenseRange on the three benchmarks.
    static const char* labels[] = {"noteOn", "controlChange", "pitchBend"};
    state.SetLabel(labels[state.range(0)]);
}

void BM_HumanReadableText(benchmark::State& state) {
    const MIDIEvent& event = eventFor(state);
    for (auto _ : state) {
        auto text = humanReadableText(event, PitchBendDisplayRange::semitones2);
        benchmark::DoNotOptimize(text);
    }
    setLabel(state);
}
BENCHMARK(BM_HumanReadableText)->DenseRange(0, 2);

void BM_CompactText(benchmark::State& state) {
    const MIDIEvent& event = eventFor(state);
    for (auto _ : state) {
        auto text = compactText(event, PitchBendDisplayRange::semitones2);
        benchmark::DoNotOptimize(text);
    }
    setLabel(state);
}
BENCHMARK(BM_CompactText)->DenseRange(0, 2);

void BM_RawHexText(benchmark::State& state) {
    const MIDIEvent& event = eventFor(state);
    for (auto _ : state) {
        auto text = rawHexText(event);
        benchmark::DoNotOptimize(text);
    }
    setLabel(state);
}
BENCHMARK(BM_RawHexText)->DenseRange(0, 2);

// Times a few milliseconds apart, as a busy stream brings them, crossing seconds and hours.
void BM_TimeOfDayText(benchmark::State& state) {
    const EventTimeFormatter& formatter = EventTimeFormatter::shared();
    WallTime time{760'000'000.0};
    for (auto _ : state) {
        auto text = formatter.format(time);
        benchmark::DoNotOptimize(text);
        // At 3.7 ms a step, about 270 calls fall in one second and about 973,000 in one hour.
        time = time + 0.0037;
    }
}
BENCHMARK(BM_TimeOfDayText);

// A new hour every call: the cost when the kept offset never helps.
void BM_TimeOfDayTextEveryHour(benchmark::State& state) {
    const EventTimeFormatter& formatter = EventTimeFormatter::shared();
    WallTime time{760'000'000.0};
    for (auto _ : state) {
        auto text = formatter.format(time);
        benchmark::DoNotOptimize(text);
        time = time + 3600.0;
    }
}
BENCHMARK(BM_TimeOfDayTextEveryHour);

} // namespace
} // namespace torvane
