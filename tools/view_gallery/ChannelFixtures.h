#pragma once

#include <cstdint>
#include <initializer_list>

#include "app/engine/WatchedCCDisplayStore.h"
#include "model/ChannelState.h"
#include "model/MIDIControllerDefinition.h"

namespace torvane::fixtures {

// Channel states as a musician's playing leaves them, for the gallery, tests and benchmarks. All
// times are relative to `now`.
inline constexpr WallTime now{760'000'000.0};

// Applies one channel message (status with the channel's nibble) at `at`.
void play(ChannelState& channel, std::initializer_list<std::uint8_t> bytes, WallTime at = now);

ChannelState empty(std::int64_t channel);
// Played a moment ago: a released note, programs 5 (current), 3, 1, a bend, pressure, ten controllers
// and at least 50 events.
ChannelState busy(std::int64_t channel);
// Three notes held (C4, E4, G4; G4 newest), played a moment ago.
ChannelState held(std::int64_t channel);
// A released note and a program, ten seconds ago.
ChannelState idle(std::int64_t channel);

// Ten watched controllers: 1, 2, 7, 10, 11, 64, 71, 74, 91, 93.
std::vector<MIDIControllerDefinition> tenControllers();
// Published values for those controllers.
ControllerValues controllerValues();

} // namespace torvane::fixtures
