// The engine's CPU cost per message over the whole path through JACK: a peer in this process plays
// a steady stream into the monitored source, a given number of messages each cycle; the engine's
// process callback copies them into its ring, the service thread hands them on and parses them (as
// in the application) and the main thread routes them into the channel states and stores. The
// process's CPU time until the last message is in the stream log, less what the same time costs
// with no messages, per message. Includes the peer's own callback, which only writes the messages out.
// Private server: dummy driver, 48 kHz, 128 frames.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "JackServerProcess.h"
#include "JackTestPeer.h"
#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/jack/JackMidiService.h"
#include "tools/measure_app/FloodSequence.h"
#include "platform/time/CallerSerialExecutor.h"
#include "platform/time/RunOnScheduler.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::JackServerProcess;
using testing::JackTestPeer;

constexpr int cycles = 500;  // 1.3 s of stream at 375 cycles a second; fits the peer's queue
constexpr auto pollInterval = 20ms;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<std::uint8_t> message(int n) {
    const auto bytes = measure::FloodSequence::message(static_cast<std::uint32_t>(n));
    return {bytes.begin(), bytes.end()};
}

void BM_JackToStoresCpuPerMessage(benchmark::State& state) {
    const auto perCycle = static_cast<int>(state.range(0));
    const int messages = perCycle * cycles;
    JackServerProcess server(JackServerProcess::uniqueName("torvane-engine-cost"));
    if (!server.running()) {
        state.SkipWithError(server.refusal().empty() ? "jackd could not be started" : server.refusal().c_str());
        return;
    }
    auto service = JackMidiService::open("Torvane Client", server.name());
    JackTestPeer peer("Cost Peer", {{"out"}, {}}, server.name());
    if (!service || !peer.isOpen()) {
        state.SkipWithError("no JACK client");
        return;
    }
    peer.setMessagesPerCycle(static_cast<std::uint32_t>(perCycle));
    ThreadScheduler scheduler;
    CallerSerialExecutor dispatch; // as in the application: parsed on the service thread
    InMemoryUserDefaults defaults;
    std::unique_ptr<MIDIManager> engine;
    const bool connected = runOnScheduler(scheduler, [&] {
        engine = std::make_unique<MIDIManager>(
            MIDIManagerServices{scheduler, dispatch, *service, defaults, SystemWallClock::shared()});
        for (const MIDIInputSource& source : engine->inputSources.get()) {
            if (source.name == peer.outputName(0)) {
                engine->setInputSelection(source.id);
                engine->applyInputSelection();
            }
        }
        return engine->connectedEndpoints().size() == 1;
    });
    if (!connected) {
        state.SkipWithError("could not monitor the peer");
        runOnScheduler(scheduler, [&] { engine.reset(); });
        return;
    }
    // A program change ends the stream: the stream itself has none.
    const std::vector<std::uint8_t> last = {0xCF, 0x7F};
    const auto lastIsLogged = [&] {
        return runOnScheduler(scheduler, [&] {
            const MIDIEventLog log = engine->globalLog().storage();
            return !log.empty() && std::vector<std::uint8_t>(log.back().rawBytes.begin(), log.back().rawBytes.end()) == last;
        });
    };

    // What the same polling costs without messages, per second.
    std::this_thread::sleep_for(200ms);
    const auto idleStart = std::chrono::steady_clock::now();
    const double idleCpuStart = processCpuSeconds();
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(pollInterval);
        (void)lastIsLogged();
    }
    const double idleCpuPerSecond =
        (processCpuSeconds() - idleCpuStart) / std::chrono::duration<double>(std::chrono::steady_clock::now() - idleStart).count();

    double cpuPerMessage = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        for (int n = 0; n <= messages; ++n) {
            if (!peer.send(0, n < messages ? message(n) : last)) {
                state.SkipWithError("the peer's queue is full");
                break;
            }
        }
        const auto deadline = start + 30s;
        while (!lastIsLogged() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(pollInterval);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuPerMessage = (processCpuSeconds() - cpuStart - idleCpuPerSecond * seconds) / messages;
    }
    runOnScheduler(scheduler, [&] { engine.reset(); });
    state.counters["messages_per_second"] = messages / seconds;
    state.counters["cpu_ns_per_message"] = cpuPerMessage * 1e9;
    state.counters["idle_cpu_percent"] = idleCpuPerSecond * 100;
}
// About 1,000, 10,000 and 100,000 messages a second.
BENCHMARK(BM_JackToStoresCpuPerMessage)->Arg(3)->Arg(27)->Arg(267)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace torvane
