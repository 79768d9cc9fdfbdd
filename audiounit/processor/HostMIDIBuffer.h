#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <span>

#include "audiounit/engine/RenderCore.h"

namespace torvane {

// The host's MIDI buffer seen as render events (JUCE carries no cable numbers: all are cable 0).
class HostMIDIBufferEvents {
public:
    explicit HostMIDIBufferEvents(const juce::MidiBuffer& buffer) : buffer_(buffer) {}

    class Iterator {
    public:
        explicit Iterator(juce::MidiBufferIterator it) : it_(it) {}
        HostMIDIEvent operator*() const {
            const juce::MidiMessageMetadata metadata = *it_;
            return {metadata.samplePosition, 0,
                    std::span<const std::uint8_t>(metadata.data, static_cast<std::size_t>(metadata.numBytes))};
        }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return it_ != other.it_; }

    private:
        juce::MidiBufferIterator it_;
    };

    Iterator begin() const { return Iterator(buffer_.cbegin()); }
    Iterator end() const { return Iterator(buffer_.cend()); }

private:
    const juce::MidiBuffer& buffer_;
};

// Output for a render call whose MIDI stays where the host put it: every message the render path
// passes through is already in the buffer at its own sample position.
struct InPlaceMIDIOutput {
    bool send(std::int64_t, std::uint8_t, std::span<const std::uint8_t>) { return true; }
};

// Output that rebuilds the MIDI of a render call into a preallocated buffer (when panic messages go
// first or a message must be left out).
struct RebuiltMIDIOutput {
    juce::MidiBuffer& buffer;
    bool send(std::int64_t sampleTime, std::uint8_t, std::span<const std::uint8_t> bytes) {
        return buffer.addEvent(bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(sampleTime));
    }
};

// Whether the buffer holds a message that the render path does not pass through.
inline bool holdsMessagesLeftOut(const juce::MidiBuffer& buffer) {
    for (const auto metadata : buffer) {
        if (!RenderCore::passesThrough(static_cast<std::size_t>(metadata.numBytes))) {
            return true;
        }
    }
    return false;
}

} // namespace torvane
