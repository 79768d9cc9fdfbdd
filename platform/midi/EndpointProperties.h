#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/midi/MidiService.h"

namespace torvane {

// The integer properties of an endpoint of the JACK and ALSA backends: the unique id hashed from
// its stable name, always online, never private, MIDI 1.0. Text properties are nothing here.
std::optional<std::int32_t> endpointIntegerProperty(std::string_view stableName, MidiProperty property);

// A text property as the service hands it out: an empty text cannot be read.
std::optional<std::string> readableText(std::string text);

} // namespace torvane
