#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "audiounit/engine/RenderCore.h"

namespace torvane {
namespace {

struct CountingOutput {
    std::uint64_t panicMessages = 0;
    std::uint64_t hostMessages = 0;
    bool send(std::int64_t, std::uint8_t, std::span<const std::uint8_t> bytes) {
        (bytes[0] & 0xF0) == 0xB0 || (bytes[0] & 0xF0) == 0xE0 ? ++panicMessages : ++hostMessages;
        return true;
    }
};

// A wall clock that the render thread moves with the samples it renders, as if rendering in real
// time (the test renders far faster, and the time stamps follow the wall clock within a second).
class RenderedTimeClock final : public WallClock {
public:
    WallTime now() const override { return WallTime{seconds.load(std::memory_order_relaxed)}; }
    std::atomic<double> seconds{800'000'000.0};
};

// The render thread renders and takes panic requests while the user interface asks for panics
// and the message thread drains and parses: every stored message is drained exactly once and in
// order, and no panic request is lost or sent twice beyond the cap of four waiting.
TEST(RenderCoreStress, RenderPanicAndDrainRunTogether) {
    AUv3HostMIDIEventBridge bridge;
    RenderedTimeClock clock;
    RenderCore core(bridge, clock);
    constexpr int blocks = 20'000;
    std::atomic<bool> rendering{true};
    std::atomic<std::uint64_t> requests{0};

    std::thread userInterface([&] {
        while (rendering.load(std::memory_order_acquire)) {
            core.requestPanic();
            requests.fetch_add(1, std::memory_order_relaxed);
            std::this_thread::yield();
        }
    });

    std::uint64_t sequencesTaken = 0;
    CountingOutput output;
    std::thread render([&] {
        std::array<std::uint8_t, 3> note{0x90, 0, 100};
        const std::vector<HostMIDIEvent> events = {{0, 0, std::span<const std::uint8_t>(note)}};
        RenderBlock block{0, 64, 48000.0};
        // Rendering all blocks can take less time than starting a thread: begin once a request waits.
        while (requests.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
        for (int i = 0; i < blocks; ++i) {
            const int panic = core.takePendingPanicRequests();
            sequencesTaken += static_cast<std::uint64_t>(panic);
            core.render(block, panic, events, output);
            block.startSample = *block.startSample + block.frameCount;
            clock.seconds.store(clock.seconds.load(std::memory_order_relaxed) + 64.0 / 48000.0, std::memory_order_relaxed);
        }
        rendering.store(false, std::memory_order_release);
    });

    std::vector<MIDIEvent> drained;
    while (rendering.load(std::memory_order_acquire)) {
        auto events = bridge.drainEvents();
        drained.insert(drained.end(), events.begin(), events.end());
    }
    render.join();
    userInterface.join();
    for (auto events = bridge.drainEvents(); !events.empty(); events = bridge.drainEvents()) {
        drained.insert(drained.end(), events.begin(), events.end());
    }

    const auto stats = ZKWHostMIDIEventQueueGetStatistics(bridge.queue());
    EXPECT_EQ(stats.received, static_cast<std::uint64_t>(blocks));
    EXPECT_EQ(drained.size() + stats.dropped, stats.received);
    EXPECT_EQ(stats.decoded, drained.size());
    EXPECT_EQ(stats.passedThrough, static_cast<std::uint64_t>(blocks));
    for (std::size_t i = 1; i < drained.size(); ++i) {
        ASSERT_LE(drained[i - 1].timestamp, drained[i].timestamp);
    }
    const auto pending = static_cast<std::uint64_t>(core.takePendingPanicRequests());
    EXPECT_EQ(output.panicMessages, sequencesTaken * midiPanicMessages.size());
    EXPECT_LE(sequencesTaken + pending, requests.load());
    EXPECT_GT(sequencesTaken, 0u);
}

} // namespace
} // namespace torvane
