/*
 * Answers each MIDI call at once with a constant: operations return one shared error, lists are
 * empty and lookups find nothing. It has no state and keeps none of the callbacks it is given, so
 * it never calls them. Since creating a client fails too, a caller gets no object from here to use
 * in later calls.
 */
#pragma once

#include "platform/midi/MidiService.h"

namespace torvane {

// The MIDI service when there is none (no JACK server, no ALSA sequencer): nothing is listed and
// every operation fails, so the engine runs without MIDI.
class UnavailableMidiService final : public MidiService {
public:
    MidiResult<MidiObjectRef> createClient(std::string_view, MidiNotifyCallback) override { return unavailable; }
    MidiResult<MidiObjectRef> createInputPort(MidiObjectRef, std::string_view, MidiReadCallback) override {
        return unavailable;
    }
    MidiResult<MidiObjectRef> createOutputPort(MidiObjectRef, std::string_view) override { return unavailable; }
    MidiResult<MidiObjectRef> createVirtualDestination(MidiObjectRef, std::string_view, MidiReadCallback) override {
        return unavailable;
    }
    MidiResult<void> dispose(MidiObjectRef) override { return unavailable; }
    // These return types cannot carry an error, so a caller sees the same as with a working
    // service that has no devices.
    std::vector<MidiObjectRef> sources() const override { return {}; }
    std::vector<MidiObjectRef> destinations() const override { return {}; }
    MidiObjectRef entityOf(MidiObjectRef) const override { return noMidiObject; }
    MidiObjectRef deviceOf(MidiObjectRef) const override { return noMidiObject; }
    std::optional<std::int32_t> integerProperty(MidiObjectRef, MidiProperty) const override { return std::nullopt; }
    std::optional<std::string> stringProperty(MidiObjectRef, MidiProperty) const override { return std::nullopt; }
    MidiResult<void> connectSource(MidiObjectRef, MidiObjectRef, MidiConnectionRef) override { return unavailable; }
    MidiResult<void> disconnectSource(MidiObjectRef, MidiObjectRef) override { return unavailable; }
    MidiResult<void> send(MidiObjectRef, MidiObjectRef, const MIDIPacketList&) override { return unavailable; }

private:
    // Each operation can return this directly because it converts to a MidiResult of any of the
    // types used above, including void.
    static constexpr MidiError unavailable = MidiError::serviceUnavailable;
};

} // namespace torvane
