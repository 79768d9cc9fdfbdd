/*
 * Moves MIDI events between JACK's process callback and ordinary threads through two ring buffers,
 * each event being a fixed-size record followed by its bytes. A cycle copies the input ports into
 * the input ring, posts a semaphore if it wrote something, then empties the output ring into the
 * output ports. Ports are swapped through atomic slot pointers while cycles run. To retire one,
 * store null in its slot, then call waitForCyclesToEnd before touching the port itself.
 */
#include "platform/midi/jack/JackProcessBridge.h"

#include <jack/midiport.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <thread>

namespace torvane::jack {

namespace {

std::atomic<void (*)()> enterHook{nullptr};
std::atomic<void (*)()> leaveHook{nullptr};

// sem_timedwait wants an absolute CLOCK_REALTIME time with tv_nsec below one second. At
// 900,000,000 ns, a 200 ms timeout makes 1,100,000,000, so one second is carried and 100,000,000
// ns stay.
timespec deadlineAfter(std::chrono::milliseconds timeout) {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    const auto nanoseconds = deadline.tv_nsec + std::chrono::nanoseconds(timeout).count();
    deadline.tv_sec += static_cast<time_t>(nanoseconds / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    return deadline;
}

} // namespace

// Both hooks run on the process thread, outside the span the cycle counters cover; null turns a
// hook off.
void setProcessHooks(void (*enter)(), void (*leave)()) {
    enterHook.store(enter, std::memory_order_release);
    leaveHook.store(leave, std::memory_order_release);
}

ProcessBridge::ProcessBridge(std::size_t inputRingBytes, std::size_t outputRingBytes)
    : input_(jack_ringbuffer_create(inputRingBytes)), output_(jack_ringbuffer_create(outputRingBytes)) {
    // Locked into memory so the callback never takes a page fault on them.
    jack_ringbuffer_mlock(input_);
    jack_ringbuffer_mlock(output_);
    sem_init(&inputPosted_, 0, 0);
}

ProcessBridge::~ProcessBridge() {
    sem_destroy(&inputPosted_);
    jack_ringbuffer_free(input_);
    jack_ringbuffer_free(output_);
}

int ProcessBridge::process(jack_nframes_t frames, void* arg) {
    auto& bridge = *static_cast<ProcessBridge*>(arg);
    if (auto enter = enterHook.load(std::memory_order_acquire)) enter();
    // Counted before the cycle loads a port pointer, and cyclesFinished_ after its last use of
    // one. waitForCyclesToEnd depends on this order.
    bridge.cyclesStarted_.fetch_add(1, std::memory_order_seq_cst);
    bridge.readInputs(frames);
    bridge.writeOutputs(frames);
    bridge.cyclesFinished_.fetch_add(1, std::memory_order_seq_cst);
    if (auto leave = leaveHook.load(std::memory_order_acquire)) leave();
    return 0;
}

void ProcessBridge::readInputs(jack_nframes_t frames) {
    // The cycle's times are read once the first event shows up: most cycles bring nothing.
    bool timed = false;
    jack_time_t cycleStart = 0;
    double microsPerFrame = 0;
    const auto timeCycle = [&] {
        timed = true;
        jack_nframes_t cycleFrame = 0;
        jack_time_t nextCycleStart = 0;
        float periodMicros = 0;
        if (jack_get_cycle_times(client_, &cycleFrame, &cycleStart, &nextCycleStart, &periodMicros) == 0 &&
            nextCycleStart > cycleStart && frames > 0) {
            // For example, 256 frames in 5333 µs give about 20.83 µs a frame, so an event at frame
            // 100 is stamped 2083 µs after the cycle's start.
            microsPerFrame = static_cast<double>(nextCycleStart - cycleStart) / frames;
        } else {
            // microsPerFrame stays 0 here, so all events of this cycle get the same time.
            cycleStart = jack_get_time();
        }
    };

    bool wrote = false;
    const std::size_t slots = inputSlotsUsed_.load(std::memory_order_acquire);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        jack_port_t* port = inputSlots_[slot].port.load(std::memory_order_seq_cst);
        if (port == nullptr) continue;
        void* buffer = jack_port_get_buffer(port, frames);
        const std::uint32_t count = buffer ? jack_midi_get_event_count(buffer) : 0;
        if (count == 0) continue;
        if (!timed) timeCycle();
        // Travels in each record, so that events queued before an advanceGeneration can be told
        // from those read after it.
        const std::uint32_t generation = inputSlots_[slot].generation.load(std::memory_order_acquire);
        for (std::uint32_t index = 0; index < count; ++index) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, index) != 0 || event.size == 0) continue;
            const InputRecord record{static_cast<std::uint32_t>(slot), generation, static_cast<std::uint32_t>(event.size), 0,
                                     cycleStart + static_cast<jack_time_t>(std::lround(event.time * microsPerFrame))};
            // Record and bytes go in together or not at all, which keeps the ring readable record
            // by record. A smaller event later in the cycle may still fit.
            if (jack_ringbuffer_write_space(input_) < sizeof record + event.size) {
                droppedInput_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            jack_ringbuffer_write(input_, reinterpret_cast<const char*>(&record), sizeof record);
            jack_ringbuffer_write(input_, reinterpret_cast<const char*>(event.buffer), event.size);
            wrote = true;
        }
    }
    // One post covers the whole cycle, so whoever wakes has to read until the ring is empty, not
    // one event per post.
    if (wrote) sem_post(&inputPosted_);
}

void ProcessBridge::writeOutputs(jack_nframes_t frames) {
    const std::size_t slots = outputSlotsUsed_.load(std::memory_order_acquire);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        jack_port_t* port = outputSlots_[slot].port.load(std::memory_order_seq_cst);
        void* buffer = port ? jack_port_get_buffer(port, frames) : nullptr;
        // Needed every cycle, even with nothing to send: JACK requires a MIDI output buffer to be
        // cleared before it is written, and old events could otherwise go out again.
        if (buffer) jack_midi_clear_buffer(buffer);
        cycleOutputBuffers_[slot] = buffer;
    }

    OutputRecord record;
    while (jack_ringbuffer_read_space(output_) >= sizeof record) {
        jack_ringbuffer_peek(output_, reinterpret_cast<char*>(&record), sizeof record);
        // queueOutput writes the record and its bytes in two steps. A record whose bytes are not
        // all there was only peeked at, so it stays for the next cycle.
        if (jack_ringbuffer_read_space(output_) < sizeof record + record.size) break;
        void* buffer = record.slot < slots ? cycleOutputBuffers_[record.slot] : nullptr;
        // Stopping at a full port keeps the whole ring in order, so events for other ports behind
        // it wait too.
        if (buffer && jack_midi_max_event_size(buffer) < record.size) {
            // Full for this cycle: the rest waits for the next one, in order. An event that does
            // not fit even an empty buffer can never be sent.
            if (jack_midi_get_event_count(buffer) > 0) break;
            buffer = nullptr;
        }
        jack_ringbuffer_read_advance(output_, sizeof record);
        // Events go out at frame 0 of the cycle, in the order they were queued.
        jack_midi_data_t* data = buffer ? jack_midi_event_reserve(buffer, 0, record.size) : nullptr;
        if (data == nullptr) {
            // The bytes of a dropped event must be skipped as well, or the next read would take
            // them for a record.
            jack_ringbuffer_read_advance(output_, record.size);
            droppedOutput_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        jack_ringbuffer_read(output_, reinterpret_cast<char*>(data), record.size);
    }
}

// The mark only grows: using slot 3 raises it to at least 4, and cycles pass over null ports below
// it. A failed exchange reloads used, so the loop ends once another thread has raised the mark far
// enough.
void ProcessBridge::raiseHighWater(std::atomic<std::size_t>& highWater, std::size_t slot) {
    std::size_t used = highWater.load(std::memory_order_relaxed);
    while (used < slot + 1 && !highWater.compare_exchange_weak(used, slot + 1, std::memory_order_release)) {
    }
}

void ProcessBridge::setInputPort(std::size_t slot, jack_port_t* port) {
    // Stored before the mark is raised, so a cycle that sees the new mark also sees the port. A
    // slot out of range throws.
    inputSlots_.at(slot).port.store(port, std::memory_order_seq_cst);
    raiseHighWater(inputSlotsUsed_, slot);
}

void ProcessBridge::setOutputPort(std::size_t slot, jack_port_t* port) {
    outputSlots_.at(slot).port.store(port, std::memory_order_seq_cst);
    raiseHighWater(outputSlotsUsed_, slot);
}

std::uint32_t ProcessBridge::advanceGeneration(std::size_t slot) {
    return inputSlots_.at(slot).generation.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::uint32_t ProcessBridge::generation(std::size_t slot) const {
    return inputSlots_.at(slot).generation.load(std::memory_order_acquire);
}

// Waits only for cycles already begun: with 8 started and 7 finished it waits for the eighth, not
// for a ninth. That is enough if the slot was emptied beforehand, since later cycles load null.
// False means the timeout passed with a cycle still unfinished, so the port may still be in use.
bool ProcessBridge::waitForCyclesToEnd(std::chrono::milliseconds timeout) const {
    const std::uint64_t begun = cyclesStarted_.load(std::memory_order_seq_cst);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (cyclesFinished_.load(std::memory_order_seq_cst) < begun) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The ring allows one writer at a time, so callers must take turns. False means too little space
// and nothing written.
bool ProcessBridge::queueOutput(std::size_t slot, std::span<const std::uint8_t> bytes) {
    const OutputRecord record{static_cast<std::uint32_t>(slot), static_cast<std::uint32_t>(bytes.size())};
    if (jack_ringbuffer_write_space(output_) < sizeof record + bytes.size()) return false;
    jack_ringbuffer_write(output_, reinterpret_cast<const char*>(&record), sizeof record);
    jack_ringbuffer_write(output_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

bool ProcessBridge::waitForInput(std::chrono::milliseconds timeout) {
    const timespec deadline = deadlineAfter(timeout);
    while (sem_timedwait(&inputPosted_, &deadline) != 0) {
        // A signal only restarts the wait, and the absolute deadline keeps it from growing longer.
        if (errno != EINTR) return false;
    }
    return true;
}

void ProcessBridge::waitForInput() {
    while (sem_wait(&inputPosted_) != 0 && errno == EINTR) {
    }
}

// Shares the semaphore with input, so a wait can end with the ring empty.
void ProcessBridge::wake() { sem_post(&inputPosted_); }

// Drops posts, not events. Call it before reading the ring: a post cleared afterwards could belong
// to events not yet read.
void ProcessBridge::clearPosts() {
    while (sem_trywait(&inputPosted_) == 0) {
    }
}

} // namespace torvane::jack
