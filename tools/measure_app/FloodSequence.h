#pragma once

#include <array>
#include <cstdint>

namespace torvane::measure {

// Message n of midi_flood: over all sixteen channels in turn, sixteen note-ons,
// sixteen note-offs, sixteen controllers, and again. The sequence repeats every `period` messages.
struct FloodSequence {
    static constexpr std::uint32_t period = 5760;  // lcm of 48 x 24 notes, 48 x 10 controllers, 128 values

    static std::array<std::uint8_t, 3> message(std::uint32_t n) {
        const auto channel = static_cast<std::uint8_t>(n % 16);
        switch ((n / 16) % 3) {
        case 0: return {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(60 + (n / 48) % 24), 100};
        case 1: return {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(60 + (n / 48) % 24), 0};
        default:
            return {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(1 + (n / 48) % 10),
                    static_cast<std::uint8_t>(n % 128)};
        }
    }
};

} // namespace torvane::measure
