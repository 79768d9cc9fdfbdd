/*
 * Builds a repeatable list of MIDI events from a seeded generator, for benchmarks to replay. Each
 * pass of the loop draws a kind from 0 to 99 and a channel, then appends one event through a
 * shared helper that also stamps the time. Held notes are remembered per channel, so a note-off
 * names a note that was started earlier.
 */
#include "HostMIDIStream.h"

#include <array>
#include <random>

namespace torvane::bench {

std::vector<MIDIEvent> hostMIDIStream(std::size_t count, WallTime from) {
    // The fixed seed gives the same sequence on every run, so timings compare like with like.
    std::mt19937 random(7);
    auto pick = [&random](unsigned below) { return static_cast<std::uint8_t>(random() % below); };
    std::array<std::vector<std::uint8_t>, 4> sounding;
    std::vector<MIDIEvent> events;
    events.reserve(count);
    auto add = [&](std::initializer_list<std::uint8_t> bytes, MIDIEventType type) {
        // The index before the append sets the time: event 250 is stamped 0.25 s after the start.
        MIDIEvent event = *MIDIEvent::fromBytes(MIDIBytes(bytes), from + 0.001 * static_cast<double>(events.size()));
        if (type != MIDIEventType::unknown) event.type = type;
        events.push_back(std::move(event));
    };
    while (events.size() < count) {
        const unsigned kind = pick(100);
        const std::uint8_t channel = pick(4);
        auto& notes = sounding[channel];
        if (kind < 25) {
            add({0xF8}, MIDIEventType::realtime);
        } else if (kind < 50) {
            if (notes.size() < 4 && (notes.empty() || pick(2) == 0)) {
                const std::uint8_t note = static_cast<std::uint8_t>(48 + pick(30));
                notes.push_back(note);
                // Velocity runs from 1 to 127, because a note-on with velocity 0 means note-off.
                add({static_cast<std::uint8_t>(0x90 | channel), note, static_cast<std::uint8_t>(1 + pick(127))},
                    MIDIEventType::unknown);
            } else {
                // An empty list takes the branch above, so the modulus here is at least 1.
                const std::size_t i = pick(static_cast<unsigned>(notes.size()));
                add({static_cast<std::uint8_t>(0x80 | channel), notes[i], 64}, MIDIEventType::unknown);
                notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else if (kind < 75) {
            static constexpr std::uint8_t controllers[] = {1, 7, 11, 64, 74, 71, 10};
            add({static_cast<std::uint8_t>(0xB0 | channel), controllers[pick(7)], pick(128)}, MIDIEventType::unknown);
        } else if (kind < 90) {
            add({static_cast<std::uint8_t>(0xE0 | channel), pick(128), pick(128)}, MIDIEventType::unknown);
        } else if (kind < 96) {
            add({static_cast<std::uint8_t>(0xD0 | channel), pick(128)}, MIDIEventType::unknown);
        } else if (kind < 98) {
            add({static_cast<std::uint8_t>(0xC0 | channel), pick(128)}, MIDIEventType::unknown);
        } else if (kind < 99) {
            add({0xFA}, MIDIEventType::realtime);
        } else {
            add({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, MIDIEventType::sysex);
        }
    }
    return events;
}

} // namespace torvane::bench
