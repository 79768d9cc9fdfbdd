#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/MIDIEndpoints.h"
#include "platform/midi/MidiService.h"

namespace torvane {

// Reading the MIDI service's sources and destinations into the engine's records. Every property
// that cannot be read takes a fallback, so listing never fails.

// The name of the engine's own virtual destination; destinations of this name are never listed.
inline constexpr std::string_view virtualDestinationName = "Torvane";

// Substitute ids of endpoints without a readable unique id lie in 0x60000000...0x6FFFFFFF.
std::int32_t substituteSourceID(MidiObjectRef endpoint);

// A text property; nothing for reference 0, an unreadable property or empty text.
std::optional<std::string> readStringProperty(const MidiService& service, MidiObjectRef object,
                                              MidiProperty property);

// The display name, else the fallback word, a blank and the reference in decimal.
std::string endpointDisplayName(const MidiService& service, MidiObjectRef endpoint, std::string_view fallbackWord);

MIDIInputSource makeInputSource(const MidiService& service, MidiObjectRef endpoint);

// Every source in the service's order (references of 0 skipped).
std::vector<MIDIInputSource> listInputSources(const MidiService& service);

// Every destination in the service's order except those named like the engine's own.
std::vector<MIDIOutputDestination> listOutputDestinations(const MidiService& service);

} // namespace torvane
