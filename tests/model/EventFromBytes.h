#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/MIDIEvent.h"

namespace torvane::testing {

// The event that these bytes (one whole message) make.
inline MIDIEvent message(std::initializer_list<std::uint8_t> bytes) {
    return *MIDIEvent::fromBytes(MIDIBytes(bytes), WallTime{});
}

} // namespace torvane::testing
