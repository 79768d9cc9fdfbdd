// Sustained delivery from a JACK peer through the JACK MIDI service to a read callback, on a
// private server (dummy driver, 48 kHz, 128 frames). Reports the rate reached, the messages lost
// or out of order, and the time from each message's frame to the read callback that received it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "JackServerProcess.h"
#include "JackTestPeer.h"
#include "platform/midi/ServicePackets.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::JackServerProcess;
using testing::JackTestPeer;
using testing::eventually;

constexpr double framesPerSecond = 48000.0;
constexpr double framesPerCycle = 128.0;

// A note that carries an 18-bit sequence number, so order can be checked at the far end.
constexpr std::uint32_t sequenceMask = 0x3FFFF;
std::vector<std::uint8_t> sequencedNote(std::uint32_t sequence) {
    return {static_cast<std::uint8_t>(0x90 | (sequence & 0x0F)), static_cast<std::uint8_t>((sequence >> 4) & 0x7F),
            static_cast<std::uint8_t>((sequence >> 11) & 0x7F)};
}
std::uint32_t sequenceOf(const std::vector<std::uint8_t>& bytes) {
    return (bytes[0] & 0x0Fu) | (std::uint32_t{bytes[1]} << 4) | (std::uint32_t{bytes[2]} << 11);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

void BM_JackSustainedDelivery(benchmark::State& state) {
    const auto rate = static_cast<double>(state.range(0));
    const auto messages = static_cast<std::uint32_t>(rate * 1.5); // one and a half seconds
    JackServerProcess server(JackServerProcess::uniqueName("torvane-bench"));
    if (!server.running()) {
        state.SkipWithError(server.refusal().empty() ? "jackd could not be started" : server.refusal().c_str());
        return;
    }
    // What the read callback fills in; declared before the service, whose thread calls it.
    std::mutex mutex;
    std::vector<double> latencies;
    latencies.reserve(messages);
    std::uint32_t received = 0;
    std::uint32_t outOfOrder = 0;
    std::uint32_t expected = 0;
    WallTime firstArrival{};
    WallTime lastArrival{};
    auto service = JackMidiService::open("Torvane Client", server.name());
    JackTestPeer peer("Bench Peer", {{"out"}, {}}, server.name());
    if (!service || !peer.isOpen()) {
        state.SkipWithError("no JACK client");
        return;
    }

    const auto client = service->createClient("Torvane Client", {});
    const auto input = service->createInputPort(client.valueOr(0), "Torvane Input",
                                                [&](const MIDIPacketList& packets, MidiConnectionRef) {
        const WallTime now = SystemWallClock::shared().now();
        std::lock_guard lock(mutex);
        if (received == 0) firstArrival = now;
        lastArrival = now;
        for (const MIDIPacket& packet : packets.packets) {
            latencies.push_back((now - wallTimeOfPacket(packet.timestamp)) * 1e6);
            const std::uint32_t sequence = sequenceOf(packet.bytes);
            if (sequence != expected) ++outOfOrder;
            expected = (sequence + 1) & sequenceMask;
            ++received;
        }
    });
    // The service lists the peer's port once JACK has told it of the port.
    MidiObjectRef source = noMidiObject;
    eventually([&] {
        for (MidiObjectRef endpoint : service->sources()) {
            if (service->stringProperty(endpoint, MidiProperty::name) == "out") source = endpoint;
        }
        return source != noMidiObject;
    });
    if (!input.ok() || !service->connectSource(input.value(), source, 1).ok()) {
        state.SkipWithError("could not connect the peer");
        return;
    }

    const auto perCycle = static_cast<std::uint32_t>(std::ceil(rate * framesPerCycle / framesPerSecond));
    for (auto _ : state) {
        // The peer plays perCycle messages a cycle while this thread keeps its queue filled.
        peer.setMessagesPerCycle(perCycle);
        for (std::uint32_t sequence = 0; sequence < messages; ++sequence) {
            while (!peer.send(0, sequencedNote(sequence))) std::this_thread::sleep_for(1ms);
        }
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex);
                if (received >= messages) break;
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    std::lock_guard lock(mutex);
    const double seconds = lastArrival - firstArrival;
    state.counters["msgs_per_s"] = seconds > 0 ? received / seconds : 0;
    state.counters["lost"] = messages - std::min(received, messages);
    state.counters["ring_drops"] = static_cast<double>(service->droppedInputEvents());
    state.counters["out_of_order"] = outOfOrder;
    state.counters["latency_median_us"] = percentile(latencies, 0.5);
    state.counters["latency_p99_us"] = percentile(latencies, 0.99);
}
BENCHMARK(BM_JackSustainedDelivery)->Arg(100'000)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace torvane
