#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torvane::jack {

// Written into the input ring by the process callback for every incoming event, followed by the
// event's bytes.
struct InputRecord {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::uint32_t size = 0;
    std::uint32_t reserved = 0;
    std::uint64_t frameMicros = 0; // JACK time (µs) of the event's frame
};

// Written into the output ring for every packet to send, followed by its bytes.
struct OutputRecord {
    std::uint32_t slot = 0;
    std::uint32_t size = 0;
};

// Test seam: functions called on entry to and exit from every process callback (on the real-time
// thread). Tests use them to count allocations and locks made inside the callback.
void setProcessHooks(void (*enter)(), void (*leave)());

// The part of the JACK backend that runs in the process callback, and the lock-free structures it
// shares with the rest of the backend. The callback only copies: events of every input slot's
// port into the input ring, queued output records into the buffers of the output slots' ports.
// It never locks, allocates or blocks; it posts a semaphore when it wrote input.
//
// Slots are fixed arrays of atomic port pointers, so the control side can add and clear ports
// while the callback runs. A slot's generation changes whenever its connection changes; input
// records carry it, so the service thread can drop what arrived for an earlier connection.
class ProcessBridge {
public:
    static constexpr std::size_t inputSlotCapacity = 512;
    static constexpr std::size_t outputSlotCapacity = 256;

    ProcessBridge(std::size_t inputRingBytes, std::size_t outputRingBytes);
    ~ProcessBridge();
    ProcessBridge(const ProcessBridge&) = delete;
    ProcessBridge& operator=(const ProcessBridge&) = delete;

    // The JACK process callback; arg is the bridge. The client must be set before activation.
    static int process(jack_nframes_t frames, void* arg);
    void setClient(jack_client_t* client) { client_ = client; }

    // Control side, from one non-real-time thread at a time.
    void setInputPort(std::size_t slot, jack_port_t* port);
    void setOutputPort(std::size_t slot, jack_port_t* port);
    std::uint32_t advanceGeneration(std::size_t slot);
    std::uint32_t generation(std::size_t slot) const;
    // Waits until every process cycle that began before this call has ended, so a port cleared
    // before it is no longer touched. False when that did not happen within the timeout.
    bool waitForCyclesToEnd(std::chrono::milliseconds timeout) const;

    // Producer side of the output ring, one thread at a time. False when there is no room now.
    bool queueOutput(std::size_t slot, std::span<const std::uint8_t> bytes);

    // Consumer side of the input ring, the service thread only: calls onEvent(record, bytes) for
    // each complete record, in arrival order.
    template <typename OnEvent>
    void drainInput(OnEvent&& onEvent);

    // Waits for the callback to post input (or for wake()); false on timeout.
    bool waitForInput(std::chrono::milliseconds timeout);
    // Waits for the callback to post input (or for wake()), however long that takes.
    void waitForInput();
    void wake();
    // Forgets the posts made so far, so that the next wait waits for a new one.
    void clearPosts();
    // Input is waiting in the ring.
    bool hasInput() const { return jack_ringbuffer_read_space(input_) > 0; }

    std::uint64_t droppedInputEvents() const { return droppedInput_.load(std::memory_order_relaxed); }
    std::uint64_t droppedOutputEvents() const { return droppedOutput_.load(std::memory_order_relaxed); }

private:
    struct Slot {
        std::atomic<jack_port_t*> port{nullptr};
        std::atomic<std::uint32_t> generation{0};
    };

    void readInputs(jack_nframes_t frames);
    void writeOutputs(jack_nframes_t frames);
    static void raiseHighWater(std::atomic<std::size_t>& highWater, std::size_t slot);

    jack_client_t* client_ = nullptr;
    jack_ringbuffer_t* input_ = nullptr;
    jack_ringbuffer_t* output_ = nullptr;
    sem_t inputPosted_;
    std::array<Slot, inputSlotCapacity> inputSlots_;
    std::array<Slot, outputSlotCapacity> outputSlots_;
    std::atomic<std::size_t> inputSlotsUsed_{0};
    std::atomic<std::size_t> outputSlotsUsed_{0};
    // Buffers of the output ports during one cycle; touched only by the callback.
    std::array<void*, outputSlotCapacity> cycleOutputBuffers_{};
    std::atomic<std::uint64_t> cyclesStarted_{0};
    std::atomic<std::uint64_t> cyclesFinished_{0};
    std::atomic<std::uint64_t> droppedInput_{0};
    std::atomic<std::uint64_t> droppedOutput_{0};
    std::vector<std::uint8_t> drainScratch_;
};

template <typename OnEvent>
void ProcessBridge::drainInput(OnEvent&& onEvent) {
    InputRecord record;
    while (jack_ringbuffer_read_space(input_) >= sizeof record) {
        jack_ringbuffer_peek(input_, reinterpret_cast<char*>(&record), sizeof record);
        if (jack_ringbuffer_read_space(input_) < sizeof record + record.size) return;
        jack_ringbuffer_read_advance(input_, sizeof record);
        drainScratch_.resize(record.size);
        jack_ringbuffer_read(input_, reinterpret_cast<char*>(drainScratch_.data()), record.size);
        onEvent(record, std::span<const std::uint8_t>(drainScratch_));
    }
}

} // namespace torvane::jack
