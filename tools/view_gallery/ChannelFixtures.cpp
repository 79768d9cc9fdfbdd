/*
 * Builds channel states by feeding MIDI bytes through the parser and ChannelState::apply, instead
 * of setting fields directly. The builders place their messages at fixed distances before now, so
 * the results are the same on each run. controllerValues supplies meter values separately from the
 * states.
 */
#include "tools/view_gallery/ChannelFixtures.h"

#include <array>
#include <vector>

namespace torvane::fixtures {
namespace {

constexpr std::array<std::int64_t, 10> controllerNumbers = {1, 2, 7, 10, 11, 64, 71, 74, 91, 93};

// Puts the zero-based channel into the low nibble: status 0x90 on channel 3 becomes 0x92.
std::uint8_t withChannel(std::uint8_t status, std::int64_t channel) {
    return static_cast<std::uint8_t>((status & 0xF0) | ((channel - 1) & 0x0F));
}

} // namespace

// Needs at least one byte, because the status is rewritten in place. Bytes that do not parse to an
// event leave the channel unchanged.
void play(ChannelState& channel, std::initializer_list<std::uint8_t> bytes, WallTime at) {
    std::vector<std::uint8_t> message(bytes);
    message[0] = withChannel(message[0], channel.id);
    if (const auto event = MIDIEvent::fromBytes(std::span<const std::uint8_t>(message), at)) channel.apply(*event, at);
}

ChannelState empty(std::int64_t channel) { return ChannelState(channel); }

// Sends 3 programs, 40 note messages, 10 controllers, a bend and a pressure: 55 events. The steps
// add up to 2.14 s from now - 3.0, so the bend falls at now - 0.86, still before the pressure at
// now - 0.1.
ChannelState busy(std::int64_t channel) {
    ChannelState state(channel);
    WallTime at = now - 3.0;
    for (const std::uint8_t program : {1, 3, 5}) play(state, {0xC0, program}, at = at + 0.01);
    for (int i = 0; i < 20; ++i) {
        // Steps of seven semitones wrapped at 24 keep the notes within 48 to 71; the velocity ends
        // at 60 + 19 * 3 = 117, within the MIDI limit of 127.
        const auto note = static_cast<std::uint8_t>(48 + (i * 7) % 24);
        play(state, {0x90, note, static_cast<std::uint8_t>(60 + i * 3)}, at = at + 0.05);
        play(state, {0x80, note, 0}, at = at + 0.05);
    }
    for (std::size_t i = 0; i < controllerNumbers.size(); ++i) {
        play(state, {0xB0, static_cast<std::uint8_t>(controllerNumbers[i]), static_cast<std::uint8_t>(12 * i + 10)},
             at = at + 0.01);
    }
    // The low seven bits come first: 0x50 * 128 = 10240, which is 2048 above the centre of 8192.
    play(state, {0xE0, 0x00, 0x50}, at = at + 0.01);
    play(state, {0xD0, 90}, now - 0.1);
    return state;
}

ChannelState held(std::int64_t channel) {
    ChannelState state(channel);
    play(state, {0x90, 60, 96}, now - 0.3);
    play(state, {0x90, 64, 88}, now - 0.2);
    play(state, {0x90, 67, 101}, now - 0.1);
    return state;
}

ChannelState idle(std::int64_t channel) {
    ChannelState state(channel);
    play(state, {0xC0, 12}, now - 11.0);
    play(state, {0x90, 57, 70}, now - 10.5);
    play(state, {0x80, 57, 0}, now - 10.0);
    return state;
}

std::vector<MIDIControllerDefinition> tenControllers() {
    return MIDIControllerDefinition::definitions(controllerNumbers, controllerNumbers.size());
}

ControllerValues controllerValues() {
    ControllerValues values;
    for (std::size_t i = 0; i < controllerNumbers.size(); ++i) {
        values.set(controllerNumbers[i], static_cast<std::int64_t>(12 * i + 10));
    }
    // Replaces the 12 * 5 + 10 = 70 that the loop gave controller 64, so one meter stands at full
    // scale.
    values.set(64, 127);
    return values;
}

} // namespace torvane::fixtures
