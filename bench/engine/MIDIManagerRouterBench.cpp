// The engine's router on the main thread: parsed batches from a monitored source go to the clock,
// the meters, the channel batches, the channel states and the stream log. Time moves 1 ms every
// 64 events so the throttled publishes and batch flushes run as they would at that rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

constexpr std::size_t batchSize = 64;

struct EngineBench {
    ManualScheduler scheduler;
    ManualSerialExecutor dispatch;
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    ManualWallClock clock{WallTime{760'000'000.0}};
    MidiObjectRef source = noMidiObject;
    std::unique_ptr<MIDIManager> engine;

    EngineBench() {
        source = midi.addSource({.properties = {{MidiProperty::displayName, std::string("Keyboard Controller One")},
                                                {MidiProperty::uniqueId, std::int32_t{11}}}});
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        engine->setInputSelection(11);
        engine->applyInputSelection();
    }
    void tick() {
        clock.advance(0.001);
        scheduler.advance(std::chrono::milliseconds(1));
    }
};

MIDIEvent event(std::vector<std::uint8_t> bytes) { return *MIDIEvent::fromBytes(bytes, WallTime{}); }

std::vector<MIDIEvent> controllerFlood() {
    std::vector<MIDIEvent> events;
    for (std::size_t i = 0; i < 4096; ++i) {
        const auto channel = static_cast<std::uint8_t>(i % 16);
        const auto controller = static_cast<std::uint8_t>((i / 16) % 32);  // watched and unwatched ones
        events.push_back(event({static_cast<std::uint8_t>(0xB0 | channel), controller,
                                static_cast<std::uint8_t>((i * 7) % 128)}));
    }
    return events;
}

std::vector<MIDIEvent> mixedStream() {
    std::vector<MIDIEvent> events;
    for (std::size_t i = 0; i < 4096; ++i) {
        const auto channel = static_cast<std::uint8_t>(i % 16);
        const auto value = static_cast<std::uint8_t>((i * 13) % 128);
        switch (i % 8) {
        case 0: events.push_back(event({static_cast<std::uint8_t>(0x90 | channel), value, 100})); break;
        case 1: events.push_back(event({static_cast<std::uint8_t>(0x80 | channel), value, 0})); break;
        case 2: events.push_back(event({static_cast<std::uint8_t>(0xE0 | channel), 0, value})); break;
        case 3: events.push_back(event({static_cast<std::uint8_t>(0xD0 | channel), value})); break;
        case 4: events.push_back(event({0xF8})); break;
        case 5: events.push_back(event({static_cast<std::uint8_t>(0xB0 | channel), 1, value})); break;
        case 6: events.push_back(event({static_cast<std::uint8_t>(0xA0 | channel), 60, value})); break;
        default:
            events.push_back(i % 64 == 7 ? event({0xF0, 0x7E, 0x01, value, 0xF7})
                                         : event({static_cast<std::uint8_t>(0xB0 | channel), 20, value}));
        }
    }
    return events;
}

void route(benchmark::State& state, const std::vector<MIDIEvent>& stream) {
    EngineBench bench;
    std::vector<MIDIEvent> batch;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        batch.assign(stream.begin() + static_cast<std::ptrdiff_t>(next),
                     stream.begin() + static_cast<std::ptrdiff_t>(next + batchSize));
        next = (next + batchSize) % stream.size();
        state.ResumeTiming();
        bench.engine->processInputPortEvents(batch, bench.source);
        bench.tick();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batchSize));
    // Memory stays bounded however long it runs.
    std::size_t longestList = 0;
    for (const ChannelState& channel : bench.engine->channels.get()) {
        longestList = std::max({longestList, channel.recentEvents.size(), channel.recentControlEvents.size(),
                                channel.recentNoteEvents.size()});
    }
    state.counters["log_events"] = static_cast<double>(bench.engine->globalLog().storage().size());
    state.counters["longest_channel_list"] = static_cast<double>(longestList);
}

void BM_EngineRouterControllerFlood(benchmark::State& state) { route(state, controllerFlood()); }
BENCHMARK(BM_EngineRouterControllerFlood);

void BM_EngineRouterMixedStream(benchmark::State& state) { route(state, mixedStream()); }
BENCHMARK(BM_EngineRouterMixedStream);

// The whole road of channel messages: packet lists of 1,024 three-byte packets from a source with a
// 30-character name go through the service's read callback, the dispatch executor's parsers and the
// main thread's router into the stores. Counts heap allocations per event: a list costs a few
// (its buffers and tasks), an event none. The channel states and the activity time have a listener
// each, as the views keep them, and hear of every note.
void BM_EngineFromReadCallbackToStores(benchmark::State& state) {
    EngineBench bench;
    std::size_t heard = 0;
    const Subscription channelsWatch = bench.engine->channels.subscribe([&](const auto&) { ++heard; });
    const Subscription activityWatch = bench.engine->lastMIDIActivityAt.subscribe([&](const auto&) { ++heard; });
    const MidiObjectRef source = bench.midi.addSource(
        {.properties = {{MidiProperty::displayName, std::string("Keystation 88 MK3 MIDI Port One")},  // 30 characters
                        {MidiProperty::uniqueId, std::int32_t{12}}}});
    bench.engine->refreshInputSources();
    bench.engine->setInputSelection(12);
    bench.engine->applyInputSelection();
    MIDIPacketList list;
    for (std::size_t i = 0; i < 1024; ++i) {
        const auto channel = static_cast<std::uint8_t>(i % 16);
        list.add(std::vector<std::uint8_t>{static_cast<std::uint8_t>((i % 2 ? 0xB0 : 0x90) | channel),
                                           static_cast<std::uint8_t>((i / 16) % 32), static_cast<std::uint8_t>(1 + i % 100)});
    }
    // Warm up: the stores reach their steady sizes.
    for (int i = 0; i < 20; ++i) {
        bench.midi.deliver(source, list);
        while (bench.dispatch.runNext()) {
        }
        bench.tick();
    }
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        bench.midi.deliver(source, list);
        while (bench.dispatch.runNext()) {
        }
        bench.tick();
    }
    const auto events = static_cast<double>(state.iterations()) * 1024;
    state.SetItemsProcessed(static_cast<std::int64_t>(events));
    state.counters["allocs/event"] = static_cast<double>(bench::allocationCount() - allocationsBefore) / events;
    state.counters["notifications/event"] = static_cast<double>(heard) / events;
    if (bench.engine->globalLog().storage().empty()) state.SkipWithError("nothing reached the stores");
}
BENCHMARK(BM_EngineFromReadCallbackToStores);

} // namespace
} // namespace torvane
