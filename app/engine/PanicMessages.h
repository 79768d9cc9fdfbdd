#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvane {

// What panic sends to one destination: for channels 1 to 16 in turn, All Notes Off, All Sound
// Off, Reset All Controllers, sustain off and pitch bend to the centre, each a message of its own.
inline constexpr std::size_t panicMessagesPerChannel = 5;
inline constexpr std::size_t panicMessageCount = 16 * panicMessagesPerChannel;

using PanicMessage = std::array<std::uint8_t, 3>;

constexpr std::array<PanicMessage, panicMessageCount> panicMessages() {
    std::array<PanicMessage, panicMessageCount> messages{};
    for (std::size_t n = 0; n < 16; ++n) {
        const auto controller = static_cast<std::uint8_t>(0xB0 + n);
        const auto bend = static_cast<std::uint8_t>(0xE0 + n);
        PanicMessage* channel = &messages[n * panicMessagesPerChannel];
        channel[0] = {controller, 0x7B, 0x00};
        channel[1] = {controller, 0x78, 0x00};
        channel[2] = {controller, 0x79, 0x00};
        channel[3] = {controller, 0x40, 0x00};
        channel[4] = {bend, 0x00, 0x40};
    }
    return messages;
}

} // namespace torvane
