/*
 * Makes MIDI and audio input for plugin tests and compares the results exactly. A list of
 * TimedMessage is turned into a juce::MidiBuffer for processing and read back into a list, so that
 * whole sequences compare with == and print readably on failure. Audio is filled from a seed, and
 * bitExact compares it with a copy the caller kept from before processing.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

namespace torvane::testing {

// One MIDI message at a sample position, comparable in tests.
struct TimedMessage {
    int samplePosition;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const TimedMessage&, const TimedMessage&) = default;
    // GoogleTest finds this by argument-dependent lookup. A clock byte at sample 10 prints as
    // "@10: f8"; the stream is set back to decimal for whatever is printed next.
    friend void PrintTo(const TimedMessage& message, std::ostream* out) {
        *out << "@" << message.samplePosition << ":" << std::hex;
        // Cast to int, since a uint8_t would print as a character.
        for (const auto byte : message.bytes) {
            *out << " " << static_cast<int>(byte);
        }
        *out << std::dec;
    }
};

inline std::vector<TimedMessage> messagesOf(const juce::MidiBuffer& buffer) {
    std::vector<TimedMessage> messages;
    for (const auto metadata : buffer) {
        // Copies the bytes, so the list stays valid after the buffer changes or goes.
        messages.push_back({metadata.samplePosition, {metadata.data, metadata.data + metadata.numBytes}});
    }
    return messages;
}

inline juce::MidiBuffer bufferOf(const std::vector<TimedMessage>& messages) {
    juce::MidiBuffer buffer;
    for (const auto& message : messages) {
        // The buffer sorts by position and keeps insertion order at equal positions, so a list
        // already in position order comes back from messagesOf unchanged.
        buffer.addEvent(message.bytes.data(), static_cast<int>(message.bytes.size()), message.samplePosition);
    }
    return buffer;
}

inline bool isChannelMessage(const TimedMessage& message) {
    // The low four bits of these status bytes hold the channel, so 0xB1 is a controller on channel
    // 2.
    return !message.bytes.empty() && message.bytes[0] >= 0x80 && message.bytes[0] < 0xF0;
}

inline bool isSystemExclusive(const TimedMessage& message) {
    return !message.bytes.empty() && message.bytes[0] == 0xF0;
}

// Host MIDI at several offsets of a 512-frame block: channel messages of every kind, clock and
// system-common messages, and one system-exclusive message.
inline std::vector<TimedMessage> mixedHostMIDI() {
    // Covers the block's first and last samples, 0 and 511, and puts two messages at 0 so that
    // order within one offset matters too.
    return {
        {0, {0x90, 0x3C, 0x64}},   {0, {0xB1, 0x07, 0x7F}},  {1, {0xE2, 0x00, 0x40}},
        {10, {0xF8}},              {20, {0xF2, 0x01, 0x02}}, {30, {0xF1, 0x33}},
        {40, {0xF0, 0x7E, 0x00, 0x09, 0x01, 0xF7}},          {100, {0xC3, 0x05}},
        {255, {0xD4, 0x20}},       {256, {0xA5, 0x3C, 0x10}}, {300, {0xF3, 0x05}},
        {511, {0x80, 0x3C, 0x00}},
    };
}

// Deterministic noise, so audio can be compared bit for bit.
inline void fillWithNoise(juce::AudioBuffer<float>& audio, int seed) {
    // One generator runs on through the channels, so they differ from each other, while the same
    // seed and size repeat the same samples.
    juce::Random random(seed);
    for (int channel = 0; channel < audio.getNumChannels(); ++channel) {
        for (int i = 0; i < audio.getNumSamples(); ++i) {
            // Maps [0, 1) to [-1, 1): 0.25 becomes -0.5.
            audio.setSample(channel, i, random.nextFloat() * 2.0f - 1.0f);
        }
    }
}

inline bool bitExact(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) {
    // Must come first, as the comparison below reads the sample count of a from both buffers.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples()) {
        return false;
    }
    for (int channel = 0; channel < a.getNumChannels(); ++channel) {
        // Compares bytes, not float values: 0.0f and -0.0f count as different.
        if (std::memcmp(a.getReadPointer(channel), b.getReadPointer(channel),
                        sizeof(float) * static_cast<std::size_t>(a.getNumSamples())) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace torvane::testing
