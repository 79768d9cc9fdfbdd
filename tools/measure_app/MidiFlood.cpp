// A JACK client that sends MIDI at a steady rate over all sixteen channels, or with --channel
// over that one alone (notes on and off and controllers, in turn), from its port "flood:out" to
// the given input ports, until stopped.
//   midi_flood <messages per second> [--channel 1...16] [input port...]
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tools/measure_app/FloodSequence.h"

namespace {

jack_port_t* out = nullptr;
double messagesPerFrame = 0;
double owed = 0;
std::uint32_t counter = 0;
int onlyChannel = -1;  // 0...15, or every channel
std::atomic<bool> running{true};

int process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(out, frames);
    jack_midi_clear_buffer(buffer);
    if (!running) return 0;
    owed += messagesPerFrame * frames;
    const auto due = static_cast<std::uint32_t>(owed);
    owed -= due;
    for (std::uint32_t i = 0; i < due; ++i) {
        const std::uint32_t n = counter++;
        auto message = torvane::measure::FloodSequence::message(n);
        if (onlyChannel >= 0) message[0] = static_cast<std::uint8_t>((message[0] & 0xF0) | onlyChannel);
        jack_midi_event_write(buffer, static_cast<jack_nframes_t>(i * frames / due), message.data(), 3);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: midi_flood <messages per second> [--channel 1...16] [input port...]\n");
        return 2;
    }
    jack_client_t* client = jack_client_open("flood", JackNoStartServer, nullptr);
    if (client == nullptr) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    messagesPerFrame = std::atof(argv[1]) / jack_get_sample_rate(client);
    jack_set_process_callback(client, process, nullptr);
    std::signal(SIGINT, [](int) { running = false; });
    std::signal(SIGTERM, [](int) { running = false; });
    int firstPort = 2;
    if (argc > 3 && std::string(argv[2]) == "--channel") {
        onlyChannel = std::atoi(argv[3]) - 1;
        if (onlyChannel < 0 || onlyChannel > 15) {
            std::fprintf(stderr, "midi_flood: the channel is 1 to 16\n");
            return 2;
        }
        firstPort = 4;
    }
    jack_activate(client);
    for (int i = firstPort; i < argc; ++i) jack_connect(client, jack_port_name(out), argv[i]);
    while (running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The cycles before the stop reach the clients downstream in full; a cycle cut short by the
    // deactivation might not, and would count messages that never arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    jack_deactivate(client);
    jack_client_close(client);
    std::printf("%u messages sent\n", counter);
    return 0;
}
