#pragma once

#include <cstddef>
#include <vector>

#include "model/MIDIEvent.h"

namespace torvane::bench {

// What a host sends a monitor during playback, as parsed events: notes, controllers, bends and
// pressure on four channels, program changes, MIDI clock at 120 beats per minute, and now and then
// a transport message or a short system-exclusive message. Time stamps rise by a millisecond.
std::vector<MIDIEvent> hostMIDIStream(std::size_t count, WallTime from);

} // namespace torvane::bench
