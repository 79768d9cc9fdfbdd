#include "platform/midi/jack/JackWallTime.h"

#include <jack/jack.h>

namespace torvane::jack {

namespace {

// Readings this close together were not interrupted.
constexpr jack_time_t closeEnoughMicros = 20;
// A thread preempted at every attempt takes the closest pair it got.
constexpr int attempts = 8;

} // namespace

JackWallTime readJackAndWallTime(const WallClock& wallClock) {
    JackWallTime best;
    jack_time_t bestGap = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const jack_time_t before = jack_get_time();
        const WallTime wall = wallClock.now();
        const jack_time_t after = jack_get_time();
        const jack_time_t gap = after - before;
        if (attempt == 0 || gap < bestGap) {
            best = {before + gap / 2, wall};
            bestGap = gap;
        }
        if (bestGap <= closeEnoughMicros) break;
    }
    return best;
}

} // namespace torvane::jack
