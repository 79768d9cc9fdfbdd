#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"

namespace torvane {
namespace {

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Enqueue alone: batches of 4,096 messages; the dequeue that empties the ring is not timed.
void BM_HostQueueEnqueue(benchmark::State& state) {
    ZKWHostMIDIEventQueue* queue = ZKWHostMIDIEventQueueCreate();
    std::vector<ZKWHostMIDIQueuedEvent> drain(ZKWHostMIDIEventQueueCapacity);
    constexpr int batch = ZKWHostMIDIEventQueueCapacity;
    std::int64_t sample = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            benchmark::DoNotOptimize(
                ZKWHostMIDIEventQueueEnqueue(queue, 1.0, ++sample, 0, 3, 0x90, 60, 100));
        }
        state.PauseTiming();
        ZKWHostMIDIEventQueueDequeue(queue, drain.data(), drain.size());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    ZKWHostMIDIEventQueueDestroy(queue);
}
BENCHMARK(BM_HostQueueEnqueue);

// A producer thread and a consumer thread move messages through the queue as fast as they can;
// the rate counts messages that came out.
void BM_HostQueueProducerConsumer(benchmark::State& state) {
    constexpr std::int64_t messages = 2'000'000;
    std::uint64_t total = 0;
    for (auto _ : state) {
        ZKWHostMIDIEventQueue* queue = ZKWHostMIDIEventQueueCreate();
        std::thread producer([queue] {
            for (std::int64_t n = 0; n < messages;) {
                if (ZKWHostMIDIEventQueueEnqueue(queue, 1.0, n, 0, 3, 0x90, 60, 100)) {
                    ++n;
                }
            }
        });
        std::vector<ZKWHostMIDIQueuedEvent> drain(512);
        std::int64_t received = 0;
        while (received < messages) {
            const auto count = ZKWHostMIDIEventQueueDequeue(queue, drain.data(), drain.size());
            received += static_cast<std::int64_t>(count);
            if (count < drain.size()) {
                // Like the real consumer, which drains in bulk on a timer: let a batch build up
                // instead of pulling the producer's cache lines over for every message.
                for (int spin = 0; spin < 256; ++spin) {
                    cpuRelax();
                }
            }
        }
        producer.join();
        total += static_cast<std::uint64_t>(received);
        ZKWHostMIDIEventQueueDestroy(queue);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_HostQueueProducerConsumer)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane
