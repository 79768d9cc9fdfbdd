#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/midi/MidiService.h"

namespace torvane::alsa {

// Turns the sequencer events of one sender into MIDI bytes (snd_midi_event), always with full
// status bytes. System-exclusive data, which the sequencer may deliver in several events, comes
// out piece by piece in the order it arrives.
class EventDecoder {
public:
    EventDecoder();
    ~EventDecoder();
    EventDecoder(const EventDecoder&) = delete;
    EventDecoder& operator=(const EventDecoder&) = delete;

    // Appends the bytes of the event; false when it carries no MIDI (announcements, echoes…).
    bool decode(const snd_seq_event_t& event, std::vector<std::uint8_t>& bytes);

private:
    snd_midi_event_t* parser_ = nullptr;
    std::vector<unsigned char> scratch_;
};

// Turns MIDI bytes into sequencer events. A message cut between two calls is completed by the
// next; system-exclusive messages leave in pieces of at most the chunk size.
class EventEncoder {
public:
    explicit EventEncoder(std::size_t sysexChunk = 256);
    ~EventEncoder();
    EventEncoder(const EventEncoder&) = delete;
    EventEncoder& operator=(const EventEncoder&) = delete;

    // Calls onEvent for every event completed by the bytes, in order. The event's data (for
    // system exclusive) is valid only during the call.
    void encode(std::span<const std::uint8_t> bytes, const std::function<void(snd_seq_event_t&)>& onEvent);
    // Forgets an unfinished message.
    void reset();

private:
    snd_midi_event_t* parser_ = nullptr;
};

// The notification an event from the System:Announce port becomes: a port that starts is an
// added endpoint, one that exits a removed one, and a changed port or client (a rename) a
// property change. Client start and exit are left out: their ports announce themselves, and
// subscriptions are connection changes.
std::optional<MidiNotification> notificationForAnnouncement(snd_seq_event_type_t type);

} // namespace torvane::alsa
