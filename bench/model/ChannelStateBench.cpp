#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "model/ChannelState.h"
#include "model/MIDIClockTempoTracker.h"

namespace torvane {
namespace {

constexpr WallTime now{700'000'000.0};

MIDIEvent tagged(std::initializer_list<std::uint8_t> bytes) {
    MIDIEvent event = *MIDIEvent::fromBytes(MIDIBytes(bytes), now);
    event.sourceID = 1234;
    event.sourceDisplayName = "Keystation 49 MIDI 1";  // longer than a short-string buffer
    return event;
}

// What a player sends on one channel: chords and melody notes, sustain and modulation, expression,
// filter sweeps, pitch bends and some channel pressure.
std::vector<MIDIEvent> mixedStream() {
    std::mt19937 random(42);
    auto pick = [&random](unsigned below) { return static_cast<std::uint8_t>(random() % below); };
    std::vector<MIDIEvent> events;
    std::vector<std::uint8_t> sounding;
    while (events.size() < 4096) {
        const unsigned kind = pick(100);
        if (kind < 30) {
            if (sounding.size() < 6 && (sounding.empty() || pick(2) == 0)) {
                const std::uint8_t note = static_cast<std::uint8_t>(48 + pick(30));
                sounding.push_back(note);
                events.push_back(tagged({0x90, note, static_cast<std::uint8_t>(1 + pick(127))}));
            } else {
                const std::size_t i = pick(static_cast<unsigned>(sounding.size()));
                events.push_back(tagged({0x80, sounding[i], 64}));
                sounding.erase(sounding.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else if (kind < 70) {
            static constexpr std::uint8_t controllers[] = {1, 7, 11, 64, 74, 71, 10};
            events.push_back(tagged({0xB0, controllers[pick(7)], pick(128)}));
        } else if (kind < 95) {
            events.push_back(tagged({0xE0, pick(128), pick(128)}));
        } else {
            events.push_back(tagged({0xD0, pick(128)}));
        }
    }
    return events;
}

// Applies the events round and round to a state that has already seen all of them.
void applyRoundRobin(benchmark::State& run, ChannelState& state, const std::vector<MIDIEvent>& events) {
    for (const auto& event : events) state.apply(event, now);
    std::size_t next = 0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : run) {
        state.apply(events[next], now);
        if (++next == events.size()) next = 0;
        benchmark::ClobberMemory();
    }
    run.counters["allocs/apply"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(run.iterations()));
}

void BM_ChannelStateApplyMixedStream(benchmark::State& run) {
    ChannelState state(1);
    applyRoundRobin(run, state, mixedStream());
}
BENCHMARK(BM_ChannelStateApplyMixedStream)->Repetitions(9)->ReportAggregatesOnly(true);

// Sixteen held notes and full lists of fifty different controllers: every control change finds its
// entry at the very end of both coalesced lists.
void BM_ChannelStateApplyWorstCaseController(benchmark::State& run) {
    ChannelState state(1);
    for (std::uint8_t note = 40; note < 56; ++note) state.apply(tagged({0x90, note, 100}), now);
    std::vector<MIDIEvent> controllers;
    for (std::uint8_t number = 0; number < 50; ++number) controllers.push_back(tagged({0xB0, number, number}));
    applyRoundRobin(run, state, controllers);
}
BENCHMARK(BM_ChannelStateApplyWorstCaseController)->Repetitions(9)->ReportAggregatesOnly(true);

// Sixteen held notes, each Note On striking the oldest of them again, with full lists.
void BM_ChannelStateApplyWorstCaseNote(benchmark::State& run) {
    ChannelState state(1);
    std::vector<MIDIEvent> notes;
    for (std::uint8_t note = 40; note < 56; ++note) notes.push_back(tagged({0x90, note, 100}));
    for (int i = 0; i < 50; ++i) state.apply(tagged({0xB0, static_cast<std::uint8_t>(i), 1}), now);
    for (int i = 0; i < 4; ++i) {
        for (const auto& note : notes) state.apply(note, now);
    }
    applyRoundRobin(run, state, notes);
}
BENCHMARK(BM_ChannelStateApplyWorstCaseNote)->Repetitions(9)->ReportAggregatesOnly(true);

// A running clock at about 120 BPM with a little jitter, from a named source, full window.
void BM_TempoTrackerTick(benchmark::State& run) {
    const MIDIClockSourceIdentity source{7, 4711, "Drum Machine Clock Out"};
    std::mt19937 random(3);
    std::uniform_real_distribution<double> jitter(-0.0005, 0.0005);
    std::vector<double> intervals(4096);
    for (double& interval : intervals) interval = 60.0 / (120.0 * 24.0) + jitter(random);

    MIDIClockTempoTracker tracker;
    WallTime time = now;
    for (int i = 0; i < 100; ++i) tracker.handleClockTick(time = time + intervals[0], source);
    std::size_t next = 0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : run) {
        time = time + intervals[next];
        if (++next == intervals.size()) next = 0;
        benchmark::DoNotOptimize(tracker.handleClockTick(time, source));
    }
    run.counters["allocs/tick"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(run.iterations()));
}
BENCHMARK(BM_TempoTrackerTick)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
} // namespace torvane
