// The least a JACK MIDI monitor can cost: a client with one MIDI input port, "floor:in", whose
// process callback only counts the events that arrive, and nothing else (no thread, no window).
// Measured beside the application, it shows what the JACK server's cycles alone cost a client on
// this machine.
//   jack_floor_client
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

jack_port_t* in = nullptr;
std::atomic<std::uint64_t> received{0};
std::atomic<bool> running{true};

int process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(in, frames);
    if (buffer != nullptr) received.fetch_add(jack_midi_get_event_count(buffer), std::memory_order_relaxed);
    return 0;
}

} // namespace

int main() {
    jack_client_t* client = jack_client_open("floor", JackNoStartServer, nullptr);
    if (client == nullptr) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, process, nullptr);
    std::signal(SIGINT, [](int) { running = false; });
    std::signal(SIGTERM, [](int) { running = false; });
    if (in == nullptr || jack_activate(client) != 0) {
        std::fprintf(stderr, "jack_floor_client: could not start\n");
        return 1;
    }
    while (running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    jack_deactivate(client);
    jack_client_close(client);
    std::printf("%llu messages received\n", static_cast<unsigned long long>(received.load()));
    return 0;
}
