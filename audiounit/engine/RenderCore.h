#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>

#include "audiounit/engine/AUv3HostMIDIEventBridge.h"
#include "audiounit/engine/MIDIPanic.h"
#include "audiounit/engine/RenderTiming.h"
#include "platform/time/WallClock.h"

namespace torvane {

// One MIDI message among the host's render events, with the sample time the host gave it.
struct HostMIDIEvent {
    std::int64_t sampleTime = 0;
    std::uint8_t cable = 0;
    std::span<const std::uint8_t> bytes;
};

// What the render path knows of the current render call.
struct RenderBlock {
    std::optional<std::int64_t> startSample;  // the buffer's first sample; unknown when absent
    std::int64_t frameCount = 0;
    double sampleRate = 0.0;
};

// Where the render path sends MIDI: send() returns whether the message went out.
template <class T>
concept MIDIOutput = requires(T& output, std::int64_t sampleTime, std::uint8_t cable,
                              std::span<const std::uint8_t> bytes) {
    { output.send(sampleTime, cable, bytes) } -> std::convertible_to<bool>;
};

// The plugin's render work without the plugin framework: pending panic first, then every host
// message of 1 to 3 bytes is time-stamped, queued for the monitor and passed through with the
// host's own sample time. Longer messages are ignored entirely. Real-time safe: no locks, no
// allocation, constant work per message.
class RenderCore {
public:
    explicit RenderCore(AUv3HostMIDIEventBridge& bridge, const WallClock& clock = SystemWallClock::shared())
        : bridge_(bridge), clock_(clock) {}

    // Any thread but the render thread: one more panic for the next render call. At most four
    // requests wait; more are absorbed.
    bool requestPanic();
    // Render thread: takes every waiting request (0 to 4).
    int takePendingPanicRequests() { return pendingPanicRequests_.exchange(0, std::memory_order_acq_rel); }
    // Render thread: hands back requests it could not serve in this render call (still at most four wait).
    void returnPanicRequests(int requests);

    // Any thread: the next render call times its messages from a fresh anchor (playback was
    // prepared or reset, so the sample timeline may have jumped).
    void requestFreshAnchor() { freshAnchorRequested_.store(true, std::memory_order_release); }
    int pendingPanicRequests() const { return pendingPanicRequests_.load(std::memory_order_acquire); }

    // Render thread: the 80-message panic sequence once per request, at sample time 0 on cable 0;
    // neither queued nor counted as passed through.
    template <MIDIOutput Output>
    void sendPanic(int requests, Output& output) const {
        for (int request = 0; request < requests; ++request) {
            for (const PanicMessage& message : midiPanicMessages) {
                (void)output.send(0, 0, std::span<const std::uint8_t>(message));
            }
        }
    }

    // Render thread: one host message.
    template <MIDIOutput Output>
    void processEvent(const RenderBlock& block, const HostMIDIEvent& event, Output& output) {
        const std::size_t length = event.bytes.size();
        if (length > 3) {
            return;
        }
        if (length > 0) {
            enqueue(block, event);
        }
        if (output.send(event.sampleTime, event.cable, event.bytes)) {
            ZKWHostMIDIEventQueueRecordPassedThrough(bridge_.queue());
        }
    }

    // Render thread: the whole MIDI part of one render call.
    template <class Events, MIDIOutput Output>
    void render(const RenderBlock& block, int panicRequests, const Events& events, Output& output) {
        if (freshAnchorRequested_.exchange(false, std::memory_order_acq_rel)) {
            bridge_.timestampAnchor() = {};
        }
        blockNow_.reset();  // the wall clock is read once per render call, at its first message
        sendPanic(panicRequests, output);
        for (const HostMIDIEvent& event : events) {
            processEvent(block, event, output);
        }
    }

    // Whether a message of this length reaches the MIDI output.
    static bool passesThrough(std::size_t length) { return length <= 3; }

private:
    void enqueue(const RenderBlock& block, const HostMIDIEvent& event);

    AUv3HostMIDIEventBridge& bridge_;
    const WallClock& clock_;
    std::atomic<int> pendingPanicRequests_{0};
    std::atomic<bool> freshAnchorRequested_{false};
    std::optional<double> blockNow_;  // render thread
};

} // namespace torvane
