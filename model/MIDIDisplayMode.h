#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/RawValueLookup.h"

namespace torvane {

// Which text the stream log, the copied log and the text export show for an event.
enum class MIDIDisplayMode : std::uint8_t {
    humanReadable,  // the long readable text
    rawHex,         // the hex text
    hybrid,         // the long readable text, four spaces, then the hex text in brackets
};

inline constexpr std::array<MIDIDisplayMode, 3> allMIDIDisplayModes = {
    MIDIDisplayMode::humanReadable, MIDIDisplayMode::rawHex, MIDIDisplayMode::hybrid};

// The stored form of a mode.
constexpr std::string_view rawValue(MIDIDisplayMode mode) {
    switch (mode) {
    case MIDIDisplayMode::humanReadable: return "Readable";
    case MIDIDisplayMode::rawHex: return "Hex";
    case MIDIDisplayMode::hybrid: return "Hybrid";
    }
    return "Readable";
}

constexpr std::optional<MIDIDisplayMode> midiDisplayModeFromRawValue(std::string_view raw) {
    return caseWithRawValue(allMIDIDisplayModes, raw);
}

} // namespace torvane
