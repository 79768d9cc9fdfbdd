#pragma once

#include <jack/types.h>

#include "platform/time/WallClock.h"

namespace torvane::jack {

// A JACK time (jack_get_time, µs) and the wall time at that moment.
struct JackWallTime {
    jack_time_t jackMicros = 0;
    WallTime wall;

    // The wall time of another JACK time.
    WallTime wallTimeOf(jack_time_t micros) const {
        return wall + (static_cast<double>(micros) - static_cast<double>(jackMicros)) / 1e6;
    }
};

// Reads both clocks at (nearly) one moment. The wall clock is read between two readings of JACK's,
// and the pair whose JACK readings lie closest together is kept: a thread preempted between two
// plain readings would shift every time converted with them by as long as it waited, which on a
// busy machine is milliseconds. Never blocks.
JackWallTime readJackAndWallTime(const WallClock& wallClock = SystemWallClock::shared());

} // namespace torvane::jack
