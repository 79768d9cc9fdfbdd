// The main thread's share of routing: display stores, stream log and channel batching, at full
// message rate with their throttled publishes and flushes running as time passes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "app/engine/ChannelUpdateBatcher.h"
#include "app/engine/ExpressionDisplayStore.h"
#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/engine/WatchedCCDisplayStore.h"
#include "bench/model/AllocationCounter.h"
#include "platform/reactive/Published.h"
#include "platform/time/ManualScheduler.h"
#include "tests/engine/ChannelTestSupport.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The stores and the batcher as the engine holds them, fed the way its router feeds them.
struct RouterSide {
    ManualScheduler scheduler;
    SchedulerWallClock clock{scheduler, WallTime{700'000'000.0}};
    Published<std::vector<ChannelState>> channels{sixteenChannels()};
    std::shared_ptr<WatchedCCDisplayStore> controllers = WatchedCCDisplayStore::create(scheduler);
    std::shared_ptr<ExpressionDisplayStore> expression = ExpressionDisplayStore::create(scheduler);
    std::shared_ptr<GlobalMIDIStreamStore> log = GlobalMIDIStreamStore::create(scheduler);
    ChannelUpdateBatcher batcher{scheduler, clock, ChannelStatesAccess::of(channels)};
    std::vector<std::int64_t> watched{1, 2, 7, 11, 16, 17, 64, 74};

    void route(const MIDIEvent& event) {
        if (!event.channel()) {
            log->append(event);
            return;
        }
        if (event.type == MIDIEventType::controlChange) {
            controllers->update(*event.controllerValue(), *event.controllerNumber(), *event.channel());
        }
        const auto index = static_cast<std::size_t>(*event.channel() - 1);
        switch (event.type) {
        case MIDIEventType::noteOn:
        case MIDIEventType::noteOff:
        case MIDIEventType::programChange:
            batcher.applyEventNow(event, index);
            log->append(event);
            return;
        case MIDIEventType::controlChange:
            if (*event.controllerNumber() == 64) {
                batcher.applyEventNow(event, index);
                log->append(event);
                return;
            }
            break;
        case MIDIEventType::pitchBend:
            expression->update(*event.pitchBend(), *event.channel(), ExpressionDisplayStore::Field::pitchBend);
            break;
        default: expression->update(*event.pressure(), *event.channel(), ExpressionDisplayStore::Field::pressure); break;
        }
        const bool backfill = ChannelUpdateBatcher::usesDisplayBackfill(event, watched);
        log->append(event);
        if (backfill) {
            batcher.enqueueDisplayBackfill(event);
        } else {
            batcher.enqueueVisualEvent(event);
        }
    }
};

MIDIEvent tagged(std::initializer_list<std::uint8_t> bytes, WallTime at) {
    MIDIEvent event = *MIDIEvent::fromBytes(MIDIBytes(bytes), at);
    event.sourceID = 1234;
    event.sourceDisplayName = "Keystation 49 MIDI 1";  // longer than a short-string buffer
    return event;
}

// Every controller of every channel sweeping, as a flood of control changes arrives.
std::vector<MIDIEvent> controllerFlood() {
    std::vector<MIDIEvent> events;
    for (int i = 0; i < 8192; ++i) {
        const auto channel = static_cast<std::uint8_t>(i % 16);
        const auto number = static_cast<std::uint8_t>((i / 16) % 120);
        events.push_back(tagged({static_cast<std::uint8_t>(0xB0 | channel), number, static_cast<std::uint8_t>(i % 128)},
                                WallTime{700'000'000.0 + i * 1e-6}));
    }
    return events;
}

// Players on all channels: notes, controllers (sustain included), bends, pressure, programs,
// clock and now and then a system-exclusive message.
std::vector<MIDIEvent> mixedStream() {
    std::mt19937 random(42);
    auto pick = [&random](unsigned below) { return static_cast<std::uint8_t>(random() % below); };
    const std::vector<std::uint8_t> sysexBytes = [] {
        std::vector<std::uint8_t> bytes(512, 0x22);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }();
    std::vector<MIDIEvent> events;
    for (int i = 0; i < 8192; ++i) {
        const WallTime at{700'000'000.0 + i * 1e-6};
        const auto status = [&](std::uint8_t kind) { return static_cast<std::uint8_t>(kind | pick(16)); };
        const unsigned kind = pick(100);
        if (kind < 25) {
            const auto note = static_cast<std::uint8_t>(36 + pick(48));
            events.push_back(tagged({status(pick(2) ? 0x90 : 0x80), note, pick(128)}, at));
        } else if (kind < 60) {
            static constexpr std::uint8_t numbers[] = {1, 7, 11, 64, 74, 71, 10, 20};
            events.push_back(tagged({status(0xB0), numbers[pick(8)], pick(128)}, at));
        } else if (kind < 80) {
            events.push_back(tagged({status(0xE0), pick(128), pick(128)}, at));
        } else if (kind < 88) {
            events.push_back(tagged({status(0xD0), pick(128)}, at));
        } else if (kind < 92) {
            events.push_back(tagged({status(0xA0), static_cast<std::uint8_t>(36 + pick(48)), pick(128)}, at));
        } else if (kind < 93) {
            events.push_back(tagged({status(0xC0), pick(128)}, at));
        } else if (kind < 99) {
            events.push_back(tagged({0xF8}, at));
        } else {
            MIDIEvent sysex = *MIDIEvent::fromBytes(MIDIBytes(std::span<const std::uint8_t>(sysexBytes)), at);
            events.push_back(std::move(sysex));
        }
    }
    return events;
}

// Routes the events round and round at one event per microsecond of scheduler time, so every
// flush and publish that falls due runs inside the measurement.
void routeRoundRobin(benchmark::State& run, const std::vector<MIDIEvent>& events) {
    RouterSide side;
    for (const auto& event : events) side.route(event);
    side.scheduler.advance(1s);
    std::size_t next = 0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : run) {
        side.route(events[next]);
        if (++next == events.size()) next = 0;
        if (next % 1000 == 0) side.scheduler.advance(1ms);
    }
    run.SetItemsProcessed(run.iterations());
    run.counters["allocs/event"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocationsBefore) / static_cast<double>(run.iterations()));
    run.counters["log"] = static_cast<double>(side.log->storage().size());
    run.counters["channelPublishes"] = static_cast<double>(side.channels.changeCount());
}

void BM_RouterSideControllerFlood(benchmark::State& run) { routeRoundRobin(run, controllerFlood()); }
BENCHMARK(BM_RouterSideControllerFlood);

void BM_RouterSideMixedStream(benchmark::State& run) { routeRoundRobin(run, mixedStream()); }
BENCHMARK(BM_RouterSideMixedStream);

// Times `work` alone, leaving out `prepare`, which runs before each measured run.
template <typename Prepare, typename Work>
void timeEach(benchmark::State& run, Prepare prepare, Work work) {
    for (auto _ : run) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        run.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Flushing a batch that holds one event for each of `range(0)` controllers on all sixteen channels
// into states that already hold full recent-event lists. Eight is about a full display-backfill
// batch (seven watched controllers besides sustain, bend and pressure on every channel).
void BM_FlushFullBatch(benchmark::State& run) {
    RouterSide side;
    const auto controllersPerChannel = static_cast<int>(run.range(0));
    int round = 0;
    const auto fill = [&] {
        ++round;
        for (int number = 0; number < controllersPerChannel; ++number) {
            for (std::uint8_t channel = 0; channel < 16; ++channel) {
                side.batcher.enqueueVisualEvent(tagged({static_cast<std::uint8_t>(0xB0 | channel),
                                                        static_cast<std::uint8_t>(number + 20),
                                                        static_cast<std::uint8_t>((round + number) % 128)},
                                                       side.clock.now()));
            }
        }
    };
    const auto flush = [&] { side.batcher.flushPendingEvents(ChannelUpdateBatcher::Batch::visual); };
    for (int warmUp = 0; warmUp < 60; ++warmUp) {
        fill();
        flush();
    }
    timeEach(run, fill, flush);
    run.counters["events"] = 16.0 * controllersPerChannel;
}
BENCHMARK(BM_FlushFullBatch)->Arg(1)->Arg(8)->Arg(50)->Arg(128)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Publishing a full log of 1,000 events to one observer.
void BM_LogPublish(benchmark::State& run) {
    ManualScheduler scheduler;
    const auto log = GlobalMIDIStreamStore::create(scheduler);
    const auto events = mixedStream();
    for (std::size_t i = 0; i < 1000; ++i) log->append(events[i]);
    std::size_t shown = 0;
    const Subscription subscription = log->events.subscribe([&](const MIDIEventLog& all) { shown = all.size(); });
    std::size_t next = 1000;
    const auto appendOne = [&] {
        log->append(events[next]);
        if (++next == events.size()) next = 0;
    };
    timeEach(run, appendOne, [&] { log->publish(); });
    benchmark::DoNotOptimize(shown);
    run.counters["events"] = static_cast<double>(shown);
}
BENCHMARK(BM_LogPublish)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
