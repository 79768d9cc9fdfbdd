/*
 * Runs a JACK client that plays queued MIDI messages and records incoming ones. Each port has its
 * own lock-free ring holding records of a 32-bit size followed by that many bytes. For output, the
 * test thread writes records with send() and process() moves them into JACK's buffers; for input,
 * process() writes the records and drain() unpacks them into received_. The mutex guards only the
 * reading side of input, so the process callback never waits for a lock.
 */
#include "JackTestPeer.h"

#include <jack/midiport.h>

#include <algorithm>

#include "platform/midi/jack/JackPrettyName.h"

namespace torvane::testing {

namespace {

// A JACK ring holds one byte less than its size, so 1,048,575 bytes here: a three-byte message
// takes 7 with its size, which leaves room for 149,796 of them.
constexpr std::size_t ringBytes = 1 << 20;

// Peeks without consuming, so a caller can still leave the whole message for later. At least four
// bytes must be readable first.
std::uint32_t readSize(jack_ringbuffer_t* ring) {
    std::uint32_t size = 0;
    jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&size), sizeof size);
    return size;
}

} // namespace

// The server name is passed as a variadic argument, which JACK reads only when JackServerName is
// set. Without JackUseExactName, JACK may alter a name already taken, so clientName() asks the
// client for it.
jack_client_t* openTestClient(const std::string& name, const std::string& serverName) {
    jack_status_t status{};
    return serverName.empty()
               ? jack_client_open(name.c_str(), JackNoStartServer, &status)
               : jack_client_open(name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                  serverName.c_str());
}

JackTestPeer::JackTestPeer(const std::string& name, const Ports& ports, const std::string& serverName) {
    client_ = openTestClient(name, serverName);
    if (client_ == nullptr) return;
    const auto add = [&](std::vector<Port>& into, const std::string& portName, unsigned long flags) {
        jack_port_t* port = jack_port_register(client_, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
        // Port ids are reused, and a program that died may have left a name on this one.
        if (port != nullptr) jack::forgetPrettyName(client_, port);
        into.push_back({port, jack_ringbuffer_create(ringBytes)});
    };
    for (const auto& output : ports.outputs) add(outputs_, output, JackPortIsOutput);
    for (const auto& input : ports.inputs) add(inputs_, input, JackPortIsInput);
    // Done before activation: from then on process() walks the port vectors from JACK's thread
    // without a lock, so they must not grow or shrink.
    received_.resize(inputs_.size());
    jack_set_process_callback(client_, &process, this);
    // A client whose activation failed never runs a cycle: it plays and records nothing.
    if (jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

JackTestPeer::~JackTestPeer() {
    // The client must stop first, since process() uses the rings until it is deactivated.
    close();
    for (auto* ports : {&outputs_, &inputs_}) {
        for (Port& port : *ports) jack_ringbuffer_free(port.ring);
    }
}

void JackTestPeer::close() {
    if (client_ == nullptr) return;
    jack_deactivate(client_);
    jack_client_close(client_);
    client_ = nullptr;
}

std::string JackTestPeer::clientName() const { return client_ ? jack_get_client_name(client_) : ""; }
std::string JackTestPeer::outputName(std::size_t output) const { return jack_port_name(outputs_.at(output).port); }
std::string JackTestPeer::inputName(std::size_t input) const { return jack_port_name(inputs_.at(input).port); }

bool JackTestPeer::send(std::size_t output, const std::vector<std::uint8_t>& bytes) {
    jack_ringbuffer_t* ring = outputs_.at(output).ring;
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // Checks the room for size and bytes together, so that a full ring never gets half a record.
    if (jack_ringbuffer_write_space(ring) < sizeof size + size) return false;
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(bytes.data()), size);
    return true;
}

bool JackTestPeer::sendQueueEmpty(std::size_t output) const {
    return jack_ringbuffer_read_space(outputs_.at(output).ring) == 0;
}

int JackTestPeer::process(jack_nframes_t frames, void* arg) {
    auto& peer = *static_cast<JackTestPeer*>(arg);
    peer.cyclesRun_.fetch_add(1, std::memory_order_relaxed);
    for (Port& output : peer.outputs_) {
        void* buffer = jack_port_get_buffer(output.port, frames);
        jack_midi_clear_buffer(buffer);
        // A setting of 0 counts as 1, so the queue still moves.
        const std::uint32_t perCycle = std::max<std::uint32_t>(1, peer.messagesPerCycle_.load(std::memory_order_relaxed));
        for (std::uint32_t index = 0; index < perCycle; ++index) {
            const std::size_t available = jack_ringbuffer_read_space(output.ring);
            if (available < sizeof(std::uint32_t)) break;
            const std::uint32_t size = readSize(output.ring);
            // send() writes the size and the bytes in two steps, and a cycle may fall between
            // them; the message then waits for the next one.
            if (available < sizeof size + size) break;
            // With 64 messages a cycle of 128 frames, indexes 0, 1 and 63 get frames 0, 2 and 126.
            // Frames never decrease, as JACK requires of events in a buffer, and stay below the
            // cycle's length.
            const auto frame = static_cast<jack_nframes_t>(std::uint64_t{index} * frames / perCycle);
            jack_midi_data_t* data = jack_midi_event_reserve(buffer, frame, size);
            if (data == nullptr) break; // full: the rest goes next cycle
            jack_ringbuffer_read_advance(output.ring, sizeof size);
            jack_ringbuffer_read(output.ring, reinterpret_cast<char*>(data), size);
        }
    }
    for (Port& input : peer.inputs_) {
        void* buffer = jack_port_get_buffer(input.port, frames);
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        for (std::uint32_t index = 0; index < count; ++index) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, index) != 0) continue;
            const auto size = static_cast<std::uint32_t>(event.size);
            // When the test leaves the ring undrained until it is full, the event is dropped
            // whole, which keeps the records readable.
            if (jack_ringbuffer_write_space(input.ring) < sizeof size + size) continue;
            jack_ringbuffer_write(input.ring, reinterpret_cast<const char*>(&size), sizeof size);
            jack_ringbuffer_write(input.ring, reinterpret_cast<const char*>(event.buffer), size);
        }
    }
    return 0;
}

// The caller holds receivedMutex_: the ring allows one reader at a time, and received_ changes
// here.
void JackTestPeer::drain(std::size_t input) {
    jack_ringbuffer_t* ring = inputs_.at(input).ring;
    while (jack_ringbuffer_read_space(ring) >= sizeof(std::uint32_t)) {
        const std::uint32_t size = readSize(ring);
        if (jack_ringbuffer_read_space(ring) < sizeof size + size) break;
        jack_ringbuffer_read_advance(ring, sizeof size);
        std::vector<std::uint8_t> bytes(size);
        jack_ringbuffer_read(ring, reinterpret_cast<char*>(bytes.data()), size);
        received_[input].push_back(std::move(bytes));
    }
}

bool JackTestPeer::connectOutput(std::size_t output, const std::string& destination) {
    if (jack_connect(client_, outputName(output).c_str(), destination.c_str()) != 0) return false;
    return eventually([&] { return jack_port_connected_to(outputs_.at(output).port, destination.c_str()) != 0; });
}

std::vector<std::string> JackTestPeer::connectionsOfOutput(std::size_t output) const {
    std::vector<std::string> names;
    const char** connections = jack_port_get_all_connections(client_, outputs_.at(output).port);
    for (const char** name = connections; name && *name; ++name) names.push_back(*name);
    jack_free(static_cast<void*>(connections));
    return names;
}

// Returns a copy of everything since the start; reading does not clear it.
std::vector<std::vector<std::uint8_t>> JackTestPeer::received(std::size_t input) {
    std::lock_guard lock(receivedMutex_);
    drain(input);
    return received_[input];
}

bool JackTestPeer::waitForReceived(std::size_t input, std::size_t count, std::chrono::milliseconds timeout) {
    return eventually(
        [&] {
            // Locked anew for each poll, so other threads can call received() during the wait.
            std::lock_guard lock(receivedMutex_);
            drain(input);
            return received_[input].size() >= count;
        },
        timeout);
}

} // namespace torvane::testing
