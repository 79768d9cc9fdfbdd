#pragma once

#include <array>
#include <cstdint>

namespace torvane {

// The panic sequence sent through the plugin's MIDI output: for each channel 1...16, All Notes Off,
// All Sound Off, Reset All Controllers, sustain off and pitch bend centre, as separate messages.
using PanicMessage = std::array<std::uint8_t, 3>;

inline constexpr std::array<PanicMessage, 80> midiPanicMessages = [] {
    std::array<PanicMessage, 80> messages{};
    std::size_t i = 0;
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        const auto cc = static_cast<std::uint8_t>(0xB0 | channel);
        messages[i++] = {cc, 123, 0};
        messages[i++] = {cc, 120, 0};
        messages[i++] = {cc, 121, 0};
        messages[i++] = {cc, 64, 0};
        messages[i++] = {static_cast<std::uint8_t>(0xE0 | channel), 0x00, 0x40};
    }
    return messages;
}();

// At most this many panic requests wait for the next render call; more are absorbed.
inline constexpr int maxPendingPanicRequests = 4;

} // namespace torvane
