// A JACK client that sends a sample-accurate MIDI clock (24 ticks a quarter note, each at its exact
// frame) from its port "clock:out", with --flood beside it midi_flood's sequence over all sixteen
// channels at that many messages a second, to the given input ports, until stopped. Then prints
// the tempo its ticks made on the server's clock.
//   midi_clock <beats per minute> [--flood <messages per second>] [input port...]
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "tools/measure_app/ClockWriter.h"

namespace {

jack_client_t* client = nullptr;
jack_port_t* out = nullptr;
std::optional<torvane::measure::ClockWriter> writer;
std::atomic<bool> running{true};

// The JACK times of the first and the latest tick, and the ticks in between.
std::atomic<jack_time_t> firstTickAt{0};
std::atomic<jack_time_t> latestTickAt{0};
std::atomic<std::uint64_t> ticks{0};

int process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(out, frames);
    if (!running) {
        jack_midi_clear_buffer(buffer);
        return 0;
    }
    writer->writeCycle(buffer, jack_last_frame_time(client), frames, [](jack_nframes_t frame) {
        const jack_time_t at = jack_frames_to_time(client, frame);
        if (ticks.fetch_add(1, std::memory_order_relaxed) == 0) firstTickAt = at;
        latestTickAt = at;
    });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const double bpm = argc > 1 ? std::atof(argv[1]) : 0;
    if (!(bpm >= 20 && bpm <= 300)) {
        std::fprintf(stderr, "usage: midi_clock <beats per minute, 20...300> [--flood <messages per second>] [input port...]\n");
        return 2;
    }
    double floodPerSecond = 0;
    int firstPort = 2;
    if (argc > 3 && std::string(argv[2]) == "--flood") {
        floodPerSecond = std::atof(argv[3]);
        firstPort = 4;
    }
    client = jack_client_open("clock", JackNoStartServer, nullptr);
    if (client == nullptr) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    writer.emplace(bpm, jack_get_sample_rate(client), floodPerSecond);
    jack_set_process_callback(client, process, nullptr);
    std::signal(SIGINT, [](int) { running = false; });
    std::signal(SIGTERM, [](int) { running = false; });
    jack_activate(client);
    for (int i = firstPort; i < argc; ++i) jack_connect(client, jack_port_name(out), argv[i]);
    while (running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    jack_deactivate(client);
    // The dummy driver's frames run slow on a busy machine (a late cycle is not made up): what the
    // clock's tempo was on the server's clock, which follows the system's.
    if (ticks > 1 && latestTickAt > firstTickAt) {
        const double seconds = static_cast<double>(latestTickAt - firstTickAt) / 1e6;
        std::printf("%llu ticks; %.2f BPM on the server's clock\n", static_cast<unsigned long long>(ticks.load()),
                    60.0 * static_cast<double>(ticks - 1) / (24.0 * seconds));
    }
    jack_client_close(client);
    return 0;
}
