#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/measure_app/ClockWriter.h"

namespace torvane::testing {

// A JACK client of the tests that sends a sample-accurate MIDI clock from its port "out" (each tick
// at its exact frame), optionally with midi_flood's sequence over all sixteen channels beside it on
// the same port, from activation until it closes.
class JackClockSource {
public:
    JackClockSource(const std::string& name, double bpm, double floodPerSecond, const std::string& serverName = {});
    ~JackClockSource();
    JackClockSource(const JackClockSource&) = delete;
    JackClockSource& operator=(const JackClockSource&) = delete;

    bool isOpen() const { return client_ != nullptr; }
    std::string outputName() const;
    // The JACK time (µs) of each tick's frame so far, oldest first: when the sender meant it to
    // arrive, on the server's clock (jack_get_time).
    std::vector<jack_time_t> tickTimes() const;

private:
    static int process(jack_nframes_t frames, void* arg);

    static constexpr std::size_t tickCapacity = 8192;

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::optional<measure::ClockWriter> writer_;
    // Written by the process callback only; the count published after each entry.
    std::vector<jack_time_t> tickTimes_ = std::vector<jack_time_t>(tickCapacity);
    std::atomic<std::size_t> tickCount_{0};
};

} // namespace torvane::testing
