#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/measure_app/FloodSequence.h"

namespace torvane::measure {

// A sample-accurate MIDI clock written into a JACK MIDI output port, cycle by cycle: tick n (F8) at
// frame round(n × framesPerTick) after the clock's first cycle, 24 ticks a quarter note, however late
// each cycle runs. Beside it, optionally, midi_flood's sequence at a steady rate, spread evenly over
// each cycle's frames. For a process callback: it neither allocates nor locks.
class ClockWriter {
public:
    ClockWriter(double bpm, double sampleRate, double floodPerSecond = 0)
        : framesPerTick_(sampleRate * 60.0 / (bpm * 24.0)), floodPerFrame_(floodPerSecond / sampleRate) {}

    // One cycle: `firstFrame` is the cycle's frame time (jack_last_frame_time), `buffer` the output
    // port's buffer for its `frames` frames (cleared here). Ticks due in cycles this client missed
    // leave late, at the cycle's first frame, as a sequencer's would.
    void writeCycle(void* buffer, jack_nframes_t firstFrame, jack_nframes_t frames) {
        writeCycle(buffer, firstFrame, frames, [](jack_nframes_t) {});
    }
    // The same, calling onTick with the frame time of each tick written.
    template <typename OnTick>
    void writeCycle(void* buffer, jack_nframes_t firstFrame, jack_nframes_t frames, OnTick&& onTick) {
        jack_midi_clear_buffer(buffer);
        if (!started_) {
            started_ = true;
            origin_ = firstFrame;
        }
        const std::uint64_t cycleStart = static_cast<jack_nframes_t>(firstFrame - origin_);
        const std::uint64_t cycleEnd = cycleStart + frames;
        floodOwed_ += floodPerFrame_ * frames;
        const auto floodDue = static_cast<std::uint32_t>(floodOwed_);
        floodOwed_ -= floodDue;
        std::uint32_t flooded = 0;
        for (;;) {
            const bool tickDue = tickFrame(nextTick_) < cycleEnd;
            const bool floodLeft = flooded < floodDue;
            if (!tickDue && !floodLeft) break;
            const auto tickOffset =
                static_cast<jack_nframes_t>(tickDue ? std::max(tickFrame(nextTick_), cycleStart) - cycleStart : frames);
            const auto floodOffset = static_cast<jack_nframes_t>(floodLeft ? std::uint64_t{flooded} * frames / floodDue : frames);
            if (tickDue && tickOffset <= floodOffset) {
                const jack_midi_data_t tick = 0xF8;
                if (jack_midi_event_write(buffer, tickOffset, &tick, 1) == 0) onTick(firstFrame + tickOffset);
                ++nextTick_;
            } else {
                const auto message = FloodSequence::message(floodSent_++);
                jack_midi_event_write(buffer, floodOffset, message.data(), message.size());
                ++flooded;
            }
        }
    }

private:
    std::uint64_t tickFrame(std::uint64_t tick) const {
        return static_cast<std::uint64_t>(std::llround(static_cast<double>(tick) * framesPerTick_));
    }

    double framesPerTick_;
    double floodPerFrame_;
    bool started_ = false;
    jack_nframes_t origin_ = 0;
    std::uint64_t nextTick_ = 0;
    double floodOwed_ = 0;
    std::uint32_t floodSent_ = 0;
};

} // namespace torvane::measure
