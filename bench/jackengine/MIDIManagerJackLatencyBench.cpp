// End to end through JACK: a peer plays notes into the source the engine monitors; for each note the
// time from its frame (the wall time the JACK service stamps on its packet) to the moment the
// engine's router applies it on the main thread. Private server: dummy driver, 48 kHz, 128 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "JackServerProcess.h"
#include "JackTestPeer.h"
#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/ServicePackets.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/ThreadSerialExecutor.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::JackServerProcess;
using testing::JackTestPeer;

// Passes everything to the JACK service and notes, for every packet that reaches an input port in
// arrival order, its frame time and when the service handed it over.
class FrameTimeRecorder final : public MidiService {
public:
    explicit FrameTimeRecorder(MidiService& inner) : inner_(inner) {}

    // One entry per packet. Entries from the same packet list share one handedOver time but keep
    // their own frame times.
    struct Arrival {
        WallTime frame;
        WallTime handedOver;
    };
    // Returns a copy made under the lock, so the caller can walk it while the read callback may
    // still be appending.
    std::vector<Arrival> arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

    MidiResult<MidiObjectRef> createClient(std::string_view name, MidiNotifyCallback notify) override {
        return inner_.createClient(name, std::move(notify));
    }
    MidiResult<MidiObjectRef> createInputPort(MidiObjectRef client, std::string_view name, MidiReadCallback read) override {
        // The wrapper captures this and its own copy of read, so the recorder has to outlive the
        // port it creates here.
        return inner_.createInputPort(client, name, [this, read](const MIDIPacketList& packets, MidiConnectionRef ref) {
            {
                // Read before taking the lock, so time spent waiting for the mutex does not shift
                // the recorded hand-over.
                const WallTime now = SystemWallClock::shared().now();
                std::lock_guard lock(mutex_);
                for (const MIDIPacket& packet : packets.packets) {
                    arrivals_.push_back({wallTimeOfPacket(packet.timestamp), now});
                }
            }
            // Called after the lock is released, so the receiver's work never runs under mutex_.
            // Recording first means a packet's entry exists before the engine can route that
            // packet.
            read(packets, ref);
        });
    }
    MidiResult<MidiObjectRef> createOutputPort(MidiObjectRef client, std::string_view name) override {
        return inner_.createOutputPort(client, name);
    }
    MidiResult<MidiObjectRef> createVirtualDestination(MidiObjectRef client, std::string_view name,
                                                       MidiReadCallback read) override {
        // Forwarded unwrapped: packets arriving at a virtual destination leave no entry in
        // arrivals_.
        return inner_.createVirtualDestination(client, name, std::move(read));
    }
    MidiResult<void> dispose(MidiObjectRef object) override { return inner_.dispose(object); }
    std::vector<MidiObjectRef> sources() const override { return inner_.sources(); }
    std::vector<MidiObjectRef> destinations() const override { return inner_.destinations(); }
    MidiObjectRef entityOf(MidiObjectRef endpoint) const override { return inner_.entityOf(endpoint); }
    MidiObjectRef deviceOf(MidiObjectRef entity) const override { return inner_.deviceOf(entity); }
    std::optional<std::int32_t> integerProperty(MidiObjectRef object, MidiProperty property) const override {
        return inner_.integerProperty(object, property);
    }
    std::optional<std::string> stringProperty(MidiObjectRef object, MidiProperty property) const override {
        return inner_.stringProperty(object, property);
    }
    MidiResult<void> connectSource(MidiObjectRef port, MidiObjectRef source, MidiConnectionRef ref) override {
        return inner_.connectSource(port, source, ref);
    }
    MidiResult<void> disconnectSource(MidiObjectRef port, MidiObjectRef source) override {
        return inner_.disconnectSource(port, source);
    }
    MidiResult<void> send(MidiObjectRef port, MidiObjectRef destination, const MIDIPacketList& packets) override {
        return inner_.send(port, destination, packets);
    }

private:
    // Not owned; the wrapped service must outlive this object.
    MidiService& inner_;
    std::mutex mutex_;
    std::vector<Arrival> arrivals_;
};

// Runs work on the scheduler and blocks until it has finished, which is why capturing work and
// done by reference is sound. Call it from another thread than the scheduler's: from there the
// wait would hold up the very task it waits for.
template <typename Work>
void onMain(Scheduler& scheduler, Work work) {
    std::promise<void> done;
    scheduler.post([&] {
        work();
        done.set_value();
    });
    done.get_future().get();
}

// Takes the values by copy because nth_element reorders them. The rank is rounded down without
// interpolation: for 2,000 values, 0.99 * 1999 = 1979.01 picks index 1979 of the sorted order. An
// empty list gives 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

void BM_JackToRouterLatency(benchmark::State& state) {
    const auto notesPerSecond = static_cast<int>(state.range(0));
    // Two seconds of notes: 2,000 at a rate of 1,000 and 20,000 at 10,000.
    const int notes = notesPerSecond * 2;
    JackServerProcess server(JackServerProcess::uniqueName("torvane-engine-bench"));
    if (!server.running()) {
        state.SkipWithError(server.refusal().empty() ? "jackd could not be started" : server.refusal().c_str());
        return;
    }
    auto jack = JackMidiService::open("Torvane Client", server.name());
    JackTestPeer peer("Latency Peer", {{"out"}, {}}, server.name());
    if (!jack || !peer.isOpen()) {
        state.SkipWithError("no JACK client");
        return;
    }
    // Stands between the engine and JACK. It is declared after the service it refers to and before
    // the engine that uses it, so destruction runs in the safe order.
    FrameTimeRecorder service(*jack);
    ThreadScheduler scheduler;
    ThreadSerialExecutor dispatch("Torvane MIDI Dispatch");
    InMemoryUserDefaults defaults;
    std::unique_ptr<MIDIManager> engine;
    // Every Note On or Off publishes the activity time at once, on the router's turn.
    std::vector<WallTime> routed;
    Subscription routedNotes;
    bool connected = false;
    onMain(scheduler, [&] {
        engine = std::make_unique<MIDIManager>(
            MIDIManagerServices{scheduler, dispatch, service, defaults, SystemWallClock::shared()});
        // The engine picks its source by id, so the peer's port is first found by name. Setup
        // counts as connected only if applying the selection leaves exactly one connected
        // endpoint.
        for (const MIDIInputSource& source : engine->inputSources.get()) {
            if (source.name == peer.outputName(0)) {
                engine->setInputSelection(source.id);
                engine->applyInputSelection();
                connected = engine->connectedEndpoints().size() == 1;
            }
        }
        // The callback appends to routed without a lock; the later reads of routed go through
        // onMain so that they take turns with it on the scheduler.
        routedNotes = engine->lastMIDIActivityAt.subscribe(
            [&](const auto&) { routed.push_back(SystemWallClock::shared().now()); });
    });
    if (!connected) {
        state.SkipWithError("could not monitor the peer");
        onMain(scheduler, [&] { engine.reset(); });
        return;
    }
    std::this_thread::sleep_for(50ms);

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Nanoseconds between notes: 1,000,000 at 1,000 a second, 100,000 at 10,000.
        const auto spacing = std::chrono::nanoseconds(1'000'000'000 / notesPerSecond);
        for (int i = 0; i < notes; ++i) {
            // Waits for an absolute time, so one late wake-up does not delay the rest of the
            // stream; overdue notes go out at once.
            std::this_thread::sleep_until(start + i * spacing);
            // Channel and note number cycle separately: i = 130 sends 0x92, note 2. The fixed
            // velocity of 100 matters because a Note On with velocity 0 means Note Off.
            peer.send(0, {static_cast<std::uint8_t>(0x90 | (i % 16)), static_cast<std::uint8_t>(i % 128), 100});
        }
        // Bounds the wait if notes go missing; the routed counter then stays below notes.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            std::size_t count = 0;
            onMain(scheduler, [&] { count = routed.size(); });
            if (count >= static_cast<std::size_t>(notes)) break;
            std::this_thread::sleep_for(10ms);
        }
    }

    std::vector<WallTime> arrivals;
    onMain(scheduler, [&] {
        arrivals = routed;
        // Ends the subscription while the engine that publishes to it still exists. Both go on the
        // scheduler, where the engine was created.
        routedNotes.reset();
        engine.reset();
    });
    const auto handedOver = service.arrivals();
    std::vector<double> total;
    std::vector<double> inEngine;  // from the service's read callback to the router
    // Pairs the two lists by position: the i-th packet handed over with the i-th activity publish.
    // This relies on one publish per note, in the same order, with none lost in between. The
    // shorter list sets the limit.
    for (std::size_t i = 0; i < std::min(handedOver.size(), arrivals.size()); ++i) {
        // Time differences are in seconds; the factor turns them into microseconds, so 0.0015
        // becomes 1500.
        total.push_back((arrivals[i] - handedOver[i].frame) * 1e6);
        inEngine.push_back((arrivals[i] - handedOver[i].handedOver) * 1e6);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["routed"] = static_cast<double>(arrivals.size());
    state.counters["frame_to_router_median_us"] = percentile(total, 0.5);
    state.counters["frame_to_router_p99_us"] = percentile(total, 0.99);
    state.counters["callback_to_router_median_us"] = percentile(inEngine, 0.5);
    state.counters["callback_to_router_p99_us"] = percentile(inEngine, 0.99);
}
// The arguments are notes per second. A single iteration is required, since routed is not cleared
// between passes and a second one would find its count already reached. Real time is reported
// because the benchmark thread mostly sleeps.
BENCHMARK(BM_JackToRouterLatency)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace torvane
